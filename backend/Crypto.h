#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend
{

using Bytes = std::vector<unsigned char>;

// Hashing, randomness and encodings the accounts need, all through OpenSSL.
class Crypto
{
public:
    // PBKDF2-HMAC-SHA1: the client's own key derivation, kept for compatibility with its local check.
    static Bytes Pbkdf2Sha1(std::string_view password, const Bytes& salt, int iterations, std::size_t length);
    // PBKDF2-HMAC-SHA256: the slow hash the server keeps in place of any key.
    static Bytes Pbkdf2Sha256(const Bytes& secret, const Bytes& salt, int iterations, std::size_t length);
    static Bytes Sha256(std::string_view data);
    // Cryptographically random bytes; nothing if the generator fails.
    static std::optional<Bytes> RandomBytes(std::size_t count);
    // A uniform random decimal code of `digits` digits (leading zeros kept).
    static std::optional<std::string> RandomDigits(int digits);
    static bool ConstantTimeEqual(const Bytes& a, const Bytes& b);
    static std::string Base64Encode(const Bytes& data);
    // Strict Base64 with padding; nothing for any other text.
    static std::optional<Bytes> Base64Decode(std::string_view text);
    static std::string Hex(const Bytes& data);
    static std::optional<Bytes> FromHex(std::string_view text);
};

} // namespace backend
