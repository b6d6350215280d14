#pragma once
// Private to engine/: draws a draw list with an SDL renderer, either the window's or a software
// one over a surface for PNG frames. Keeps the textures and fonts it made for later frames.
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderView.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

struct DrawCommand;

class SdlRenderBackend final : public RenderBackend
{
public:
    // The renderer is not owned and must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Clears to the view's background and draws the list; presenting is the caller's business.
    void Render(const DrawList& list, const RenderView& view) override;

    // Splits a simple polygon (either winding, concave allowed) into triangles, three indices
    // each. Gives what it can for a self-crossing outline rather than looping.
    static std::vector<int> Triangulate(const std::vector<SDL_FPoint>& points);

private:
    void DrawPolygon(const DrawCommand& c, const RenderView& view);
    void DrawPolyline(const DrawCommand& c, const RenderView& view);
    void DrawCircle(const DrawCommand& c, const RenderView& view);
    void DrawSprite(const DrawCommand& c, const RenderView& view);
    void DrawText(const DrawCommand& c, const RenderView& view);
    void ThickStrip(const std::vector<SDL_FPoint>& points, bool closed, float width, SDL_Color color);
    void Fan(SDL_FPoint center, float radius, SDL_Color color);
    SDL_Texture* SpriteTexture(const SpritePtr& sprite);
    TTF_Font* Font(int pixelSize);
    struct TextTexture
    {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    const TextTexture* Text(const std::string& text, int pixelSize, int wrapPixels);
    void EvictUnused();

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    uint64_t frame_ = 0;
    struct CachedSprite
    {
        std::weak_ptr<const Sprite> owner;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Sprite*, CachedSprite> sprites_;
    std::set<std::string> reportedSprites_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::pair<int, int>, std::string>, TextTexture> texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
