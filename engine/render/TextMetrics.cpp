/*
 * Measures text with SDL_ttf, opening one font per whole pixel size on demand and keeping it until
 * destruction. Without a usable font, or when measuring fails, the width is estimated from the
 * number of code points.
 */
#include "engine/render/TextMetrics.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{

constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float ESTIMATED_ADVANCE = 0.55f; // of the font size, per code point

} // namespace

TextMetrics::TextMetrics() : ready_(TTF_Init() == 0) {}

TextMetrics::~TextMetrics()
{
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (ready_)
        TTF_Quit();
}

void* TextMetrics::Font(int pixelSize)
{
    // Checked before the cache, so one failed open switches every size to the estimate.
    if (!ready_ || failed_)
        return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(FONT_PATH, pixelSize);
    if (!font)
    {
        failed_ = true; // said once; the estimate serves from here on
        Log::Warning("render", std::string("cannot open font for measuring: ") + TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

float TextMetrics::Width(std::string_view utf8, float pixelSize)
{
    const int pixels = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (auto* font = static_cast<TTF_Font*>(Font(pixels)))
    {
        int w = 0;
        int h = 0;
        // SDL_ttf needs a terminated string, which a string_view does not promise.
        const std::string text(utf8);
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0)
            return static_cast<float>(w);
    }
    // Ten code points at 20 pixels give 110.
    return static_cast<float>(utf8::Length(utf8)) * pixelSize * ESTIMATED_ADVANCE;
}

} // namespace engine
