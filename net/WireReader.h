#pragma once
// Reads a message written by WireWriter. Trusts nothing: every length and count is checked
// against what is left and against its own limit, and the first failure sticks.
#include "net/Value.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace net
{

class WireReader
{
public:
    static constexpr bool READING = true;

    WireReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    void Field(uint8_t& v) { Raw(&v, 1); }
    void Field(bool& v)
    {
        uint8_t b = 0;
        Raw(&b, 1);
        if (b > 1)
            ok_ = false;
        v = b == 1;
    }
    void Field(uint16_t& v) { Raw(&v, 2); }
    void Field(int32_t& v) { Raw(&v, 4); }
    void Field(uint32_t& v) { Raw(&v, 4); }
    // Non-finite numbers would poison positions and timers downstream.
    void Field(float& v)
    {
        Raw(&v, 4);
        if (!std::isfinite(v))
        {
            ok_ = false;
            v = 0.0f;
        }
    }
    void Field(engine::Vec2& v)
    {
        Field(v.x);
        Field(v.y);
    }
    void Field(std::string& s, std::size_t maxLength)
    {
        uint16_t n = 0;
        Field(n);
        if (!ok_ || n > maxLength || n > Left())
        {
            ok_ = false;
            s.clear();
            return;
        }
        s.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
    }
    void Field(Value& v, std::size_t maxString)
    {
        uint8_t tag = 0;
        Field(tag);
        switch (tag)
        {
        case 0:
        {
            int32_t x = 0;
            Field(x);
            v = x;
            break;
        }
        case 1:
        {
            float x = 0;
            Field(x);
            v = x;
            break;
        }
        case 2:
        {
            std::string x;
            Field(x, maxString);
            v = std::move(x);
            break;
        }
        case 3:
        {
            bool x = false;
            Field(x);
            v = x;
            break;
        }
        case 4:
        {
            engine::Vec2 x;
            Field(x);
            v = x;
            break;
        }
        default:
            ok_ = false;
        }
    }
    // Every element takes at least one byte, so a count beyond what is left is a lie.
    void Count(std::size_t& n, std::size_t max)
    {
        uint16_t c = 0;
        Field(c);
        if (!ok_ || c > max || c > Left())
        {
            ok_ = false;
            n = 0;
            return;
        }
        n = c;
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == size_; }

private:
    std::size_t Left() const { return size_ - at_; }
    void Raw(void* p, std::size_t n)
    {
        if (!ok_ || n > Left())
        {
            ok_ = false;
            std::memset(p, 0, n);
            return;
        }
        std::memcpy(p, data_ + at_, n);
        at_ += n;
    }
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

} // namespace net
