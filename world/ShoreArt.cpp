/*
 * Paints the shore's sprites pixel by pixel and registers them under fixed paths. RegisterShoreArt
 * walks the LOOKS table, and a building's pictures build on one another: the intact one is
 * scorched into the first damage state, that one into the second, while the rubble gets
 * scaffolding to become the repair site. Paint is the shared canvas, copied at each stage so that
 * earlier pictures stay as they were. The marks come from fixed seeds, so each run gives the same
 * pictures.
 */
#include "world/ShoreArt.h"

#include "engine/core/GameInstance.h"
#include "engine/render/Sprite.h"
#include "engine/services/Resources.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace game
{
namespace
{
// A house of 28 pixels is thus 3.5 units wide.
constexpr float PIXELS_PER_UNIT = 8.0f;
constexpr int STATES = 5;

struct Paint
{
    int w, h;
    std::vector<uint32_t> px;
    Paint(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), 0u) {}
    // Drops pixels outside the canvas, so the shapes below may overrun an edge without writing out
    // of bounds.
    void Set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<std::size_t>(y * w + x)] = c;
    }
    // Rows count from the top of the picture.
    void Rect(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int x = x0; x < x1; ++x)
        {
            Set(x, y0, c);
            Set(x, y1 - 1, c);
        }
        for (int y = y0; y < y1; ++y)
        {
            Set(x0, y, c);
            Set(x1 - 1, y, c);
        }
    }
    // A roof: a triangle from the base row up to its peak row.
    void Roof(int x0, int x1, int base, int peak, uint32_t c)
    {
        for (int y = peak; y <= base; ++y)
        {
            // Runs from 0 at the peak to 1 at the base; the max keeps a one-row roof from dividing
            // by zero. For a house, x 0 to 27 gives a middle of 13 and a half width of 13 at the
            // base.
            const float t = static_cast<float>(y - peak) / static_cast<float>(std::max(1, base - peak));
            const int half = static_cast<int>(t * (x1 - x0) / 2.0f);
            const int mid = (x0 + x1) / 2;
            for (int x = mid - half; x <= mid + half; ++x)
                Set(x, y, c);
        }
    }
    // Soot and holes, the same for the same seed.
    void Scorch(uint32_t seed, int count, uint32_t c, int size)
    {
        for (int i = 0; i < count; ++i)
        {
            // Unsigned arithmetic wraps, so the sequence stays defined. The shift by 8 skips the
            // generator's low bits, which repeat soonest.
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(w));
            seed = seed * 1664525u + 1013904223u;
            const int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(h));
            // Only painted pixels are recoloured, so marks never spill past the outline. The
            // clamped index keeps the read inside px; Set drops the same overrun on the write.
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    if (px[static_cast<std::size_t>(std::min(h - 1, y + dy) * w + std::min(w - 1, x + dx))] != 0u)
                        Set(x + dx, y + dy, c);
        }
    }
    engine::SpritePtr Make(const std::string& name) const
    {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->width = w;
        s->height = h;
        s->pixels = px;
        s->pixelsPerUnit = PIXELS_PER_UNIT;
        return s;
    }
};

constexpr uint32_t SOOT = 0x2a2420ffu;
constexpr uint32_t EMBER = 0xd2581eff;
constexpr uint32_t RUBBLE = 0x6e6258ffu;
constexpr uint32_t RUBBLE_DARK = 0x4a4038ffu;
constexpr uint32_t SCAFFOLD = 0xb08a4cffu;

struct Look
{
    const char* name;
    int w, h;
    uint32_t wall, roof, trim;
    bool pitched;
};

// Indexed by BuildingArt, so the rows must keep the enum's order; the name becomes part of the
// sprite path.
constexpr Look LOOKS[] = {
    {"House", 28, 28, 0xe8d9b8ff, 0xa8442eff, 0x5a3a22ff, true},
    {"Warehouse", 40, 28, 0xb89a70ff, 0x6a5a4aff, 0x3e3024ff, false},
    {"Hut", 20, 20, 0xc2a070ff, 0xd8c070ff, 0x6a4a26ff, true},
    {"Wall", 40, 16, 0x9c9a94ff, 0x7c7a74ff, 0x44423eff, false},
    {"Tower", 24, 24, 0xa8a69eff, 0x84827cff, 0x44423eff, false},
};

Paint Standing(const Look& look)
{
    Paint p(look.w, look.h);
    if (look.pitched)
    {
        const int base = look.h / 2;
        p.Rect(2, base, look.w - 2, look.h - 1, look.wall);
        p.Frame(2, base, look.w - 2, look.h - 1, look.trim);
        // The base row is also the frame's top row, so the roof has to come after the frame to
        // cover it.
        p.Roof(0, look.w - 1, base, 1, look.roof);
        p.Rect(look.w / 2 - 2, look.h - 8, look.w / 2 + 2, look.h - 1, look.trim); // door
    }
    else
    {
        p.Rect(1, 1, look.w - 1, look.h - 1, look.roof);
        p.Frame(1, 1, look.w - 1, look.h - 1, look.trim);
        p.Rect(4, 4, look.w - 4, look.h - 4, look.wall);
        // Battlements along the top of a wall or tower.
        for (int x = 2; x < look.w - 2; x += 6)
            p.Rect(x, 0, x + 3, 3, look.trim);
    }
    return p;
}

Paint Ruins(const Look& look, uint32_t seed)
{
    Paint p(look.w, look.h);
    // A house gets 784 / 10 = 78 chunks. Columns start at 2 to 25 and rows at 9 to 26, so each 2
    // by 2 chunk stays inside and the top third stays empty.
    for (int i = 0; i < look.w * look.h / 10; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const int x = 2 + static_cast<int>((seed >> 8) % static_cast<uint32_t>(look.w - 4));
        seed = seed * 1664525u + 1013904223u;
        const int y = look.h / 3 + static_cast<int>((seed >> 8) % static_cast<uint32_t>(look.h * 2 / 3));
        p.Rect(x, y, x + 2, y + 2, (seed & 0x100u) ? RUBBLE : RUBBLE_DARK);
    }
    return p;
}

} // namespace

// States outside 0 to 4 are clamped: Wall with 7 gives "World/Sprites/Wall4". The kind has to be a
// valid row of LOOKS.
std::string ShoreArtPath(BuildingArt kind, int state)
{
    return std::string("World/Sprites/") + LOOKS[static_cast<std::size_t>(kind)].name +
           std::to_string(std::clamp(state, 0, STATES - 1));
}

void RegisterShoreArt(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // One sprite stands for the whole set, so a repeat call for the same instance does nothing.
    if (resources.TryGetSprite(CAVERN_OPEN_SPRITE))
        return;
    for (std::size_t k = 0; k < std::size(LOOKS); ++k)
    {
        const Look& look = LOOKS[k];
        const auto kind = static_cast<BuildingArt>(k);
        // Spaced by 977 per kind, so the offsets + 1 to + 3 used below never meet another kind's
        // seeds.
        const uint32_t seed = 977u * static_cast<uint32_t>(k + 1);
        Paint intact = Standing(look);
        resources.RegisterSprite(ShoreArtPath(kind, 0), intact.Make(ShoreArtPath(kind, 0)));
        Paint first = intact;
        first.Scorch(seed, look.w * look.h / 40, SOOT, 2);
        resources.RegisterSprite(ShoreArtPath(kind, 1), first.Make(ShoreArtPath(kind, 1)));
        Paint second = first;
        second.Scorch(seed + 1, look.w * look.h / 30, SOOT, 3);
        second.Scorch(seed + 2, look.w * look.h / 60, EMBER, 2);
        resources.RegisterSprite(ShoreArtPath(kind, 2), second.Make(ShoreArtPath(kind, 2)));
        Paint ruins = Ruins(look, seed + 3);
        resources.RegisterSprite(ShoreArtPath(kind, 3), ruins.Make(ShoreArtPath(kind, 3)));
        Paint repair = ruins;
        for (int x = 2; x < look.w - 2; x += 5)
            repair.Rect(x, look.h / 4, x + 1, look.h - 1, SCAFFOLD);
        repair.Rect(1, look.h / 4, look.w - 1, look.h / 4 + 1, SCAFFOLD);
        resources.RegisterSprite(ShoreArtPath(kind, 4), repair.Make(ShoreArtPath(kind, 4)));
    }
    Paint open(24, 16);
    open.Rect(0, 4, 24, 16, 0x7a726aff);
    open.Rect(6, 7, 18, 16, 0x141210ff);
    open.Roof(0, 23, 6, 0, 0x8a827aff);
    resources.RegisterSprite(CAVERN_OPEN_SPRITE, open.Make(CAVERN_OPEN_SPRITE));
    Paint closed(24, 16);
    closed.Rect(0, 4, 24, 16, 0x7a726aff);
    closed.Roof(0, 23, 6, 0, 0x8a827aff);
    closed.Scorch(31u, 40, RUBBLE_DARK, 2);
    resources.RegisterSprite(CAVERN_CLOSED_SPRITE, closed.Make(CAVERN_CLOSED_SPRITE));
}

} // namespace game
