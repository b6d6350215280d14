#pragma once
// A fort's health bar: the hit points of its segments less the damage they have taken, drawn over
// the fort.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
class ShapeRenderer;
class Slider;
} // namespace engine

namespace game
{

class FortressCollider;

class FortHealthController final : public engine::Component
{
public:
    // The segments' hit points are summed here: set them before the fort's creation ends.
    void OnCreate() override;
    // The drawn bar follows the slider.
    void OnLateUpdate(float dt) override;

    // damage = the sum of the segments' hitNbr; the slider shows maxHealth - damage.
    void CheckGlobalHealth();

    std::vector<engine::Handle<FortressCollider>> fortresses;
    engine::Handle<engine::Slider> healthSlider;
    engine::Handle<engine::GameObject> spriteIcon;
    int health = 0;
    int maxHealth = 0;
    int damage = 0;

    engine::Handle<engine::ShapeRenderer> barFill; // drawn part, scaled along x by the slider
    float barLength = 1.0f;                        // world units of a full bar
};

} // namespace game
