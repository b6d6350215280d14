#pragma once
// Appends values to a message in the compact little-endian wire form.
#include "net/Value.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace net
{

class WireWriter
{
public:
    static constexpr bool READING = false;

    explicit WireWriter(std::vector<uint8_t>& out) : out_(&out) {}

    void Field(uint8_t& v) { out_->push_back(v); }
    void Field(bool& v) { out_->push_back(v ? 1 : 0); }
    void Field(uint16_t& v) { Raw(&v, 2); }
    void Field(int32_t& v) { Raw(&v, 4); }
    void Field(uint32_t& v) { Raw(&v, 4); }
    void Field(float& v) { Raw(&v, 4); }
    void Field(engine::Vec2& v)
    {
        Field(v.x);
        Field(v.y);
    }
    // maxLength is what the reader will accept; the writer trusts its own caller.
    void Field(std::string& s, std::size_t /*maxLength*/)
    {
        uint16_t n = static_cast<uint16_t>(s.size() > 0xffff ? 0xffff : s.size());
        Field(n);
        out_->insert(out_->end(), s.begin(), s.begin() + n);
    }
    void Field(Value& v, std::size_t maxString)
    {
        uint8_t tag = static_cast<uint8_t>(v.index());
        Field(tag);
        std::visit(
            [&](auto& x)
            {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>)
                    Field(x, maxString);
                else
                    Field(x);
            },
            v);
    }
    // Element count of a following list.
    void Count(std::size_t& n, std::size_t /*max*/)
    {
        uint16_t c = static_cast<uint16_t>(n);
        Field(c);
    }
    bool Ok() const { return true; }

private:
    void Raw(const void* p, std::size_t n)
    {
        const std::size_t at = out_->size();
        out_->resize(at + n);
        std::memcpy(out_->data() + at, p, n); // the game runs on little-endian machines only
    }
    std::vector<uint8_t>* out_;
};

} // namespace net
