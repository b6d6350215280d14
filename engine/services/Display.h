#pragma once
// The screen the game shows on: modes, full-screen mode, vsync, frame-rate target, orientation.
// A service of the game instance. Headless it only keeps the values, so settings code runs the
// same in tests; the window runner attaches a device that applies them to the real window.
#include <filesystem>
#include <vector>

namespace engine
{

class GameInstance;

// Numbered as the settings store them.
enum class FullScreenMode
{
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1, // borderless, the desktop's size
    MaximizedWindow = 2,
    Windowed = 3
};

// Numbered as the settings store them (1 portrait, 3 landscape).
enum class ScreenOrientation
{
    Portrait = 1,
    Landscape = 3
};

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int refreshRate = 0; // Hz; 0 when the display does not say
    bool operator==(const DisplayMode&) const = default;
};

// What a window offers the display service. Implemented inside engine/ by the window runner.
class DisplayDevice
{
public:
    virtual ~DisplayDevice() = default;
    virtual std::vector<DisplayMode> Modes() const = 0;
    virtual DisplayMode DesktopMode() const = 0;
    // Returns the mode the window is really in (it may refuse one it cannot show as asked).
    virtual FullScreenMode Apply(int width, int height, FullScreenMode mode, int refreshRate) = 0;
    virtual void ApplyVSync(bool on) = 0;
    // Writes the frame last drawn in the window as PNG; false (logged) on failure.
    virtual bool SaveFrame(const std::filesystem::path& file) = 0;
};

class Display
{
public:
    explicit Display(GameInstance& instance) : instance_(&instance) {}

    // Ascending by width, height, then refresh rate, without repeats.
    std::vector<DisplayMode> SupportedModes() const;
    // The desktop's own mode.
    DisplayMode CurrentMode() const;
    int RefreshRate() const { return CurrentMode().refreshRate; }

    // Size of the game's window (or of the headless frame), in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // False (a warning logged, nothing changed) for a size that is not positive or too large.
    // refreshRate 0 keeps the desktop's rate; it only matters in exclusive full screen.
    [[nodiscard]] bool SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);

    // The mode the window is in: an exclusive full screen the screen has no mode of that size for
    // stays a window (a near mode would stretch the game or show only part of it).
    FullScreenMode GetFullScreenMode() const { return mode_; }
    void SetFullScreenMode(FullScreenMode mode);
    // Mode by its stored number; an unknown number gives Windowed, with a warning.
    static FullScreenMode FullScreenModeFromNumber(int number);
    // True when one of the modes has exactly this size.
    static bool HasModeOfSize(const std::vector<DisplayMode>& modes, int width, int height);

    bool VSync() const { return vsync_; }
    void SetVSync(bool on);
    // Frames drawn per second when vsync is off; -1 draws as fast as the window allows. The game
    // itself always steps at 60 Hz. Other values below 1 are taken as -1.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // On a desktop, switching between portrait and landscape swaps the window's width and height
    // when its aspect does not match the new orientation.
    ScreenOrientation Orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation orientation);
    // A number other than 1 or 3 gives Landscape, with a warning.
    static ScreenOrientation OrientationFromNumber(int number);

    bool IsMobile() const { return mobile_; }
    void SetMobile(bool mobile) { mobile_ = mobile; }

    // Writes the current frame as PNG: read back from the window when one is open, otherwise drawn
    // through the software renderer at Width() x Height(). False, with an error logged, on failure.
    [[nodiscard]] bool CaptureScreenshot(const std::filesystem::path& file);

    // ---- used by the window runner ----
    // The device is not owned; pass null before it dies. Attaching applies the current values.
    void Attach(DisplayDevice* device);
    DisplayDevice* Device() const { return device_; }
    // The window's drawable size, from a resize or from what the last frame was drawn at.
    void NotifyResized(int width, int height);

private:
    GameInstance* instance_;
    DisplayDevice* device_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    FullScreenMode mode_ = FullScreenMode::Windowed;
    int refreshRequest_ = 0;
    bool vsync_ = true;
    int targetFrameRate_ = -1;
    ScreenOrientation orientation_ = ScreenOrientation::Landscape;
    bool mobile_ = false;
};

} // namespace engine
