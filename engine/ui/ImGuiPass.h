#pragma once
// The per-frame immediate-mode pass: after the late updates it opens a Dear ImGui frame, draws
// the frame-time label, lets each ImmediateGuiClient component draw (key capture rows), and keeps
// the result as screen-space draw commands for the renderer. It runs the same headless.
// Made on first use as a service of the game instance: instance.Service<ImGuiPass>().
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameInstance;

class ImGuiPass
{
public:
    explicit ImGuiPass(GameInstance& instance);
    ~ImGuiPass();
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    // ---- for clients, inside OnImmediateGui only ----
    void Label(std::string_view text);
    // One rebinding row: the action's label and its current key. While `capturing`, returns the
    // name of the first key released this frame on the engine keyboard. Enter is passed over,
    // because Enter is what opens the row; Escape is returned for the caller to cancel.
    std::optional<std::string> KeyCaptureRow(std::string_view label, std::string_view binding, bool capturing);

    // ---- results ----
    // This frame's commands (filled boxes and labels), drawn above every canvas.
    const DrawList& Commands() const { return commands_; }
    uint64_t FramesRun() const { return frames_; }
    const std::string& FrameTimeText() const { return frameTimeText_; }

    bool showFrameTime = true;
    Vec2 displaySize{1280.0f, 720.0f};
    int sortingLayer = 1000; // above the canvases

private:
    void RunFrame();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    GameInstance* instance_;
    uint64_t hook_ = 0;
    uint64_t frames_ = 0;
    bool open_ = false;
    DrawList commands_;
    std::vector<DrawCommand> labels_;
    std::string frameTimeText_;
};

} // namespace engine
