/*
 * Polls the input devices every frame and writes the screen to a time-stamped PNG when a trigger
 * fires. OnUpdate only decides when; Capture resolves and creates the folder, asks CapturePath for
 * a free name and hands that path to the display service. A failed capture comes back as an empty
 * path.
 */
#include "world/Screenshot.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/services/Display.h"

#include <chrono>
#include <system_error>

namespace game
{
namespace
{
constexpr const char* TAG = "screenshot";
constexpr int MAX_SUFFIX = 1000;
} // namespace

std::filesystem::path Screenshot::CapturePath(const std::filesystem::path& folder, const std::tm& local)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::filesystem::path file = folder / (std::string(stamp) + ".png");
    std::error_code ec;
    // Two captures within one second share a stamp, so the second becomes "... (2).png". A failed
    // existence check counts as free, and MAX_SUFFIX bounds the loop.
    for (int n = 2; std::filesystem::exists(file, ec) && n < MAX_SUFFIX; ++n)
        file = folder / (std::string(stamp) + " (" + std::to_string(n) + ").png");
    return file;
}

std::filesystem::path Screenshot::Capture()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::filesystem::path folder = Instance().DataFolder();
    if (folder.empty())
        folder = engine::DefaultDataFolder();
    std::error_code ec;
    // The error_code form keeps a folder failure from throwing out of the frame update; the result
    // rests on the capture below.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = CapturePath(folder, local);
    if (!Instance().Service<engine::Display>().CaptureScreenshot(file))
        return {};
    engine::Log::Info(TAG, "saved " + file.string());
    return file;
}

void Screenshot::OnUpdate(float /*dt*/)
{
    engine::InputDevices& input = Instance().Service<engine::InputDevices>();
    if (input.GetKeyboard().WasReleasedThisFrame(engine::Key::K) ||
        input.GetMouse().WasPressedThisFrame(engine::MouseButton::Middle))
        Capture();
    if (const engine::Gamepad* pad = input.CurrentGamepad())
        if (pad->WasReleasedThisFrame(engine::GamepadButton::RightTrigger))
            Capture();
}

} // namespace game
