/*
 * Turns a DrawList into SDL calls, one command at a time in list order. Render clears the target,
 * sends each command to the Draw method for its kind, then evicts stale cache entries. World-space
 * positions pass through the RenderView to become pixels; screen-space ones are used as they are.
 * Textures for sprites and text are kept between frames, while filled shapes and thick lines are
 * built as triangles in vertices_. That buffer is shared scratch space, so its contents must be
 * submitted before another method refills it.
 */
#include "engine/platform/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int MIN_FONT_PIXELS = 4;
constexpr int MAX_FONT_PIXELS = 256;
constexpr int MAX_SPRITE_SIDE = 8192;
constexpr int MIN_CIRCLE_SEGMENTS = 12;
constexpr int MAX_CIRCLE_SEGMENTS = 96;
constexpr float THIN_LINE = 1.5f; // pixels; thinner lines use SDL's own one-pixel lines
// Text textures unused for this many frames are dropped, so a counter that changes every frame
// does not pile up textures.
constexpr uint64_t TEXT_KEEP_FRAMES = 2;

SDL_Color ToSdl(Color c)
{
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_FPoint ToPoint(Vec2 v)
{
    return {v.x, v.y};
}

// Twice the signed area of triangle abc; the sign tells on which side of the line a-b the point c
// lies. For (0,0), (2,0), (2,2) it is 2 * 2 - 0 * 2 = 4, and swapping two points gives -4.
double Cross(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c)
{
    return static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
}

bool Same(SDL_FPoint a, SDL_FPoint b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

// Empty when a point is not finite: a shape gone bad (a NaN from a division) is skipped, not
// handed to SDL's rasteriser.
std::vector<SDL_FPoint> ToScreen(const DrawCommand& c, const RenderView& view)
{
    std::vector<SDL_FPoint> out;
    out.reserve(c.points.size());
    for (Vec2 p : c.points)
    {
        const SDL_FPoint q = ToPoint(c.space == DrawSpace::World ? view.WorldToScreen(p) : p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return {};
        out.push_back(q);
    }
    return out;
}

SDL_FPoint Anchor(const DrawCommand& c, const RenderView& view)
{
    return ToPoint(c.space == DrawSpace::World ? view.WorldToScreen(c.center) : c.center);
}

bool Finite(SDL_FPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float ScaleOf(const DrawCommand& c, const RenderView& view)
{
    return c.space == DrawSpace::World ? view.PixelsPerUnit() : 1.0f;
}

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer)
{
    // TTF counts its users, so several backends (window and capture) may each init and quit it.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        Log::Error("render", std::string("text disabled, SDL_ttf failed: ") + TTF_GetError());
}

// Order matters: fonts close before TTF_Quit, because closing one needs the library still up, and
// textures go while the renderer they belong to still exists.
SdlRenderBackend::~SdlRenderBackend()
{
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    for (auto& [key, s] : sprites_)
        SDL_DestroyTexture(s.texture);
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfReady_)
        TTF_Quit();
}

void SdlRenderBackend::Render(const DrawList& list, const RenderView& view)
{
    ++frame_;
    const SDL_Color bg = ToSdl(view.background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // The tint goes down once, before the first screen-space command or after the loop if there
    // was none. A world command listed after a screen one is therefore drawn over the tint, not
    // under it.
    bool tinted = false;
    auto tint = [&]
    {
        // The camera's colour treatment covers the world, not the overlays drawn on top of it.
        if (tinted || !view.postProcessing)
            return;
        tinted = true;
        const SDL_Color t = ToSdl(view.postProcessTint);
        SDL_SetRenderDrawColor(renderer_, t.r, t.g, t.b, t.a);
        SDL_RenderFillRect(renderer_, nullptr);
    };

    for (const DrawCommand& c : list.Commands())
    {
        // Has to come before the clip rectangle is set, which would otherwise limit the
        // full-target fill to this command's box.
        if (c.space == DrawSpace::Screen)
            tint();
        if (c.clipped && c.space == DrawSpace::Screen)
        {
            const SDL_Rect box{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                               static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
            SDL_RenderSetClipRect(renderer_, &box);
        }
        switch (c.kind)
        {
        case DrawKind::Polygon:
            DrawPolygon(c, view);
            break;
        case DrawKind::Polyline:
            DrawPolyline(c, view);
            break;
        case DrawKind::Circle:
            DrawCircle(c, view);
            break;
        case DrawKind::Sprite:
            DrawSprite(c, view);
            break;
        case DrawKind::Text:
            DrawText(c, view);
            break;
        }
        if (c.clipped && c.space == DrawSpace::Screen)
            SDL_RenderSetClipRect(renderer_, nullptr);
    }
    tint();
    EvictUnused();
}

// Clips ears: a corner that turns the same way as the outline and has no other vertex inside is
// cut off as a triangle, until three vertices remain. For the square (0,0), (2,0), (2,2), (0,2)
// the first cut is 3,0,1 and the rest is 1,2,3. Indices refer to the caller's points, not to the
// reduced ring, so DrawPolygon can upload its points unchanged.
std::vector<int> SdlRenderBackend::Triangulate(const std::vector<SDL_FPoint>& points)
{
    std::vector<int> out;
    std::vector<int> ring;
    ring.reserve(points.size());
    // Drops consecutive repeats, and below that a last point that repeats the first, since an edge
    // of no length would give corners without a turn.
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (ring.empty() || !Same(points[i], points[ring.back()]))
            ring.push_back(i);
    if (ring.size() > 1 && Same(points[ring.front()], points[ring.back()]))
        ring.pop_back();
    if (ring.size() < 3)
        return out;

    // Shoelace sum, twice the signed area; the square (0,0), (2,0), (2,2), (0,2) gives 8.
    // Multiplying each Cross by its sign lets both windings share one test. An outline with almost
    // no area yields no triangles.
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        const SDL_FPoint a = points[ring[i]];
        const SDL_FPoint b = points[ring[(i + 1) % ring.size()]];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-9)
        return out;
    const double sign = area > 0.0 ? 1.0 : -1.0;

    out.reserve((ring.size() - 2) * 3);
    std::size_t k = 0;
    std::size_t sinceLastClip = 0;
    while (ring.size() > 3)
    {
        const std::size_t m = ring.size();
        // Counts corners rejected in a row. More than a full lap means no ear will turn up,
        // because the ring changes only when a vertex is removed; without this check the loop
        // would never end.
        if (sinceLastClip > m)
        {
            // No ear left: the outline crosses itself. Fan the rest so something is drawn.
            for (std::size_t i = 1; i + 1 < m; ++i)
                out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
            return out;
        }
        k %= m;
        const int ia = ring[(k + m - 1) % m];
        const int ib = ring[k];
        const int ic = ring[(k + 1) % m];
        const SDL_FPoint a = points[ia], b = points[ib], c = points[ic];
        const double turn = Cross(a, b, c) * sign;
        if (std::fabs(turn) < 1e-9)
        {
            // A straight-through vertex adds nothing.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            sinceLastClip = 0;
            continue;
        }
        bool ear = turn > 0.0;
        for (std::size_t j = 0; ear && j < m; ++j)
        {
            const int ip = ring[j];
            if (ip == ia || ip == ib || ip == ic)
                continue;
            const SDL_FPoint p = points[ip];
            // A vertex lying on one of the three corners is ignored; where an outline touches
            // itself it would otherwise block a valid ear.
            if (Same(p, a) || Same(p, b) || Same(p, c))
                continue;
            ear = !(Cross(a, b, p) * sign >= 0.0 && Cross(b, c, p) * sign >= 0.0 && Cross(c, a, p) * sign >= 0.0);
        }
        if (!ear)
        {
            ++k;
            ++sinceLastClip;
            continue;
        }
        out.insert(out.end(), {ia, ib, ic});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        sinceLastClip = 0;
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void SdlRenderBackend::DrawPolygon(const DrawCommand& c, const RenderView& view)
{
    const std::vector<SDL_FPoint> pts = ToScreen(c, view);
    const std::vector<int> tris = Triangulate(pts);
    if (tris.empty())
        return;
    const SDL_Color col = ToSdl(c.color);
    vertices_.clear();
    for (SDL_FPoint p : pts)
        vertices_.push_back({p, col, {0.0f, 0.0f}});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), tris.data(),
                       static_cast<int>(tris.size()));
}

// Draws each segment as its own quad, offset by half the width to both sides. From (0,0) to (10,0)
// at width 4 the offset is (0,2) and the corners are (0,2), (0,-2), (10,-2), (10,2). An open list
// must not be empty, since n - 1 would wrap; DrawPolyline and DrawCircle pass two points or more.
void SdlRenderBackend::ThickStrip(const std::vector<SDL_FPoint>& pts, bool closed, float width, SDL_Color col)
{
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    const float half = width * 0.5f;
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < segments; ++i)
    {
        const SDL_FPoint a = pts[i];
        const SDL_FPoint b = pts[(i + 1) % n];
        const Vec2 d = Vec2{b.x - a.x, b.y - a.y}.Normalized();
        if (d.SqrLength() == 0.0f)
            continue;
        const SDL_FPoint off{-d.y * half, d.x * half};
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back({{a.x + off.x, a.y + off.y}, col, {0, 0}});
        vertices_.push_back({{a.x - off.x, a.y - off.y}, col, {0, 0}});
        vertices_.push_back({{b.x - off.x, b.y - off.y}, col, {0, 0}});
        vertices_.push_back({{b.x + off.x, b.y + off.y}, col, {0, 0}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Submitted before the joints, because Fan clears and refills the same two buffers. An open
    // line gets no joint at its first and last point, so its ends stay flat.
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    // Round joints hide the notches between segments of a thick line.
    if (width > 3.0f)
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            Fan(pts[i], half, col);
}

void SdlRenderBackend::DrawPolyline(const DrawCommand& c, const RenderView& view)
{
    std::vector<SDL_FPoint> pts = ToScreen(c, view);
    if (pts.size() < 2)
        return;
    const SDL_Color col = ToSdl(c.color);
    if (c.thickness <= THIN_LINE)
    {
        if (c.closed)
            pts.push_back(pts.front());
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
        return;
    }
    ThickStrip(pts, c.closed, c.thickness, col);
}

// Filled disc: vertex 0 is the centre, the rest are the rim, and the modulo joins the last
// triangle back to rim vertex 1. The segment count follows the size within limits: radius 10 gives
// 6, raised to 12; radius 100 gives 60; beyond 160 it stays at 96.
void SdlRenderBackend::Fan(SDL_FPoint center, float radius, SDL_Color col)
{
    const int segments = std::clamp(static_cast<int>(radius * 0.6f), MIN_CIRCLE_SEGMENTS, MAX_CIRCLE_SEGMENTS);
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({center, col, {0, 0}});
    for (int i = 0; i < segments; ++i)
    {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back({{center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, col, {0, 0}});
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % segments});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SdlRenderBackend::DrawCircle(const DrawCommand& c, const RenderView& view)
{
    const float r = c.radius * ScaleOf(c, view);
    if (!(r > 0.0f && r < 1e6f))
        return;
    const SDL_FPoint center = Anchor(c, view);
    if (!Finite(center))
        return;
    const SDL_Color col = ToSdl(c.color);
    if (c.filled)
    {
        Fan(center, r, col);
        return;
    }
    const int segments = std::clamp(static_cast<int>(r * 0.6f), MIN_CIRCLE_SEGMENTS, MAX_CIRCLE_SEGMENTS);
    std::vector<SDL_FPoint> ring;
    for (int i = 0; i < segments; ++i)
    {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back({center.x + std::cos(a) * r, center.y + std::sin(a) * r});
    }
    if (c.thickness <= THIN_LINE)
    {
        ring.push_back(ring.front());
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderDrawLinesF(renderer_, ring.data(), static_cast<int>(ring.size()));
        return;
    }
    ThickStrip(ring, true, c.thickness, col);
}

// Uploads a sprite on first use and returns the cached texture afterwards, or null when there is
// nothing to draw with. Pixels are read only at upload, so changing them in a live sprite does not
// show. The cache holds a weak_ptr and does not keep sprites alive.
SDL_Texture* SdlRenderBackend::SpriteTexture(const SpritePtr& sprite)
{
    auto found = sprites_.find(sprite.get());
    if (found != sprites_.end())
    {
        if (found->second.owner.lock() == sprite)
            return found->second.texture;
        SDL_DestroyTexture(found->second.texture); // an old sprite's address came back
        sprites_.erase(found);
    }
    const Sprite& s = *sprite;
    // The pixel count has to match exactly, since SDL_UpdateTexture reads height rows of width * 4
    // bytes without knowing the vector's length.
    const bool sane = s.width > 0 && s.height > 0 && s.width <= MAX_SPRITE_SIDE && s.height <= MAX_SPRITE_SIDE &&
                      s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (!sane)
    {
        if (reportedSprites_.insert(s.name).second)
            Log::Error("render", "sprite \"" + s.name + "\" has " + std::to_string(s.pixels.size()) +
                                     " pixels for a size of " + std::to_string(s.width) + "x" +
                                     std::to_string(s.height) + "; not drawn");
        return nullptr;
    }
    // Our pixels are 0xRRGGBBAA words, which is what SDL calls RGBA8888.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
    if (!texture)
    {
        if (reportedSprites_.insert(s.name).second)
            Log::Error("render", "no texture for sprite \"" + s.name + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, s.pixels.data(), s.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sprites_[sprite.get()] = {sprite, texture};
    return texture;
}

void SdlRenderBackend::DrawSprite(const DrawCommand& c, const RenderView& view)
{
    if (!c.sprite)
        return;
    SDL_Texture* texture = SpriteTexture(c.sprite);
    if (!texture)
        return;
    const float scale = ScaleOf(c, view);
    const float w = c.size.x * scale;
    const float h = c.size.y * scale;
    if (!(w > 0.0f && h > 0.0f))
        return;
    const SDL_FPoint at = Anchor(c, view);
    if (!Finite(at))
        return;
    const Vec2 pivot = c.sprite->pivot;
    // The pivot is a fraction of the sprite with y measured up from the bottom, hence the 1 - y on
    // a y-down screen. For w 100, h 40 and pivot (0.25, 0), px is 25 and py is 40, which puts the
    // anchor on the bottom edge; flipX makes px 75, keeping the same spot of the picture on the
    // anchor.
    const float px = (c.flipX ? 1.0f - pivot.x : pivot.x) * w;
    const float py = (1.0f - (c.flipY ? 1.0f - pivot.y : pivot.y)) * h;
    const SDL_FRect dst{at.x - px, at.y - py, w, h};
    const SDL_FPoint turnAround{px, py};
    const SDL_Color tint = ToSdl(c.color);
    // Colour and alpha mods stay on the cached texture, so every draw sets them anew.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen; ours turn counter-clockwise in the world.
    const double angle = -(c.rotation - (c.space == DrawSpace::World ? view.cameraRotation : 0.0f));
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &turnAround, static_cast<SDL_RendererFlip>(flip));
}

// Opens each pixel size once and keeps it until destruction. After the first failure every size
// gives null, but text textures made earlier are still found by Text.
TTF_Font* SdlRenderBackend::Font(int pixelSize)
{
    if (!ttfReady_ || fontFailed_)
        return nullptr;
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(FONT_PATH, pixelSize);
    if (!font)
    {
        // Reported once: a missing font would otherwise flood the log every frame.
        fontFailed_ = true;
        Log::Error("render", std::string("cannot open font ") + FONT_PATH + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

// Renders a string once per size and wrap width; each later hit refreshes lastUsed, which holds
// off EvictUnused. The returned pointer refers to a map node, so later inserts do not move it, but
// it dies with the entry. Render evicts only after its last command.
const SdlRenderBackend::TextTexture* SdlRenderBackend::Text(const std::string& text, int pixelSize, int wrapPixels)
{
    auto key = std::make_pair(std::make_pair(pixelSize, wrapPixels), text);
    auto found = texts_.find(key);
    if (found != texts_.end())
    {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font)
        return nullptr;
    // White glyphs take on any colour through the colour mod, so one texture serves the text, its
    // outline and every tint. That is why colour is not part of the key.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrapPixels > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrapPixels)
                                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface)
        return nullptr; // e.g. invalid UTF-8: the text is skipped, the frame goes on
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = entry);
}

void SdlRenderBackend::DrawText(const DrawCommand& c, const RenderView& view)
{
    if (c.text.empty())
        return;
    const float scale = ScaleOf(c, view);
    const float wanted = c.fontSize * scale;
    if (!(wanted >= static_cast<float>(MIN_FONT_PIXELS) * 0.5f))
        return; // too small to read; also rejects NaN
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), MIN_FONT_PIXELS, MAX_FONT_PIXELS);
    const int wrap = c.size.x > 0.0f ? static_cast<int>(c.size.x * scale) : 0;
    const TextTexture* t = Text(c.text, pixels, wrap);
    if (!t)
        return;
    const SDL_FPoint at = Anchor(c, view);
    if (!Finite(at))
        return;
    const float w = static_cast<float>(t->width);
    const float h = static_cast<float>(t->height);
    float left = at.x - w * 0.5f;
    if (c.align == TextAlign::Left)
        left = at.x;
    else if (c.align == TextAlign::Right)
        left = at.x - w;
    const SDL_FRect dst{left, at.y - h * 0.5f, w, h};
    // The outline is the same texture drawn eight times around the spot the text then covers. The
    // shift is a sixteenth of the font size but at least one pixel: 1 at 16 pixels, 4 at 64. Its
    // alpha is scaled by the text's, so both fade together.
    if (c.outline)
    {
        const SDL_Color o = ToSdl(c.outlineColor);
        SDL_SetTextureColorMod(t->texture, o.r, o.g, o.b);
        SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(o.a * (c.color.a < 1.0f ? c.color.a : 1.0f)));
        const float d = std::max(1.0f, static_cast<float>(pixels) / 16.0f);
        const float offsets[8][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, d}, {-d, d}, {d, -d}};
        for (const auto& off : offsets)
        {
            const SDL_FRect shifted{dst.x + off[0], dst.y + off[1], w, h};
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &shifted);
        }
    }
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t->texture, col.a);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

// Text goes by age, sprites by owner. Text last used in frame 10 survives frames 11 and 12 and is
// dropped in 13, while a sprite's texture stays, drawn or not, until nobody holds the sprite.
void SdlRenderBackend::EvictUnused()
{
    for (auto it = texts_.begin(); it != texts_.end();)
    {
        if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES)
        {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        }
        else
            ++it;
    }
    for (auto it = sprites_.begin(); it != sprites_.end();)
    {
        if (it->second.owner.expired())
        {
            SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine
