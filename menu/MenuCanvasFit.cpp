/*
 * Recomputes the canvas scale at the start and each frame, so a resized or rotated screen is
 * followed at once.
 */
#include "menu/MenuCanvasFit.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Display.h"
#include "engine/ui/Canvas.h"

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
    // The smaller ratio wins so that both minimums hold: 1920 x 1080 gives min(2, 1.5) = 1.5.
    const float scale = std::min(static_cast<float>(display.Width()) / MIN_WIDTH_UNITS,
                                 static_cast<float>(display.Height()) / MIN_HEIGHT_UNITS);
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    // A zero-sized display would give scale 0, so 1 stands in.
    canvas->scaleFactor = scale > 0.0f ? scale : 1.0f;
}

} // namespace game
