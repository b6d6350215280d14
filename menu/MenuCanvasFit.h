#pragma once
// Scales a menu canvas so it is at least 960 units wide and 720 high: 1280 x 720 gives a 1280 x 720
// canvas, a 720 x 1280 portrait screen a 960 x 1707 one, and larger screens grow everything alike.
#include "engine/core/Component.h"

namespace game
{

class MenuCanvasFit final : public engine::Component
{
public:
    static constexpr float MIN_WIDTH_UNITS = 960.0f;
    static constexpr float MIN_HEIGHT_UNITS = 720.0f;

    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    void Fit();
};

} // namespace game
