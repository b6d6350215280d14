/*
 * Runs one Dear ImGui frame from the AfterUpdate hook and turns its output into draw commands for
 * the engine's renderer. RunFrame opens the frame, lets the clients draw through Label and
 * KeyCaptureRow, renders, copies the flat triangles as polygons and then appends the collected
 * labels. The pass owns its ImGui context, makes it current just while it works, and puts back the
 * one that was current before. The open_ flag marks the span in which Label is accepted.
 */
#include "engine/ui/ImGuiPass.h"

#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/DeviceKeyboardSource.h"
#include "engine/ui/ImmediateGuiClient.h"
#include "engine/ui/KeyboardSource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <imgui.h>

namespace engine
{

namespace
{

constexpr float MIN_DELTA = 1e-4f; // the library refuses a zero frame time
constexpr float LABEL_MARGIN = 8.0f;
constexpr float LABEL_BACKGROUND_ALPHA = 0.35f;
constexpr float LABEL_FONT_SIZE = 13.0f;

bool SameKeyName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // The casts matter: tolower is undefined for a
                                                  // negative char, which bytes above 0x7F can be.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Reads red from the lowest byte and alpha from the highest, ImGui's default packing: 0xFF0000FF
// is opaque red.
Color FromImColor(ImU32 c)
{
    return Color::Rgba8(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                        static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 24) & 0xFF));
}

} // namespace

struct ImGuiPass::Impl
{
    ImGuiContext* context = nullptr;
};

ImGuiPass::ImGuiPass(GameInstance& instance) : impl_(std::make_unique<Impl>()), instance_(&instance)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    // CreateContext makes the new context current only if there was none, so it is set by hand
    // before GetIO is used.
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the game
    io.LogFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // builds the atlas, needed before a frame
    ImGui::SetCurrentContext(previous);
    hook_ = instance.AddFrameHook(FramePhase::AfterUpdate, [this] { RunFrame(); });
}

ImGuiPass::~ImGuiPass()
{
    // The hook holds a raw pointer to this pass, so it must go before anything is torn down. The
    // game instance must still be alive here.
    instance_->RemoveFrameHook(hook_);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(impl_->context);
    // If the pass's own context was the current one, that pointer now names a destroyed context
    // and must not be set again.
    if (previous != impl_->context)
        ImGui::SetCurrentContext(previous);
}

void ImGuiPass::Label(std::string_view text)
{
    if (!open_)
    {
        Log::Warning("imgui", "Label called outside the immediate-mode pass; ignored");
        return;
    }
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // A string_view need not end in a null character, so a copy is made for c_str(). Submitting
    // the text to ImGui advances its cursor and sizes the window, though its glyph triangles are
    // dropped later.
    const std::string copy(text);
    ImGui::TextUnformatted(copy.c_str());
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.space = DrawSpace::Screen;
    cmd.sortingLayer = sortingLayer;
    // The command list stays empty while clients draw, so each label gets 1,000,000, above the
    // triangles, which count up from 0.
    cmd.order = static_cast<int>(commands_.Size()) + 1'000'000; // after the boxes of this frame
    cmd.text = copy;
    cmd.fontSize = LABEL_FONT_SIZE;
    cmd.align = TextAlign::Left;
    // The cursor is the top left of the line, so half a line height is added to reach its middle:
    // y 8 with a height of 13 gives 14.5.
    cmd.center = {at.x, at.y + ImGui::GetTextLineHeight() * 0.5f};
    labels_.push_back(std::move(cmd));
}

std::optional<std::string> ImGuiPass::KeyCaptureRow(std::string_view label, std::string_view binding, bool capturing)
{
    Label(std::string(label) + ": " + (capturing ? std::string("press a key...") : std::string(binding)));
    if (!capturing)
        return std::nullopt;
    // A registered KeyboardSource takes precedence; the device keyboard is used when there is
    // none.
    const KeyboardSource* keyboard = instance_->FindService<KeyboardSource>();
    if (!keyboard)
        keyboard = &instance_->Service<DeviceKeyboardSource>();
    for (const std::string& key : keyboard->KeysReleasedThisFrame())
        if (!SameKeyName(key, "Enter"))
            return key;
    return std::nullopt;
}

void ImGuiPass::RunFrame()
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(1.0f, displaySize.x), std::max(1.0f, displaySize.y));
    // ImGui gets the clamped time, while the label text below shows the measured one: 0.0167 s
    // reads "16.70 ms".
    io.DeltaTime = std::max(MIN_DELTA, instance_->GetTime().unscaledDeltaTime);
    commands_.Clear();
    labels_.clear();

    ImGui::NewFrame();
    open_ = true;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f ms",
                  static_cast<double>(instance_->GetTime().unscaledDeltaTime) * 1000.0);
    // Kept up to date even when the label is hidden, so FrameTimeText() does not depend on
    // showFrameTime.
    frameTimeText_ = buffer;
    if (showFrameTime)
    {
        ImGui::SetNextWindowPos(ImVec2(LABEL_MARGIN, LABEL_MARGIN));
        ImGui::SetNextWindowBgAlpha(LABEL_BACKGROUND_ALPHA);
        ImGui::Begin("##frametime", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
        Label(frameTimeText_);
        // ImGui wants an End for each Begin, whatever Begin returned.
        ImGui::End();
    }
    Scene& scene = instance_->GetScene();
    for (ImmediateGuiClient* client : scene.FindObjectsOfType<ImmediateGuiClient>())
        if (auto* component = dynamic_cast<Component*>(client))
            scene.Invoke(*component, "OnImmediateGui", [&] { client->OnImmediateGui(*this); });
    // Closed before Render, so a late Label call gets the warning instead of reaching ImGui
    // between frames.
    open_ = false;
    ImGui::Render();

    // Untextured triangles (window backgrounds, frames) become filled polygons; the glyphs are
    // drawn from the labels instead, with the renderer's own font.
    const ImDrawData* data = ImGui::GetDrawData();
    // ImGui gives solid shapes the texture position of one white pixel. A triangle with all three
    // corners exactly there is flat; glyph triangles sample elsewhere and are skipped.
    const ImVec2 white = io.Fonts->TexUvWhitePixel;
    int order = 0;
    for (int l = 0; data && l < data->CmdListsCount; ++l)
    {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer)
        {
            if (cmd.UserCallback)
                continue;
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3)
            {
                const ImDrawVert* v[3];
                bool flat = true;
                for (int k = 0; k < 3; ++k)
                {
                    // Indices count from the command's own vertex offset, so both offsets are
                    // needed to find the vertex in the list's shared buffers.
                    v[k] = &list->VtxBuffer[static_cast<int>(cmd.VtxOffset +
                                                             list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i) + k])];
                    flat = flat && v[k]->uv.x == white.x && v[k]->uv.y == white.y;
                }
                if (!flat)
                    continue;
                DrawCommand out;
                out.kind = DrawKind::Polygon;
                out.space = DrawSpace::Screen;
                out.sortingLayer = sortingLayer;
                out.order = order++;
                // A polygon has one colour, so the first corner's stands for the whole triangle.
                out.color = FromImColor(v[0]->col);
                out.points = {{v[0]->pos.x, v[0]->pos.y}, {v[1]->pos.x, v[1]->pos.y}, {v[2]->pos.x, v[2]->pos.y}};
                commands_.Add(std::move(out));
            }
        }
    }
    for (DrawCommand& label : labels_)
        commands_.Add(std::move(label));
    // The entries were moved from and hold nothing useful now.
    labels_.clear();
    ++frames_;
    ImGui::SetCurrentContext(previous);
}

} // namespace engine
