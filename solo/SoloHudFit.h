#pragma once
// Lays the solo HUD out for the screen's shape. The HUD is drawn for 1280 x 720; in portrait the
// canvas narrows to 960 units so texts stay large, each element is pinned to the side of the
// screen it sits on (left, centre or right; top or bottom), and the hull gauges, timer and
// multiplier drop below the top row of buttons. Sits on the HUD canvas.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
} // namespace engine

namespace game
{

class SoloHudFit final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    // An element placed from the top left keeps its place in landscape and its side in portrait.
    static void Pin(engine::GameObject& o);

    std::vector<engine::Handle<engine::RectTransform>> drop_;
    std::vector<float> dropFrom_;
    // Panels wider than the portrait canvas, shrunk and centred there; their landscape place.
    struct Wide
    {
        engine::Handle<engine::RectTransform> rect;
        engine::Vec2 anchorMin, anchorMax, pivot, position;
    };
    std::vector<Wide> wide_;
    // The tutorial's dialogue rises above the fire buttons in portrait.
    engine::Handle<engine::RectTransform> tutorial_;
    float tutorialFrom_ = 0.0f;
};

} // namespace game
