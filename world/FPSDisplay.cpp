#include "world/FPSDisplay.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Time.h"
#include "engine/services/Display.h"
#include "engine/ui/ImGuiPass.h"

#include <cmath>
#include <cstdio>

namespace game
{
namespace
{
constexpr float SMOOTHING = 0.1f;
} // namespace

void FPSDisplay::OnCreate()
{
    // This label takes the place of the pass's own frame-time line.
    Instance().Service<engine::ImGuiPass>().showFrameTime = false;
    // Vsync goes off only for a real target: a rate of 0 would leave the loop spinning unbounded.
    const int rate = GameConfigurationManager::Of(Instance()).refreshRate;
    if (rate < 1)
        return;
    engine::Display& display = Instance().Service<engine::Display>();
    display.SetVSync(false);
    display.SetTargetFrameRate(rate);
}

void FPSDisplay::OnUpdate(float /*dt*/)
{
    deltaTime += (GetTime().unscaledDeltaTime - deltaTime) * SMOOTHING;
}

std::string FPSDisplay::FormatLabel(float seconds)
{
    const double fps = seconds > 0.0f ? 1.0 / seconds : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(seconds) * 1000.0, fps);
    return text;
}

void FPSDisplay::OnImmediateGui(engine::ImGuiPass& pass)
{
    pass.Label(FormatLabel(deltaTime));
}

} // namespace game
