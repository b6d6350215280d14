#pragma once
// The video page of the options: window mode, resolution and refresh on the screen tab, crowd
// density and bloom on the graphics tab. A change shows at once and asks to be kept; without an
// answer it reverts by itself, so a mode the screen cannot show never strands the player.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Display.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game
{
class MenuManager;

class VideoOptions final : public engine::Component
{
public:
    static constexpr float REVERT_SECONDS = 10.0f; // real seconds a change waits for its answer
    static constexpr double MIN_RATIO = 1.7;
    static constexpr double MAX_RATIO = 1.8;

    void OnCreate() override;
    void OnUpdate(float dt) override; // counts the unanswered change down (real seconds)

    // The display's resolutions of a wide shape, each size once, in the display's order.
    static std::vector<engine::DisplayMode> FilterResolutions(const std::vector<engine::DisplayMode>& modes);
    // Slider positions of the refresh choices: 0 unlimited, then 30, 60, 120, 144, 240.
    static int RefreshPosition(int rate);
    static int RefreshOfPosition(int position); // -1 unlimited; 0 for a position outside the table
    static std::optional<int> RefreshSliderMax(int displayRate);

    void ScreenSettingsPanel();
    void GraphicsSettingsPanel();
    void GetVideoValues();
    void GetGrahicsValues();
    void ChangeScreenMode();
    void ChangeScreenResolution();
    void ChangeRefresh();
    void ChangeNPCScale();
    void ChangeBloom();
    void ValuesChanged();
    void ConfirmChanges();
    void CancelChanges();
    void ToDefault();
    void ConfirmDefault();
    void CancelDefault();

    bool IsConfirming() const { return confirming_; }
    float SecondsLeft() const { return revertLeft_; }

    engine::FullScreenMode fullscreenMode = engine::FullScreenMode::FullScreenWindow;
    int screenWidth = 0;
    int screenHeight = 0;
    int refreshValue = -1;
    bool bloomState = false;
    std::vector<engine::DisplayMode> uniqueResolutions;

    engine::Handle<MenuManager> menu;
    engine::Handle<engine::GameObject> page;
    engine::Handle<engine::GameObject> screenTab;
    engine::Handle<engine::GameObject> graphicsTab;
    engine::Handle<engine::GameObject> confirmPanel;
    engine::Handle<engine::Slider> screenModeSlider;
    engine::Handle<engine::Slider> resolutionSlider;
    engine::Handle<engine::Slider> refreshSlider;
    engine::Handle<engine::Slider> npcSlider;
    engine::Handle<engine::Slider> bloomSlider;

private:
    void SetLabel(const engine::Slider* slider, const std::string& text);
    void ShowConfirm(bool shown, const char* variant);
    void RestoreStored();
    std::string Tr(const char* key) const;
    bool confirming_ = false;
    float revertLeft_ = 0.0f;
};

} // namespace game
