/*
 * Wraps OpenSSL for Base64, key derivation from passwords, random bytes and byte comparison.
 * OpenSSL takes int lengths, so sizes are bounded or split before they are narrowed. Decoding,
 * derivation and the random functions return an empty optional on failure, never partial output.
 */
#include "engine/services/Crypto.h"

#include <algorithm>
#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine
{

namespace
{

constexpr std::string_view BASE64_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position is the six-bit value, so 'B' is 1. '=' gives -1, which is how padding in the middle
// of a text is refused.
int Base64Value(char c)
{
    const std::size_t at = BASE64_ALPHABET.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> data)
{
    if (data.empty())
        return {};
    // EVP_EncodeBlock takes an int length; split so huge inputs cannot overflow it.
    constexpr std::size_t CHUNK = 3 * 1024 * 1024;
    std::string out;
    // Each started group of 3 bytes takes 4 characters: 4 bytes need 8.
    out.reserve((data.size() + 2) / 3 * 4);
    // The chunk is a multiple of 3, so only the last block can carry padding and the joined blocks
    // read as one encoding.
    for (std::size_t start = 0; start < data.size(); start += CHUNK)
    {
        const std::size_t length = std::min(CHUNK, data.size() - start);
        // The extra byte is for the terminator EVP_EncodeBlock writes; its returned length leaves
        // that out, and the resize drops it.
        std::string block((length + 2) / 3 * 4 + 1, '\0');
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), data.data() + start,
                                            static_cast<int>(length));
        block.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
        out += block;
    }
    return out;
}

std::string Base64Encode(std::string_view text)
{
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<Bytes> Base64Decode(std::string_view text)
{
    // Text without its padding is refused here unless its length happens to be a multiple of 4.
    if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    if (text.empty())
        return Bytes{};
    // OpenSSL's decoder skips spaces and does not check padding placement, so the checks are ours.
    std::size_t padding = 0;
    // The text has at least 4 characters by now, so looking two from the end stays in range.
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < dataChars; ++i)
        if (Base64Value(text[i]) < 0)
            return std::nullopt;
    // Unused low bits of the last character must be zero, so each byte string has one encoding.
    const int last = Base64Value(text[dataChars - 1]);
    // "QQ==" decodes to 'A'; "QR==" would give the same byte and is refused.
    if ((padding == 1 && (last & 0x03) != 0) || (padding == 2 && (last & 0x0F) != 0))
        return std::nullopt;

    Bytes out(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) != out.size())
        return std::nullopt;
    out.resize(out.size() - padding); // EVP_DecodeBlock counts padding as zero bytes
    return out;
}

// The same key comes back only for the same password, salt, iteration count and length, so a
// caller must keep the last three to derive it again.
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                    std::size_t keyLength)
{
    if (iterations < 1 || keyLength < 1 || keyLength > static_cast<std::size_t>(INT_MAX) ||
        password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    Bytes key(keyLength);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(keyLength),
                          key.data()) != 1)
        return std::nullopt;
    return key;
}

std::optional<Bytes> RandomBytes(std::size_t count)
{
    if (count > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    Bytes out(count);
    // A count of zero succeeds with an empty result and does not call the generator.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        return std::nullopt;
    return out;
}

std::optional<Bytes> RandomSalt(std::size_t length)
{
    // Unlike RandomBytes, zero is refused: an empty salt would not tell equal passwords apart.
    if (length == 0)
        return std::nullopt;
    return RandomBytes(length);
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    // Goes through all bytes wherever they differ, while memcmp may stop early and so let the
    // timing tell how much matched.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace engine
