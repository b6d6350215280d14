#pragma once
// Small text helpers the engine and the game share, so no file keeps its own copy.
#include <string>
#include <string_view>
#include <vector>

namespace engine::text
{

// ASCII letters lowered; other bytes (UTF-8 included) kept as they are.
std::string Lower(std::string_view text);
// The pieces between separators, empty ones included: "a//b" gives "a", "", "b"; "" gives one "".
std::vector<std::string> Split(std::string_view text, char separator);
// The same pieces as views into `text`, which must outlive them.
std::vector<std::string_view> SplitViews(std::string_view text, char separator);
// Every occurrence of `what` replaced, left to right, never inside a replacement; an empty `what`
// changes nothing.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

} // namespace engine::text
