#include "menu/MenuCanvasFit.h"

#include "engine/Canvas.h"
#include "engine/Display.h"
#include "engine/GameInstance.h"

#include <algorithm>

namespace game
{

void MenuCanvasFit::OnStart()
{
    Fit();
}

void MenuCanvasFit::OnUpdate(float /*dt*/)
{
    Fit();
}

void MenuCanvasFit::Fit()
{
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas)
        return;
    const engine::Display& display = Instance().Service<engine::Display>();
    const int shortSide = std::min(display.Width(), display.Height());
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = shortSide > 0 ? static_cast<float>(shortSide) / SHORT_SIDE_UNITS : 1.0f;
}

} // namespace game
