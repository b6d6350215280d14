#pragma once
// Small cryptographic tools for the account screens: Base64, the password key derivation, random
// salts from the operating system, and comparison that leaks nothing through timing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

using Bytes = std::vector<std::uint8_t>;

// Standard alphabet with "=" padding.
std::string Base64Encode(std::span<const std::uint8_t> data);
std::string Base64Encode(std::string_view text);
// Strict: padded to a multiple of 4, standard alphabet only, no spaces or line breaks, unused bits
// zero. Anything else is refused with an empty optional.
std::optional<Bytes> Base64Decode(std::string_view text);

// PBKDF2 with HMAC-SHA1 over the password's bytes (UTF-8 text as given). Empty when iterations or
// keyLength is below 1.
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                    std::size_t keyLength);

// Bytes from the operating system's secure generator (never the game's seeded random source).
// Empty when the generator fails, which callers must treat as "cannot make a secret now".
std::optional<Bytes> RandomBytes(std::size_t count);
std::optional<Bytes> RandomSalt(std::size_t length = 20);

// Compares in time that depends only on the lengths, so a key check leaks nothing. Different
// lengths are unequal.
bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

} // namespace engine
