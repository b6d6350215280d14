/*
 * Lets the player try a window mode, screen size and refresh rate before keeping them. Moving a
 * slider changes pending members and labels; ValuesChanged then puts the pending mode on the
 * display and starts a countdown. ConfirmChanges saves it, while CancelChanges, called by the
 * player or by OnUpdate when time runs out, goes back to the stored settings. That return works
 * because nothing is saved before the confirmation. The defaults have their own confirmation,
 * without a countdown.
 */
#include "menu/VideoOptions.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"

#include <array>
#include <cmath>

namespace game
{

namespace
{

using engine::GameObject;

// A rate's place here is its slider position, and -1 at position 0 is the unlimited choice. The
// rates must stay in rising order, because RefreshSliderMax cuts the slider off at the display's
// own rate.
constexpr std::array<int, 6> REFRESH = {-1, 30, 60, 120, 144, 240};
// Indexed by the stored NPC scale and by the slider position alike, so the order matters.
constexpr const char* NPC_KEYS[] = {"Menu.LowDensity", "Menu.MediumDensity", "Menu.HighDensity"};

// Null when the root, the object or its slider is missing. The code that uses these sliders tests
// for that, so a page may lack a row.
engine::Slider* SliderAt(GameObject* root, const char* path)
{
    GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<engine::Slider>() : nullptr;
}

// Tells a slider resting on a step from one between steps. 0.99995 passes and is then rounded to
// 1, while 0.5 is ignored by the handlers.
bool Whole(float v)
{
    return std::fabs(v - std::round(v)) < 1e-4f;
}

} // namespace

// Keeps one mode per size, the first met, if its shape lies between MIN_RATIO and MAX_RATIO, both
// included. A height of 0 or less is dropped before it can be a divisor. The order of the input is
// preserved, and ConfirmDefault relies on the last entry.
std::vector<engine::DisplayMode> VideoOptions::FilterResolutions(const std::vector<engine::DisplayMode>& modes)
{
    std::vector<engine::DisplayMode> kept;
    for (const engine::DisplayMode& m : modes)
    {
        if (m.height <= 0)
            continue;
        bool seen = false;
        for (const engine::DisplayMode& k : kept)
            seen = seen || (k.width == m.width && k.height == m.height);
        if (seen)
            continue;
        const double ratio = static_cast<double>(static_cast<float>(m.width) / static_cast<float>(m.height));
        if (ratio >= MIN_RATIO && ratio <= MAX_RATIO)
            kept.push_back(m);
    }
    return kept;
}

// The search skips position 0, which is also the answer for a rate not in the table: 144 gives 4,
// while -1 and 75 both give 0.
int VideoOptions::RefreshPosition(int rate)
{
    for (std::size_t i = 1; i < REFRESH.size(); ++i)
        if (REFRESH[i] == rate)
            return static_cast<int>(i);
    return 0;
}

int VideoOptions::RefreshOfPosition(int position)
{
    return position >= 0 && position < static_cast<int>(REFRESH.size()) ? REFRESH[static_cast<std::size_t>(position)]
                                                                        : 0;
}

// The last slider position to offer: 144 gives 4, which puts 240 out of reach. A rate missing from
// the table, such as 75, gives no value, and GetVideoValues then leaves the slider's maximum as it
// was.
std::optional<int> VideoOptions::RefreshSliderMax(int displayRate)
{
    const int position = RefreshPosition(displayRate);
    if (position == 0)
        return std::nullopt;
    return position;
}

std::string VideoOptions::Tr(const char* key) const
{
    return Instance().Service<engine::Localisation>().Text(key);
}

void VideoOptions::OnCreate()
{
    menu = GetComponent<MenuManager>();
    GameObject* video = GetObject().FindChild("OptionsPanel/VideoMenu");
    page = video;
    screenTab = video ? video->FindChild("ScreenMenu") : nullptr;
    graphicsTab = video ? video->FindChild("GraphicsMenu") : nullptr;
    confirmPanel = video ? video->FindChild("ConfirmChanges") : nullptr;
    screenModeSlider = SliderAt(video, "ScreenMenu/WindowMode/ScreenModeSlider");
    resolutionSlider = SliderAt(video, "ScreenMenu/Resolution/ResolutionSlider");
    refreshSlider = SliderAt(video, "ScreenMenu/Refresh/RefreshSlider");
    npcSlider = SliderAt(video, "GraphicsMenu/NPCMode/NPCSlider");
    bloomSlider = SliderAt(video, "GraphicsMenu/Bloom/BloomSlider");
    if (GameObject* panel = confirmPanel.Get())
        panel->SetActive(false);
}

// Counts down in unscaled time, so a changed game speed doesn't stretch the delay. CancelChanges
// clears confirming_ through ShowConfirm, so the return happens once.
void VideoOptions::OnUpdate(float /*dt*/)
{
    if (!confirming_)
        return;
    revertLeft_ -= Instance().GetTime().unscaledDeltaTime;
    if (revertLeft_ <= 0.0f)
        CancelChanges();
}

void VideoOptions::SetLabel(const engine::Slider* slider, const std::string& text)
{
    if (!slider)
        return;
    if (GameObject* o = slider->GetObject().FindChild("ValueText"))
        if (auto* t = o->GetComponent<engine::Text>())
            t->text = text;
}

void VideoOptions::ScreenSettingsPanel()
{
    if (GameObject* o = screenTab.Get())
        o->SetActive(true);
    if (GameObject* o = graphicsTab.Get())
        o->SetActive(false);
    GetVideoValues();
}

void VideoOptions::GraphicsSettingsPanel()
{
    if (GameObject* o = screenTab.Get())
        o->SetActive(false);
    if (GameObject* o = graphicsTab.Get())
        o->SetActive(true);
    GetGrahicsValues();
}

// Reloads the pending values and the screen sliders from the save, so choices not yet confirmed
// are lost whenever this runs, including on opening the screen tab.
void VideoOptions::GetVideoValues()
{
    const SaveData& stored = SaveDataManager::Of(Instance()).LoadDatas();
    const engine::Display& display = Instance().Service<engine::Display>();
    // The pending copies start from what is stored, bloom included: confirming a resolution must
    // not turn the bloom off.
    bloomState = stored.data_Bloom;
    // A stored number other than 1 or 3 has no slider position, so the mode and its slider stay as
    // they are.
    if (stored.data_Fullscreen == 1 || stored.data_Fullscreen == 3)
    {
        fullscreenMode = static_cast<engine::FullScreenMode>(stored.data_Fullscreen);
        if (engine::Slider* s = screenModeSlider.Get())
        {
            s->SetValueWithoutNotify(stored.data_Fullscreen == 1 ? 0.0f : 1.0f);
            SetLabel(s, Tr(stored.data_Fullscreen == 1 ? "Menu.ResoFull" : "Menu.ResoWin"));
        }
    }
    screenWidth = stored.data_ScreenWidth > 0 ? stored.data_ScreenWidth : display.Width();
    screenHeight = stored.data_ScreenHeight > 0 ? stored.data_ScreenHeight : display.Height();
    // The list grows over repeated calls instead of being rebuilt, so a size keeps its slider
    // position; the search stops a size from entering twice.
    for (const engine::DisplayMode& m : FilterResolutions(display.SupportedModes()))
    {
        bool seen = false;
        for (const engine::DisplayMode& k : uniqueResolutions)
            seen = seen || (k.width == m.width && k.height == m.height);
        if (!seen)
            uniqueResolutions.push_back(m);
    }
    if (engine::Slider* s = resolutionSlider.Get())
    {
        // A screen without any wide mode has nothing to offer: the choice is locked, not broken.
        s->SetInteractable(!uniqueResolutions.empty());
        // Positions start at 0, so 5 sizes give a maximum of 4. An empty list counts as 1, because
        // 0 - 1 would wrap round to a huge number in size_t.
        s->SetMaxValue(static_cast<float>(std::max<std::size_t>(uniqueResolutions.size(), 1) - 1));
        for (std::size_t i = 0; i < uniqueResolutions.size(); ++i)
            if (uniqueResolutions[i].width == screenWidth && uniqueResolutions[i].height == screenHeight)
                s->SetValueWithoutNotify(static_cast<float>(i));
        SetLabel(s, std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
    }
    refreshValue = stored.data_Refresh;
    if (engine::Slider* s = refreshSlider.Get())
    {
        if (auto max = RefreshSliderMax(display.RefreshRate()))
            s->SetMaxValue(static_cast<float>(*max));
        const int position = RefreshPosition(stored.data_Refresh);
        s->SetValueWithoutNotify(static_cast<float>(position));
        SetLabel(s, position == 0 ? Tr("Menu.UnlimitedFPS") : std::to_string(stored.data_Refresh));
    }
}

void VideoOptions::GetGrahicsValues()
{
    const SaveData& stored = SaveDataManager::Of(Instance()).LoadDatas();
    if (engine::Slider* s = npcSlider.Get())
    {
        s->SetValueWithoutNotify(static_cast<float>(stored.data_NPCScale));
        if (stored.data_NPCScale >= 0 && stored.data_NPCScale <= 2)
            SetLabel(s, Tr(NPC_KEYS[stored.data_NPCScale]));
    }
    if (engine::Slider* s = bloomSlider.Get())
    {
        s->SetValueWithoutNotify(stored.data_Bloom ? 1.0f : 0.0f);
        SetLabel(s, Tr(stored.data_Bloom ? "Menu.BloomOn" : "Menu.BloomOff"));
    }
}

// Like the other handlers, changes just the pending value and the label; the display waits for
// ValuesChanged.
void VideoOptions::ChangeScreenMode()
{
    engine::Slider* s = screenModeSlider.Get();
    if (!s || !Whole(s->Value()))
        return;
    const int position = static_cast<int>(std::round(s->Value()));
    if (position != 0 && position != 1)
        return;
    fullscreenMode = position == 0 ? engine::FullScreenMode::FullScreenWindow : engine::FullScreenMode::Windowed;
    SetLabel(s, Tr(position == 0 ? "Menu.ResoFull" : "Menu.ResoWin"));
}

void VideoOptions::ChangeScreenResolution()
{
    engine::Slider* s = resolutionSlider.Get();
    if (!s || uniqueResolutions.empty())
        return;
    // The cast drops the fraction and the clamp keeps the index inside the list: with 5 sizes, 2.9
    // gives 2 and 7 gives 4.
    const auto index = static_cast<std::size_t>(
        std::clamp(static_cast<int>(s->Value()), 0, static_cast<int>(uniqueResolutions.size()) - 1));
    screenWidth = uniqueResolutions[index].width;
    screenHeight = uniqueResolutions[index].height;
    SetLabel(s, std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
}

void VideoOptions::ChangeRefresh()
{
    engine::Slider* s = refreshSlider.Get();
    if (!s || !Whole(s->Value()))
        return;
    const int position = static_cast<int>(std::round(s->Value()));
    if (position < 0 || position >= static_cast<int>(REFRESH.size()))
        return;
    // Position 0 stores -1 for unlimited. The calls that set the display turn it into 0 with
    // std::max, while the save keeps the -1.
    refreshValue = RefreshOfPosition(position);
    SetLabel(s, position == 0 ? Tr("Menu.UnlimitedFPS") : std::to_string(refreshValue));
}

// Updates the label alone. ConfirmChanges reads the scale from the slider itself, so there is no
// pending member.
void VideoOptions::ChangeNPCScale()
{
    engine::Slider* s = npcSlider.Get();
    if (!s || !Whole(s->Value()))
        return;
    const int position = static_cast<int>(std::round(s->Value()));
    if (position >= 0 && position <= 2)
        SetLabel(s, Tr(NPC_KEYS[position]));
}

void VideoOptions::ChangeBloom()
{
    engine::Slider* s = bloomSlider.Get();
    if (!s || !Whole(s->Value()))
        return;
    bloomState = std::round(s->Value()) >= 1.0f;
    SetLabel(s, Tr(bloomState ? "Menu.BloomOn" : "Menu.BloomOff"));
}

// Opens or closes the confirmation and locks both tabs while it is open. variant names the child
// to show and may be null when closing, so it is tested before the comparison, which needs a real
// string. "Changes" starts the countdown, "Default" doesn't, and closing ends it.
void VideoOptions::ShowConfirm(bool shown, const char* variant)
{
    GameObject* panel = confirmPanel.Get();
    if (panel)
    {
        panel->SetActive(shown);
        for (const char* v : {"Changes", "Default"})
            if (GameObject* o = panel->FindChild(v))
                o->SetActive(shown && variant && std::string_view(v) == variant);
    }
    GameGenericMethods::SwitchSelectableInteractibility(screenTab.Get(), !shown);
    GameGenericMethods::SwitchSelectableInteractibility(graphicsTab.Get(), !shown);
    confirming_ = shown && variant && std::string_view(variant) == "Changes";
    revertLeft_ = confirming_ ? REVERT_SECONDS : 0.0f;
}

// Puts the saved mode back on the display. Without a saved size the display is left as it is.
void VideoOptions::RestoreStored()
{
    const SaveData& stored = SaveDataManager::Of(Instance()).LoadDatas();
    engine::Display& display = Instance().Service<engine::Display>();
    if (stored.data_ScreenWidth > 0 && stored.data_ScreenHeight > 0)
        (void)display.SetResolution(stored.data_ScreenWidth, stored.data_ScreenHeight,
                                    engine::Display::FullScreenModeFromNumber(stored.data_Fullscreen),
                                    std::max(0, stored.data_Refresh));
}

// Applies the pending mode for a trial without saving it, so the stored settings remain the ones
// to return to. The countdown starts before the mode changes, which lets an unreadable screen
// revert unaided.
void VideoOptions::ValuesChanged()
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    ShowConfirm(true, "Changes");
    if (GameObject* panel = confirmPanel.Get())
    {
        if (MenuManager* m = menu.Get())
            m->currentActivePanel = panel->FindChild("Changes");
        GameGenericMethods::SelectGameObject(panel->FindChild("Changes/ChangeYesButton"));
        if (GameObject* o = panel->FindChild("ChangesText"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = Tr("Menu.ScreenChanged");
    }
    (void)Instance().Service<engine::Display>().SetResolution(screenWidth, screenHeight, fullscreenMode,
                                                              std::max(0, refreshValue));
}

// Closing the panel first stops the countdown. The save must come before RestoreStored, which
// applies whatever is stored and would otherwise bring the old mode back.
void VideoOptions::ConfirmChanges()
{
    ShowConfirm(false, nullptr);
    // Without a slider the scale falls back to 1, the middle density.
    const int npc = npcSlider ? static_cast<int>(npcSlider.Get()->Value()) : 1;
    (void)SaveDataManager::Of(Instance())
        .SaveVideoData(fullscreenMode, screenWidth, screenHeight, refreshValue, npc, bloomState);
    RestoreStored();
    if (MenuManager* m = menu.Get())
        m->currentActivePanel = page;
    GameGenericMethods::SelectGameObject(page ? page.Get()->FindChild("Validate") : nullptr);
}

// Restores the display first, then the pending values and sliders, so the page matches the screen
// again.
void VideoOptions::CancelChanges()
{
    ShowConfirm(false, nullptr);
    RestoreStored();
    GetVideoValues();
    if (MenuManager* m = menu.Get())
        m->currentActivePanel = page;
    GameGenericMethods::SelectGameObject(page ? page.Get()->FindChild("Validate") : nullptr);
}

void VideoOptions::ToDefault()
{
    ShowConfirm(true, "Default");
    if (GameObject* panel = confirmPanel.Get())
    {
        if (MenuManager* m = menu.Get())
            m->currentActivePanel = panel->FindChild("Default");
        GameGenericMethods::SelectGameObject(panel->FindChild("Default/DefaultYesButton"));
        if (GameObject* o = panel->FindChild("ChangesText"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = Tr("Menu.ScreenDefault");
    }
}

// Applies and saves the last size in the list, full screen, at the display's present rate, with
// NPC scale 1 and the bloom left as it is. Which size that is depends on the order the modes were
// reported in. The sliders are reloaded after the save so that they show the new values.
void VideoOptions::ConfirmDefault()
{
    ShowConfirm(false, nullptr);
    if (uniqueResolutions.empty())
        return; // nothing wide to fall back to: the stored mode stays
    engine::Display& display = Instance().Service<engine::Display>();
    const engine::DisplayMode best = uniqueResolutions.back();
    const int rate = display.RefreshRate();
    (void)display.SetResolution(best.width, best.height, engine::FullScreenMode::FullScreenWindow, rate);
    (void)SaveDataManager::Of(Instance())
        .SaveVideoData(engine::FullScreenMode::FullScreenWindow, best.width, best.height, rate, 1, bloomState);
    GetVideoValues();
    GetGrahicsValues();
    if (MenuManager* m = menu.Get())
        m->currentActivePanel = page;
}

// ToDefault has changed no setting by this point, so this closes the question and applies the
// stored mode again.
void VideoOptions::CancelDefault()
{
    ShowConfirm(false, nullptr);
    RestoreStored();
    GetGrahicsValues();
    if (MenuManager* m = menu.Get())
        m->currentActivePanel = page;
}

} // namespace game
