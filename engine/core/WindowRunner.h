#pragma once
// Runs a game instance in an SDL window for players: the game steps at a fixed 60 Hz whatever the
// display does, and each shown frame draws the scene through the main camera.
#include <filesystem>
#include <memory>
#include <string>

namespace engine
{

class GameInstance;

struct WindowRunnerDef
{
    std::string title = "Varnholt";
    int width = 1280;
    int height = 720;
    int frames = 0;                   // stop after this many game steps; 0 runs until quit
    std::filesystem::path screenshot; // with frames: the last frame is saved here as PNG
};

class WindowRunner
{
public:
    explicit WindowRunner(GameInstance& instance, WindowRunnerDef def = {});
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and runs until the window is closed, the game quits or the frame count is
    // reached. Returns 0, or 1 when the window could not open or the screenshot failed (logged).
    int Run();

private:
    struct Impl;
    GameInstance* instance_;
    WindowRunnerDef def_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
