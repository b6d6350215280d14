#pragma once
// Scales a menu canvas so the screen's short side holds 720 units: 1280 x 720 gives a 1280 x 720
// canvas, 720 x 1280 a 720 x 1280 one, and larger screens grow everything alike.
#include "engine/Component.h"

namespace game
{

class MenuCanvasFit final : public engine::Component
{
public:
    static constexpr float SHORT_SIDE_UNITS = 720.0f;

    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    void Fit();
};

} // namespace game
