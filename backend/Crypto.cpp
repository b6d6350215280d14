/*
 * Wraps the OpenSSL primitives for key derivation, hashing, random data and constant-time
 * comparison, and converts bytes to and from text. It keeps no state of its own. Binary values
 * travel as Bytes, and Hex or Base64Encode turns them into text. Where random data or decoding can
 * fail, the result is an optional that the caller has to check.
 */
#include "backend/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace backend
{

// Salt, iteration count and length all shape the result, so a later comparison needs the same
// values again.
Bytes Crypto::Pbkdf2Sha1(std::string_view password, const Bytes& salt, int iterations, std::size_t length)
{
    Bytes out(length);
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                      iterations, EVP_sha1(), static_cast<int>(length), out.data());
    return out;
}

Bytes Crypto::Pbkdf2Sha256(const Bytes& secret, const Bytes& salt, int iterations, std::size_t length)
{
    Bytes out(length);
    // OpenSSL takes the secret as char, but its length is passed along, so zero bytes inside it
    // count like any others.
    PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(secret.data()), static_cast<int>(secret.size()), salt.data(),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length), out.data());
    return out;
}

Bytes Crypto::Sha256(std::string_view data)
{
    Bytes out(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
    return out;
}

// The buffer starts out as zeros, so a failure must come back as nullopt and never as data.
std::optional<Bytes> Crypto::RandomBytes(std::size_t count)
{
    Bytes out(count);
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        return std::nullopt;
    return out;
}

// Returns text, not a number, so that leading zeros survive. The bytes 7, 253 and 130 give "70":
// 253 is thrown away and a new byte drawn.
std::optional<std::string> Crypto::RandomDigits(int digits)
{
    std::string code;
    while (static_cast<int>(code.size()) < digits)
    {
        auto byte = RandomBytes(1);
        if (!byte)
            return std::nullopt;
        // Rejecting 250..255 keeps every digit equally likely.
        if ((*byte)[0] < 250)
            code += static_cast<char>('0' + (*byte)[0] % 10);
    }
    return code;
}

// The sizes must match before the contents are compared, since CRYPTO_memcmp reads the same count
// from both. Its running time does not show where the first difference lies.
bool Crypto::ConstantTimeEqual(const Bytes& a, const Bytes& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::Base64Encode(const Bytes& data)
{
    // Every started group of three bytes takes four characters, so 5 bytes need 8. The zero that
    // EVP_EncodeBlock adds falls on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<Bytes> Crypto::Base64Decode(std::string_view text)
{
    // Also guarantees at least four characters, which the size() - 2 positions below rely on.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Padding may stand only in the last two places, and in the first of them only if the last
        // is padding too: "QQ==" passes, "QQ=Q" does not.
        const bool padding = c == '=' && i >= text.size() - 2 && (i == text.size() - 1 || text.back() == '=');
        if (!alnum && c != '+' && c != '/' && !padding)
            return std::nullopt;
    }
    Bytes out(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0)
        return std::nullopt;
    // For "QQ==" three bytes are reported and two are taken off, leaving one.
    std::size_t size = static_cast<std::size_t>(written);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.back() == '=')
        --size;
    if (text[text.size() - 2] == '=')
        --size;
    out.resize(size);
    return out;
}

std::string Crypto::Hex(const Bytes& data)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (unsigned char b : data)
    {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

// The counterpart of Hex, and as strict: capital digits and odd lengths are refused. Empty text
// gives an empty result, not nullopt.
std::optional<Bytes> Crypto::FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto nibble = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return out;
}

} // namespace backend
