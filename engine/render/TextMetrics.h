#pragma once
// Measures text with the same font the renderer draws it with, so colour runs and labels can be
// laid out before drawing. Falls back to an average advance when the font cannot be opened.
#include <map>
#include <string_view>

namespace engine
{

class GameInstance;

class TextMetrics
{
public:
    TextMetrics();
    explicit TextMetrics(GameInstance&) : TextMetrics() {}
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // Width in pixels of one line of UTF-8 text at the pixel size the renderer will use.
    float Width(std::string_view utf8, float pixelSize);

private:
    void* Font(int pixelSize); // a TTF_Font, private to the .cpp

    bool ready_ = false;
    bool failed_ = false;
    std::map<int, void*> fonts_;
};

} // namespace engine
