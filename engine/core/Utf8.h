#pragma once
// UTF-8 helpers for text fields: editing and limits count code points, never bytes, so a caret
// can never land inside a multi-byte character.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8
{

// Decodes the code point starting at `pos` and moves `pos` past it. On a malformed or truncated
// sequence (overlong forms, surrogates and values above U+10FFFF included) returns nullopt and
// moves `pos` by one byte, so a caller can skip the bad byte and go on.
std::optional<char32_t> Decode(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t codePoint);
// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);
// Well-formed copy: malformed bytes are dropped. `dropped` (if given) receives how many.
std::string Sanitize(std::string_view text, std::size_t* dropped = nullptr);
// Code points in a well-formed text (malformed bytes count one each).
std::size_t Length(std::string_view text);
// Byte offset of the code point at `index`; the text's size when index is past the end.
std::size_t ByteOffset(std::string_view text, std::size_t index);
// The first `count` code points.
std::string_view Prefix(std::string_view text, std::size_t count);

} // namespace engine::utf8
