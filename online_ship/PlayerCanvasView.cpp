#include "online_ship/PlayerCanvasView.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int PLATE_LAYER = 40;
constexpr float BAR_WIDTH = 4.0f;
constexpr float BAR_HEIGHT = 0.45f;
constexpr float HEALTH_BAR_Y = -0.95f;
constexpr float ARMOR_BAR_Y = -1.5f;
constexpr float BADGE_ROW_Y = 0.95f;
constexpr float BADGE_SPACING = 0.7f;
constexpr float BADGE_SIZE = 0.6f;
constexpr const char* GOLD_SPRITE = "Online/Badges/Gold";
constexpr const char* TREASURE_SPRITE = "Online/Badges/Treasure";

// Plates sit on the ships' layer, which the minimap camera leaves out.
GameObject& Child(GameObject& parent, const std::string& name)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.SetLayer(engine::layer::Player);
    return o;
}

std::vector<Vec2> Box(float left, float width, float height)
{
    const float h = height / 2.0f;
    return {{left, -h}, {left + width, -h}, {left + width, h}, {left, h}};
}

// A bar: its slider (the value others write), a dark back and the fill drawn from the left.
std::pair<engine::Slider*, engine::ShapeRenderer*> Bar(GameObject& root, const char* name, float y, Color fillColor)
{
    GameObject& bar = Child(root, name);
    bar.GetTransform().SetLocalPosition({0.0f, y});
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.SetInteractable(false);
    slider.navigation.mode = engine::NavigationMode::None;
    slider.SetWholeNumbers(false);
    slider.SetMaxValue(1.0f);
    slider.SetValueWithoutNotify(1.0f);
    auto& back = bar.AddComponent<engine::ShapeRenderer>();
    back.points = Box(-BAR_WIDTH / 2.0f, BAR_WIDTH, BAR_HEIGHT);
    back.color = Color::Rgba8(20, 20, 20, 190);
    back.outlineColor = Color::Rgba8(0, 0, 0, 220);
    back.outlineWidth = 1.0f;
    back.sortingLayer = PLATE_LAYER;
    GameObject& fillObject = Child(bar, "Fill");
    auto& fill = fillObject.AddComponent<engine::ShapeRenderer>();
    fill.points = Box(-BAR_WIDTH / 2.0f, BAR_WIDTH, BAR_HEIGHT * 0.7f);
    fill.color = fillColor;
    fill.sortingLayer = PLATE_LAYER + 1;
    return {&slider, &fill};
}

// Placeholder badge art: a gold coin and a treasure chest, made once per instance.
engine::SpritePtr Picture(const char* name, int width, int height, bool chest)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->width = width;
    sprite->height = height;
    sprite->pixelsPerUnit = static_cast<float>(width) / BADGE_SIZE;
    sprite->pixels.assign(static_cast<std::size_t>(width * height), 0u);
    const float cx = (width - 1) / 2.0f;
    const float cy = (height - 1) / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint32_t c = 0u;
            if (chest)
            {
                const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                const bool band = y == height / 3 || (x >= width / 2 - 1 && x <= width / 2);
                c = rim ? 0x3a2410ffu : band ? 0xf0c040ffu : 0x8a5a2cffu;
            }
            else
            {
                const float dx = x - cx;
                const float dy = y - cy;
                const float r = std::min(cx, cy);
                const float d2 = dx * dx + dy * dy;
                if (d2 <= r * r)
                    c = d2 >= (r - 1.5f) * (r - 1.5f) ? 0x9a6a10ffu : 0xf5c842ffu;
            }
            sprite->pixels[static_cast<std::size_t>(y * width + x)] = c;
        }
    return sprite;
}

float Fill(const engine::Slider* s)
{
    if (!s || s->MaxValue() <= s->MinValue())
        return 0.0f;
    return std::clamp((s->Value() - s->MinValue()) / (s->MaxValue() - s->MinValue()), 0.0f, 1.0f);
}

void ShowFill(engine::ShapeRenderer* fill, float fraction)
{
    if (!fill)
        return;
    // Only the right edge moves with the value.
    const float right = -BAR_WIDTH / 2.0f + BAR_WIDTH * fraction;
    if (fill->points.size() == 4)
        fill->points[1].x = fill->points[2].x = right;
    fill->SetEnabled(fraction > 0.0f);
}

} // namespace

void PlayerCanvasView::Build(GameObject& root)
{
    root.SetLayer(engine::layer::Player);
    auto& view = root.AddComponent<PlayerCanvasView>();
    GameObject& label = Child(root, NAME_LABEL);
    auto& text = label.AddComponent<engine::TextRenderer>();
    text.fontSize = NAME_SIZE;
    text.outline = true;
    text.sortingLayer = PLATE_LAYER + 2;
    auto [health, healthFill] = Bar(root, HEALTH_SLIDER, HEALTH_BAR_Y, Color::Rgba8(60, 200, 70));
    auto [armor, armorFill] = Bar(root, ARMOR_SLIDER, ARMOR_BAR_Y, Color::Rgba8(80, 150, 235));
    view.health_ = health;
    view.healthFill_ = healthFill;
    view.armor_ = armor;
    view.armorFill_ = armorFill;
    engine::Resources& resources = root.Instance().GetResources();
    for (int n = 1; n <= BADGE_SLOTS; ++n)
    {
        GameObject& slot = Child(root, BADGE_SLOT + std::to_string(n));
        slot.GetTransform().SetLocalPosition({(n - 3) * BADGE_SPACING, BADGE_ROW_Y});
        for (auto [name, sprite] : {std::pair{GOLD_BADGE, GOLD_SPRITE}, std::pair{TREASURE_BADGE, TREASURE_SPRITE}})
        {
            auto& badge = Child(slot, name).AddComponent<engine::SpriteRenderer>();
            badge.SetSprite(resources.TryGetSprite(sprite));
            badge.size = {BADGE_SIZE, BADGE_SIZE};
            badge.sortingLayer = PLATE_LAYER + 3;
            badge.SetEnabled(false); // no badge until the treasure shows one
        }
    }
}

void PlayerCanvasView::OnLateUpdate(float)
{
    ShowFill(healthFill_.Get(), HealthFill());
    ShowFill(armorFill_.Get(), ArmorFill());
}

engine::Slider* PlayerCanvasView::HealthBar() const
{
    return health_.Get();
}

engine::Slider* PlayerCanvasView::ArmorBar() const
{
    return armor_.Get();
}

engine::TextRenderer* PlayerCanvasView::NameLabel() const
{
    GameObject* label = GetObject().FindChild(NAME_LABEL);
    return label ? label->GetComponent<engine::TextRenderer>() : nullptr;
}

float PlayerCanvasView::HealthFill() const
{
    return Fill(health_.Get());
}

float PlayerCanvasView::ArmorFill() const
{
    return Fill(armor_.Get());
}

void RegisterPlayerCanvasTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(PlayerCanvasView::TEMPLATE))
        return;
    resources.RegisterSprite(GOLD_SPRITE, Picture(GOLD_SPRITE, 24, 24, false));
    resources.RegisterSprite(TREASURE_SPRITE, Picture(TREASURE_SPRITE, 26, 20, true));
    resources.RegisterTemplate(PlayerCanvasView::TEMPLATE, [](GameObject& root) { PlayerCanvasView::Build(root); });
}

} // namespace game
