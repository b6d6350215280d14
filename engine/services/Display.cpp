/*
 * Holds the window settings as plain values and, while a device is attached, hands size, mode and
 * vsync changes on to it. The mode the device returns replaces the one asked for, so the stored
 * mode is what the window really shows. Values set before a window exists are kept and sent when
 * one is attached. Sizes also come back from the window through NotifyResized, which only stores
 * them.
 */
#include "engine/services/Display.h"

#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>

namespace engine
{
namespace
{

constexpr int MAX_WINDOW_SIDE = 16384;

// Offered when no window tells us better, so option screens have a list to show headless.
const DisplayMode HEADLESS_MODES[] = {
    {1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
constexpr DisplayMode HEADLESS_DESKTOP{1920, 1080, 60};

} // namespace

// Sorting must come first because unique drops only neighbouring repeats. The key uses the same
// three fields as the equality, so 1920x1080 at 60 Hz and at 144 Hz both stay, in that order.
std::vector<DisplayMode> Display::SupportedModes() const
{
    std::vector<DisplayMode> modes =
        device_ ? device_->Modes() : std::vector<DisplayMode>(std::begin(HEADLESS_MODES), std::end(HEADLESS_MODES));
    auto key = [](const DisplayMode& m) { return std::tuple(m.width, m.height, m.refreshRate); };
    std::sort(modes.begin(), modes.end(), [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

DisplayMode Display::CurrentMode() const
{
    return device_ ? device_->DesktopMode() : HEADLESS_DESKTOP;
}

bool Display::SetResolution(int width, int height, FullScreenMode mode, int refreshRate)
{
    // Checked before anything is stored, so a refused call leaves the old state whole. A side of
    // 16384 still passes; 16385 does not.
    if (width <= 0 || height <= 0 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE)
    {
        Log::Warning("display", "resolution " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return false;
    }
    width_ = width;
    height_ = height;
    mode_ = mode;
    refreshRequest_ = std::max(0, refreshRate);
    if (device_)
        mode_ = device_->Apply(width_, height_, mode_, refreshRequest_);
    return true;
}

void Display::SetFullScreenMode(FullScreenMode mode)
{
    mode_ = mode;
    if (device_)
        mode_ = device_->Apply(width_, height_, mode_, refreshRequest_);
}

FullScreenMode Display::FullScreenModeFromNumber(int number)
{
    // The enum covers 0 to 3 without gaps, so the cast gives a named value.
    if (number >= 0 && number <= 3)
        return static_cast<FullScreenMode>(number);
    Log::Warning("display", "unknown full-screen mode " + std::to_string(number) + ", using windowed");
    return FullScreenMode::Windowed;
}

bool Display::HasModeOfSize(const std::vector<DisplayMode>& modes, int width, int height)
{
    return std::any_of(modes.begin(), modes.end(),
                       [&](const DisplayMode& m) { return m.width == width && m.height == height; });
}

void Display::SetVSync(bool on)
{
    vsync_ = on;
    if (device_)
        device_->ApplyVSync(on);
}

void Display::SetTargetFrameRate(int framesPerSecond)
{
    // 30 stays 30, while 0 and -5 become -1. The device is not told.
    targetFrameRate_ = framesPerSecond >= 1 ? framesPerSecond : -1;
}

void Display::SetOrientation(ScreenOrientation orientation)
{
    orientation_ = orientation;
    const bool wantTall = orientation == ScreenOrientation::Portrait;
    const bool isTall = height_ > width_;
    // A square counts as not tall and would pass the first test for portrait, but swapping equal
    // sides changes nothing. 1280x720 set to portrait becomes 720x1280.
    if (wantTall == isTall || width_ == height_)
        return;
    std::swap(width_, height_);
    if (device_)
        mode_ = device_->Apply(width_, height_, mode_, refreshRequest_);
}

ScreenOrientation Display::OrientationFromNumber(int number)
{
    if (number == 1)
        return ScreenOrientation::Portrait;
    // 3 is the known landscape number, so it passes without a warning.
    if (number != 3)
        Log::Warning("display", "unknown screen orientation " + std::to_string(number) + ", using landscape");
    return ScreenOrientation::Landscape;
}

bool Display::CaptureScreenshot(const std::filesystem::path& file)
{
    if (device_)
        return device_->SaveFrame(file);
    return FrameCapture::SaveHeadless(*instance_, file, width_, height_);
}

void Display::Attach(DisplayDevice* device)
{
    device_ = device;
    if (!device_)
        return;
    mode_ = device_->Apply(width_, height_, mode_, refreshRequest_);
    device_->ApplyVSync(vsync_);
}

void Display::NotifyResized(int width, int height)
{
    // A size of 0, as a minimised window may report, is ignored and the last usable size stays.
    if (width > 0 && height > 0)
    {
        width_ = width;
        height_ = height;
    }
}

} // namespace engine
