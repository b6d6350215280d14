/*
 * Supplies ship and item sprites by resource path. A request first looks the path up in the
 * instance's resources; if nothing is there, the picture is painted on a Paint canvas, turned into
 * a sprite and registered under that path for later requests. No state is kept here, as the
 * resource registry serves as the cache. A sprite already registered at a path therefore wins over
 * a painted one.
 */
#include "menu/FleetArt.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Resources.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game
{

namespace
{

// A canvas of w by h pixels stored row after row, with pixel (x, y) at y * w + x, starting at 0.
// Later shapes overwrite earlier ones without blending, so pictures are painted from back to
// front.
struct Paint
{
    int w, h;
    std::vector<uint32_t> px;
    Paint(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height), 0u) {}
    // Points off the canvas are dropped, which lets the shapes below run past the edge without
    // checks of their own.
    void Set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<std::size_t>(y * w + x)] = c;
    }
    // x1 and y1 are exclusive: Rect(62, 0, 66, 1, c) fills columns 62 to 65 of row 0.
    void Rect(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
    // A hull pointed at the top, `beam` wide at its widest, between rows top and bottom.
    void Hull(int top, int bottom, int beam, uint32_t c, uint32_t edge)
    {
        const int cx = w / 2;
        for (int y = top; y < bottom; ++y)
        {
            const float t = static_cast<float>(y - top) / static_cast<float>(bottom - top);
            // The square root rounds the bow: the width grows until t is about 0.45, holds the
            // full beam, then shrinks by 0.85 / t beyond 0.85. On row 29 of a 116-row hull with
            // beam 40, t is 0.25, so half is 20 * sqrt(0.55), about 14.8, and hw is 14.
            const float half = beam / 2.0f * std::sqrt(std::min(1.0f, t * 2.2f)) * (t > 0.85f ? 0.85f / t : 1.0f);
            const int hw = static_cast<int>(half);
            for (int x = cx - hw; x <= cx + hw; ++x)
                Set(x, y, (x == cx - hw || x == cx + hw) ? edge : c);
        }
    }
    void Disc(int cx, int cy, int r, uint32_t c)
    {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r)
                    Set(cx + x, cy + y, c);
    }
    engine::SpritePtr Make(const std::string& name) const
    {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->width = w;
        s->height = h;
        s->pixels = px;
        return s;
    }
};

constexpr uint32_t WOOD = 0x704626ffu;
constexpr uint32_t DARK_WOOD = 0x3a2414ffu;
constexpr uint32_t SAIL = 0xf2ecdcffu;
constexpr uint32_t SAIL_EDGE = 0x9c8f78ffu;
constexpr uint32_t FLAG = 0xc0302cffu;
constexpr uint32_t QUAY = 0x6b6f73ffu;
constexpr uint32_t WATER = 0x1d4f6effu;

engine::SpritePtr PaintShip(const std::string& name, ShipDefinition::ShipType type, bool parked)
{
    // Sloops are small with one mast, corvettes longer with two, galleons broad with three.
    const int masts = type == ShipDefinition::ShipType::Sloop ? 1 : type == ShipDefinition::ShipType::Corvette ? 2 : 3;
    const int length = type == ShipDefinition::ShipType::Sloop      ? 70
                       : type == ShipDefinition::ShipType::Corvette ? 96
                                                                    : 116;
    const int beam = type == ShipDefinition::ShipType::Galleon    ? 40
                     : type == ShipDefinition::ShipType::Corvette ? 30
                                                                  : 24;
    Paint p(128, 128);
    // Centres the hull: a sloop of 70 rows starts at row 29 and ends before row 99.
    const int top = (128 - length) / 2;
    // Water and quay go down first because the hull must cover them; a ship under sail keeps the
    // zero background.
    if (parked)
    {
        p.Rect(0, 0, 128, 128, WATER);
        p.Rect(0, 108, 128, 128, QUAY);
        p.Rect(90, 0, 128, 108, QUAY); // the quay the ship lies along
    }
    p.Hull(top, top + length, beam, WOOD, DARK_WOOD);
    for (int m = 0; m < masts; ++m)
    {
        // The masts divide the hull evenly: for a corvette top is 16 and length 96, so they stand
        // at rows 48 and 80.
        const int y = top + length * (m + 1) / (masts + 1);
        p.Rect(64 - 1, y - 2, 64 + 1, y + 2, DARK_WOOD);
        if (parked)
            p.Rect(64 - beam / 2 + 2, y - 1, 64 + beam / 2 - 2, y + 1, SAIL_EDGE); // furled
        else
        {
            // Sails reach past the widest beam and grow by 2 a side from mast to mast: a galleon's
            // spans are 32, 34 and 36.
            const int span = beam / 2 + 12 + 2 * m;
            p.Rect(64 - span, y - 5, 64 + span, y + 5, SAIL);
            p.Rect(64 - span, y + 4, 64 + span, y + 5, SAIL_EDGE);
        }
    }
    p.Rect(62, top + length - 6, 66, top + length + 2, FLAG);
    return p.Make(name);
}

} // namespace

engine::SpritePtr FleetArt::ShipSprite(engine::GameInstance& instance, const ShipDefinition& ship, bool parked)
{
    // Parked and sailing pictures have separate paths, so one ship can have both registered.
    const std::string path = parked ? std::string(PARKED) + ship.spriteName + "_Parked" : SHIPS + ship.spriteName;
    engine::Resources& resources = instance.GetResources();
    if (engine::SpritePtr found = resources.TryGetSprite(path))
        return found;
    engine::SpritePtr made = PaintShip(path, ship.Type(), parked);
    resources.RegisterSprite(path, made);
    return made;
}

engine::SpritePtr FleetArt::ItemIcon(engine::GameInstance& instance, const std::string& spriteName, int entityID)
{
    // The path depends on the sprite name alone, so ids that share a name share the icon painted
    // first.
    const std::string path = ICONS + spriteName;
    engine::Resources& resources = instance.GetResources();
    if (engine::SpritePtr found = resources.TryGetSprite(path))
        return found;
    // Weapons are shot of a colour per kind, powers a star on blue.
    static constexpr uint32_t SHOT[] = {0x303030ffu, 0x505a66ffu, 0xc8aa28ffu, 0x961414ffu, 0xff7814ffu, 0x6a3a8affu};
    // The last two digits are the kind, and a hundreds digit of 2 marks a power: 203 is a power,
    // 104 is shot of kind 4 and takes SHOT[3].
    const int kind = entityID % 100;
    const bool power = (entityID / 100) % 10 == 2;
    Paint p(64, 64);
    p.Disc(32, 32, 28, power ? 0x1e3c78ffu : 0x2a2018ffu);
    // The clamp keeps the index inside the six colours: kind 0 takes the first, kinds above 6 the
    // last.
    p.Disc(32, 32, power ? 12 : 16, power ? 0xf0d250ffu : SHOT[static_cast<std::size_t>(std::clamp(kind - 1, 0, 5))]);
    if (power)
        for (int i = 0; i < 4; ++i)
            p.Rect(30, 6 + i * 14, 34, 12 + i * 14, 0xf0d250ffu);
    engine::SpritePtr made = p.Make(path);
    resources.RegisterSprite(path, made);
    return made;
}

} // namespace game
