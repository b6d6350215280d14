/*
 * Writes screen data to the log and offers a ray test. At start it logs the current size, then the
 * supported modes twice: the full list, then the list with repeated sizes removed. The ray test is
 * separate, uses none of this data, and only logs whether each ray hit.
 */
#include "world/RayCastObjectDetection.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <string>

namespace game
{
namespace
{
constexpr const char* TAG = "screen";

std::string ModeText(const engine::DisplayMode& mode)
{
    // Height comes before width, so a mode 1920 wide and 1080 high starts with "1080 * 1920".
    return std::to_string(mode.height) + " * " + std::to_string(mode.width) + " : " + std::to_string(mode.refreshRate);
}
} // namespace

std::vector<engine::DisplayMode>
RayCastObjectDetection::UniqueResolutions(const std::vector<engine::DisplayMode>& modes)
{
    std::vector<engine::DisplayMode> unique;
    for (const engine::DisplayMode& mode : modes)
    {
        bool seen = false;
        // Refresh rate isn't compared: of 1920 by 1080 at 60 and at 144, only the one listed first
        // stays, with its rate. An empty list gives an empty result.
        for (const engine::DisplayMode& kept : unique)
            seen = seen || (kept.width == mode.width && kept.height == mode.height);
        if (!seen)
            unique.push_back(mode);
    }
    return unique;
}

void RayCastObjectDetection::OnStart()
{
    const engine::Display& display = Instance().Service<engine::Display>();
    engine::Log::Info(TAG, "Screen Height : " + std::to_string(display.Height()));
    engine::Log::Info(TAG, "Screen width : " + std::to_string(display.Width()));
    const std::vector<engine::DisplayMode> modes = display.SupportedModes();
    engine::Log::Info(TAG, "Screen Screen.resolutions.Length : " + std::to_string(modes.size()));
    for (const engine::DisplayMode& mode : modes)
        engine::Log::Info(TAG, "Screen resolutions.resolution : " + ModeText(mode));
    const std::vector<engine::DisplayMode> unique = UniqueResolutions(modes);
    engine::Log::Info(TAG, "Screen uniqueResolutions.Length : " + std::to_string(unique.size()));
    for (const engine::DisplayMode& mode : unique)
        engine::Log::Info(TAG, "Screen uniqueResolutions.resolution : " + ModeText(mode));
}

void RayCastObjectDetection::RayTest()
{
    const engine::Vec2 at = GetTransform().Position();
    const auto ahead = engine::Physics::Raycast(at, GetTransform().TransformDirection({0.0f, 1.0f}),
                                                engine::INFINITE_DISTANCE, engine::MaskOf(engine::layer::Ennemy));
    // An offset of 0.25 against 1 tilts the side rays about 14 degrees from straight ahead.
    const auto left = engine::Physics::Raycast(at, GetTransform().TransformDirection({-0.25f, 1.0f}),
                                               engine::INFINITE_DISTANCE, engine::ALL_LAYERS);
    const auto right = engine::Physics::Raycast(at, GetTransform().TransformDirection({0.25f, 1.0f}),
                                                engine::INFINITE_DISTANCE, engine::ALL_LAYERS);
    // Results come out in the order ahead, left, right, and that order is all that tells the three
    // lines apart.
    for (const auto* hit : {&ahead, &left, &right})
        engine::Log::Info(TAG, hit->has_value() ? "Did Hit" : "Did not Hit");
}

} // namespace game
