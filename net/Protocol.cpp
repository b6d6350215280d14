/*
 * Turns message variants into packets and back, using each message's own Fields for both
 * directions. The first byte is the alternative's index in the variant, and the fields follow it.
 */
#include "net/Protocol.h"

#include "net/WireReader.h"
#include "net/WireWriter.h"

namespace net::proto
{
namespace
{

template <class Variant> Bytes EncodeVariant(const Variant& message)
{
    Bytes out;
    out.reserve(64);
    out.push_back(static_cast<uint8_t>(message.index()));
    WireWriter w(out);
    std::visit(
        [&](const auto& m)
        {
            auto copy = m; // Fields() is shared with the reader and so takes non-const members
            copy.Fields(w);
        },
        message);
    return out;
}

template <class Variant, std::size_t I = 0> bool DecodeAt(std::size_t index, WireReader& r, Variant& out)
{
    if constexpr (I < std::variant_size_v<Variant>)
    {
        if (index == I)
        {
            std::variant_alternative_t<I, Variant> m;
            m.Fields(r);
            out = std::move(m);
            return r.Ok();
        }
        return DecodeAt<Variant, I + 1>(index, r, out);
    }
    else
        return false;
}

template <class Variant> std::optional<Variant> DecodeVariant(const uint8_t* data, std::size_t size, std::size_t max)
{
    // Size 0 has no type byte to read.
    if (!data || size == 0 || size > max)
        return std::nullopt;
    WireReader r(data + 1, size - 1);
    Variant out;
    // A packet must be used up exactly: bytes left after the last field refuse it, as a short one
    // does.
    if (!DecodeAt(data[0], r, out) || !r.AtEnd())
        return std::nullopt;
    return out;
}

} // namespace

Bytes Encode(const ClientMessage& message)
{
    return EncodeVariant(message);
}
Bytes Encode(const ServerMessage& message)
{
    return EncodeVariant(message);
}

std::optional<ClientMessage> DecodeClient(const uint8_t* data, std::size_t size)
{
    return DecodeVariant<ClientMessage>(data, size, Limits::MAX_PACKET);
}

std::optional<ServerMessage> DecodeServer(const uint8_t* data, std::size_t size)
{
    return DecodeVariant<ServerMessage>(data, size, Limits::MAX_SERVER_PACKET);
}

} // namespace net::proto
