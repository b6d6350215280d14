#pragma once
// The plate that floats under every ship of a match, on every client: the captain's name, the
// hull and armour bars and the five wanted-badge slots. It is drawn in the world, so it follows
// its ship on the screen and in screenshots alike.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class GameInstance;
class GameObject;
class ShapeRenderer;
class Slider;
class TextRenderer;
} // namespace engine

namespace game
{

class PlayerCanvasView final : public engine::Component
{
public:
    // The packaged template the ship creates its plate from.
    static constexpr const char* TEMPLATE = "PlayerCanvas";
    static constexpr const char* NAME_LABEL = "PlayerName";
    static constexpr const char* HEALTH_SLIDER = "HealthSlider";
    static constexpr const char* ARMOR_SLIDER = "ArmorSlider";
    // Slot objects are this name followed by 1 to 5; each holds a "Gold" and a "Treasure" sprite.
    static constexpr const char* BADGE_SLOT = "Wanted";
    static constexpr const char* GOLD_BADGE = "Gold";
    static constexpr const char* TREASURE_BADGE = "Treasure";
    static constexpr int BADGE_SLOTS = 5;
    static constexpr float NAME_SIZE = 1.1f;
    // The local player's own name is drawn larger than the others'.
    static constexpr float OWN_NAME_SIZE = 1.5f;

    // The bars are drawn from their sliders, whoever set them (the scoring's broadcasts).
    void OnLateUpdate(float dt) override;

    engine::Slider* HealthBar() const;
    engine::Slider* ArmorBar() const;
    engine::TextRenderer* NameLabel() const;
    // Fraction of each bar drawn filled, 0..1.
    float HealthFill() const;
    float ArmorFill() const;

private:
    friend void RegisterPlayerCanvasTemplate(engine::GameInstance& instance);
    static void Build(engine::GameObject& root);

    engine::Handle<engine::Slider> health_;
    engine::Handle<engine::Slider> armor_;
    engine::Handle<engine::ShapeRenderer> healthFill_;
    engine::Handle<engine::ShapeRenderer> armorFill_;
};

// Registers the plate's template "PlayerCanvas" with the instance's resources (once).
void RegisterPlayerCanvasTemplate(engine::GameInstance& instance);

} // namespace game
