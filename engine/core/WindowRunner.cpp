/*
 * Opens an SDL window, connects it to the instance's Display service and drives the game until it
 * quits or reaches its frame limit. Each turn of the loop in Run handles events, reports the drawn
 * size, runs as many fixed steps as real time has earned, and then draws at most once.
 * SdlDisplayDevice carries out Display's requests on the window, and Impl owns the SDL objects
 * both work with. The device must be detached from Display before Impl is destroyed, since Display
 * is given a raw pointer to it.
 */
#include "engine/core/WindowRunner.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Display.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace engine
{
namespace
{

// After a stall (window dragged, debugger) the game catches up a few steps, then drops the rest
// rather than spiralling.
constexpr int MAX_STEPS_PER_LOOP = 5;
// Sleep for a turn that draws nothing, so waiting for the next step does not keep a core busy.
constexpr Uint32 IDLE_WAIT_MS = 1;

// Size in pixels of what the renderer draws to; on a high-DPI display it can be larger than the
// window's own size.
struct OutputSize
{
    int width = 0;
    int height = 0;
};

OutputSize SizeOf(SDL_Renderer* renderer)
{
    OutputSize s;
    SDL_GetRendererOutputSize(renderer, &s.width, &s.height);
    return s;
}

// Display's way to the real window. It owns none of its pointers: Impl holds the window, renderer
// and backend and destroys this object before them.
class SdlDisplayDevice final : public DisplayDevice
{
public:
    SdlDisplayDevice(GameInstance& instance, SDL_Window* window, SDL_Renderer* renderer, SdlRenderBackend& backend)
        : instance_(&instance), window_(window), renderer_(renderer), backend_(&backend)
    {
    }

    std::vector<DisplayMode> Modes() const override
    {
        std::vector<DisplayMode> out;
        // SDL gives a negative index on failure; the first display is used then. A negative mode
        // count likewise skips the loop and leaves the list empty.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0)
                out.push_back({m.w, m.h, m.refresh_rate});
        }
        return out;
    }

    DisplayMode DesktopMode() const override
    {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &m) != 0)
            return {};
        return {m.w, m.h, m.refresh_rate};
    }

    // Returns the mode it went for, which is Windowed instead of ExclusiveFullScreen when the
    // display has no mode of the asked size.
    FullScreenMode Apply(int width, int height, FullScreenMode mode, int refreshRate) override
    {
        // Without a mode of that size the screen would switch to a near one: the game, laid out
        // for the asked size, would be stretched, or (where the switch is only pretended) drawn
        // larger than the window shows.
        if (mode == FullScreenMode::ExclusiveFullScreen && !Display::HasModeOfSize(Modes(), width, height))
        {
            Log::Warning("display", "no screen mode of " + std::to_string(width) + "x" + std::to_string(height) +
                                        " for exclusive full screen; staying in a window");
            mode = FullScreenMode::Windowed;
        }
        switch (mode)
        {
        case FullScreenMode::ExclusiveFullScreen:
        {
            SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, refreshRate, nullptr};
            SDL_DisplayMode closest;
            // SDL takes the exclusive resolution from the window's display mode, so that is set
            // before the switch to full screen.
            if (SDL_GetClosestDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &want, &closest))
                SDL_SetWindowDisplayMode(window_, &closest);
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
                Log::Warning("display", std::string("exclusive full screen refused: ") + SDL_GetError());
            break;
        }
        case FullScreenMode::FullScreenWindow:
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                Log::Warning("display", std::string("full-screen window refused: ") + SDL_GetError());
            break;
        case FullScreenMode::MaximizedWindow:
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, width, height);
            SDL_MaximizeWindow(window_);
            break;
        case FullScreenMode::Windowed:
            // Full screen and any maximized state are left first, so that the size set last
            // applies to an ordinary window.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_RestoreWindow(window_);
            SDL_SetWindowSize(window_, width, height);
            break;
        }
        return mode;
    }

    void ApplyVSync(bool on) override
    {
        if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
            Log::Warning("display", std::string("vsync not changed: ") + SDL_GetError());
    }

    bool SaveFrame(const std::filesystem::path& file) override
    {
        // The back buffer is undefined after a present, so the current state is drawn again and
        // read back before anything is shown.
        const OutputSize size = SizeOf(renderer_);
        instance_->Service<RenderSystem>().RenderFrame(
            *backend_, {static_cast<float>(size.width), static_cast<float>(size.height)});
        FrameImage image;
        image.width = size.width;
        image.height = size.height;
        // Negative sizes count as 0, since a cast to size_t would make them huge. The empty buffer
        // is then caught below before SDL is asked to read into it.
        image.pixels.resize(static_cast<std::size_t>(std::max(0, size.width)) * std::max(0, size.height));
        // The row length is given in bytes, four per pixel: a width of 1280 makes 5120.
        if (image.pixels.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888,
                                                         image.pixels.data(), size.width * 4) != 0)
        {
            Log::Error("render", std::string("cannot read the window back: ") + SDL_GetError());
            return false;
        }
        return FrameCapture::SavePng(image, file);
    }

private:
    GameInstance* instance_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlRenderBackend* backend_;
};

} // namespace

// Owns all that Run opens. Teardown goes in reverse order of creation, because the device refers
// to the backend and renderer, the backend to the renderer, and the renderer to the window. The
// null checks and videoStarted let it clean up after a Run that stopped halfway.
struct WindowRunner::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    std::unique_ptr<SdlDisplayDevice> device;
    bool videoStarted = false;

    ~Impl()
    {
        device.reset();
        backend.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

WindowRunner::WindowRunner(GameInstance& instance, WindowRunnerDef def) : instance_(&instance), def_(std::move(def)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header merely
// declares that type.
WindowRunner::~WindowRunner() = default;

int WindowRunner::Run()
{
    impl_ = std::make_unique<Impl>();
    Impl& w = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error("window", std::string("no video: ") + SDL_GetError());
        return 1;
    }
    w.videoStarted = true;
    Display& display = instance_->Service<Display>();
    // A width or height of 0 or less keeps the size Display already has. This comes before the
    // window is created, which opens at Display's size.
    if (def_.width > 0 && def_.height > 0)
        (void)display.SetResolution(def_.width, def_.height, display.GetFullScreenMode());

    // Asks for linear filtering of scaled textures. SDL reads the hint when a texture is created,
    // so it is set before there is a renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    w.window = SDL_CreateWindow(def_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display.Width(),
                                display.Height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window)
    {
        Log::Error("window", std::string("cannot open the window: ") + SDL_GetError());
        return 1;
    }
    // Hardware rendering is tried first; the software renderer lets the game run where there is
    // none.
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    if (!w.renderer)
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer)
    {
        Log::Error("window", std::string("no renderer: ") + SDL_GetError());
        return 1;
    }
    w.backend = std::make_unique<SdlRenderBackend>(w.renderer);
    w.device = std::make_unique<SdlDisplayDevice>(*instance_, w.window, w.renderer, *w.backend);
    display.Attach(w.device.get());

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    // Captures by value because the instance receives a copy of this clock and may hold it after
    // Run's locals are gone.
    auto seconds = [frequency, start] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency; };
    instance_->SetRealClock(seconds);

    int result = 0;
    int steps = 0;
    double previous = seconds();
    double accumulator = FIXED_STEP; // the first frame runs at once
    // Negative means nothing has been drawn yet, so the frame-rate target cannot hold back the
    // first frame.
    double lastDrawn = -1.0;
    bool done = false;
    while (!done)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            detail::DispatchSdlEvent(*instance_, &event);
            if (event.type == SDL_QUIT)
                instance_->Quit();
            else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                display.NotifyResized(event.window.data1, event.window.data2);
        }

        // Canvases and the camera are laid out for the size the frame is really drawn at, whatever
        // the window manager did to the window (with or without telling).
        const OutputSize drawn = SizeOf(w.renderer);
        display.NotifyResized(drawn.width, drawn.height);

        const double now = seconds();
        // Time left over from the last turn is carried on, so steps average 60 a second at any
        // loop speed. The cap is five steps, about 0.083 s: after a stall of 2 s five steps run
        // and the rest is dropped.
        accumulator = std::min(accumulator + (now - previous), MAX_STEPS_PER_LOOP * static_cast<double>(FIXED_STEP));
        previous = now;
        int stepped = 0;
        // A quit requested during a step ends the catching up at once.
        while (accumulator >= FIXED_STEP && !instance_->QuitRequested())
        {
            instance_->Step(FIXED_STEP);
            accumulator -= FIXED_STEP;
            ++stepped;
            // steps is counted just when a frame limit is set. The break stops exactly at the
            // limit, even with time for more steps in hand.
            if (def_.frames > 0 && ++steps >= def_.frames)
                break;
        }
        const bool lastFrame = instance_->QuitRequested() || (def_.frames > 0 && steps >= def_.frames);

        // Nothing new to show without a step; below 60 the frame-rate target thins the drawing.
        const int target = display.TargetFrameRate();
        // Pacing applies with vsync off. With a target of 30 a drawing is held back until 1/30 s
        // has passed since the last one, so about every second step is shown.
        const bool paced = !display.VSync() && target > 0 && lastDrawn >= 0.0 && now - lastDrawn < 1.0 / target;
        // The last frame ignores pacing, or the screenshot could be skipped.
        if (stepped > 0 && (!paced || lastFrame))
        {
            lastDrawn = now;
            const OutputSize size = SizeOf(w.renderer);
            const Vec2 viewport{static_cast<float>(size.width), static_cast<float>(size.height)};
            // SaveFrame renders the scene itself, so this branch needs no RenderFrame of its own;
            // the present below then shows the same picture.
            if (lastFrame && def_.frames > 0 && !def_.screenshot.empty())
            {
                if (!w.device->SaveFrame(def_.screenshot))
                    result = 1;
                else
                    Log::Info("window", "frame " + std::to_string(steps) + " saved to " + def_.screenshot.string());
            }
            else
                instance_->Service<RenderSystem>().RenderFrame(*w.backend, viewport);
            SDL_RenderPresent(w.renderer);
        }
        else if (!lastFrame)
            SDL_Delay(IDLE_WAIT_MS);
        done = lastFrame;
    }
    // Display must let go of the device before the next line destroys it.
    display.Attach(nullptr);
    impl_.reset();
    return result;
}

} // namespace engine
