/*
 * Converts between named values and their percent-encoded text, and trims URLs for logging.
 * BuildQuery encodes each name and value before joining them, and ParseQuery splits on the
 * separators before decoding, so an "&" or "=" inside a value survives the round trip. Decoding is
 * strict: one malformed escape makes UrlDecode, and with it the whole ParseQuery, return nothing.
 */
#include "engine/http/Url.h"

namespace engine
{

namespace
{

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Accepts both letter cases; -1 marks a character that is no hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string UrlEncode(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        // Where char is signed, bytes from 0x80 up are negative and would give a negative index
        // into HEX. As unsigned, 0xE9 splits into 14 and 9 and comes out as "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
        {
            out += ch;
            continue;
        }
        out += '%';
        out += HEX[c >> 4];
        out += HEX[c & 0x0F];
    }
    return out;
}

std::optional<std::string> UrlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
            out += ' ';
        else if (c != '%')
            out += c;
        else
        {
            // Two more characters must follow the "%": "%4" fails here, while "%41" passes and
            // gives 4 * 16 + 1 = 65, the letter "A".
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own increment skips the "%".
            i += 2;
        }
    }
    return out;
}

std::string BuildQuery(const UrlFields& fields)
{
    std::string out;
    for (const auto& [name, value] : fields)
    {
        // Once a field is written, out holds at least its "=", so this test works even for an
        // empty name and value.
        if (!out.empty())
            out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

std::optional<UrlFields> ParseQuery(std::string_view text)
{
    UrlFields fields;
    while (!text.empty())
    {
        const std::size_t amp = text.find('&');
        const std::string_view part = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        // Empty parts, as in "a=1&&b=2" or after a trailing "&", are skipped and are not errors.
        if (part.empty())
            continue;
        // Only the first "=" separates: "a=b=c" gives "a" and "b=c". A part without one becomes a
        // name with an empty value.
        const std::size_t eq = part.find('=');
        auto name = UrlDecode(part.substr(0, eq));
        auto value = UrlDecode(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
        if (!name || !value)
            return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

std::string UrlForLog(std::string_view url)
{
    // Query and fragment go first: they carry the values, and may hold "@" or "/".
    url = url.substr(0, url.find_first_of("?#"));
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    const std::size_t pathStart = url.find('/');
    std::string_view authority = url.substr(0, pathStart);
    const std::string_view path = pathStart == std::string_view::npos ? std::string_view{"/"} : url.substr(pathStart);
    // User and password in "user:pass@host" are secrets.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // "[::1]:8080" becomes "[::1]" and "host:8080" becomes "host". If the closing bracket is
    // absent, npos + 1 wraps to 0 and the host comes out empty.
    if (!authority.empty() && authority.front() == '[')
        authority = authority.substr(0, authority.find(']') + 1); // IPv6 literal: its colons are no port
    else
        authority = authority.substr(0, authority.find(':'));
    std::string out(authority);
    out += path;
    return out;
}

} // namespace engine
