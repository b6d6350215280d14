#pragma once
// The main menu's hub on the "Canvas" object of the "MainMenu" scene: opening (profile download,
// guest locks, language, version), the moves between the main, game-mode, options, lair and shop
// panels, mode launching behind the loading bar, the pad and keyboard shortcuts as the scene's
// input listener, and log-out and quit.
#include "core/SoloMode.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "input/ControlsMenu.h"
#include "input/InputManagerListenerInterface.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class Animator;
class AnimatorController;
class Button;
class GameObject;
class Slider;
class Text;
struct AsyncLoad;
} // namespace engine

namespace game
{
class CheckControllerType;
class GuestMode;
class LairController;
class ShipShopController;
class UpgradeShopController;
class ItemsShopController;
class MenuHubServices;
class SaveData;
class SoundManagerMenu;
class SwitchShopController;

class MenuManager final : public engine::Component, public InputManagerListenerInterface, public ControlsMenu::MenuHost
{
public:
    static constexpr float REFRESH_BACK_SECONDS = 0.2f;
    static constexpr float LOADED_PROGRESS = 0.9f; // an async load waits for activation there
    static constexpr float BUBBLE_OFFSET = 50.0f;  // canvas units left of the anchor

    // One launchable mode: its name on the buttons, the solo mode it sets (none: left alone), and
    // the scene it loads.
    struct ModeLaunch
    {
        std::string_view name;
        std::optional<game::SoloMode> soloMode;
        std::string_view scene;
    };
    static const ModeLaunch* FindMode(std::string_view name);

    // Reads a DisplayProfil answer into the record; false when it held no row.
    static bool FormatProfilData(std::string_view text, SaveData& record);
    // The loading bar's fill for an async load progress (0.9 is "loaded").
    static float LoadingFraction(float progress);
    // "NN.NN%" for a fill of 0..1.
    static std::string PercentText(float fraction);
    // The animator states and transitions that show and hide the menu's panels for the triggers.
    static engine::AnimatorController NavigationController();

    void OnCreate() override; // opening
    void OnStart() override;  // first frame
    void OnUpdate(float dt) override;

    // ---- navigation ----
    void PlayGame();
    void Options();
    void Lair();
    void Shop();
    void GameToMain();
    void OptionsToMain();
    void LairToMain();
    void ShopsToMain();
    void LairToUpgradeShop(int EntityID);
    void LairToShipShop();
    void ShopsToLair();
    // Clears every navigation trigger: a set trigger would fire its move.
    void ResetAnimTrigger();
    void OpenPlayerInfos();
    void OpenConvertInfos();
    void OpenTransactionInfos();
    // 1 game modes to main, 2 an options page to the options home, 3 options to main, 4 lair to
    // main, 5 shops to main; other values do nothing.
    void Back(int i);
    // Opens an options page by its object name ("VideoMenu", "AudioMenu"...).
    void OpenOptionsPage(std::string_view page);
    void ExplicationText(const std::string& Case);
    void PlayMode(const std::string& scene);
    engine::Routine RefreshBack();
    void Disconnect();
    void Quit();
    // Whether the scene a mode loads is part of this build.
    bool IsModeAvailable(std::string_view name) const;
    // Reads the owned fleet again (DisplayOwnedShip) into the configuration; the fleet screens
    // start it after a purchase. A failed download keeps the fleet as it was.
    engine::Routine DownloadFleet();

    // ---- input listener ----
    bool IsMenu() override { return false; }
    bool IsAnyButtonActionAvailable() override;
    bool IsPlayerMoveAvailable() override { return false; }
    void JoysticLeft() override;
    void JoysticRight() override;
    void JoysticHorizontalNeutral() override {}
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void ClickOnScreen() override {}
    void FireOneButtonDown() override {}
    void FireOneButtonUp() override;
    void FireTwoButtonDown() override {}
    void FireTwoButtonUp() override;
    void RepairButtonUp() override {}
    void PowerStackButtonUp() override {}
    void MiniMapButtonUp() override;
    void StopButtonUp() override;
    void SelectPadButtonUp() override;
    void OptionsButtonUp() override;

    // ---- controls page host ----
    engine::GameObject* ControlsCategories() const override { return controlsCategories.Get(); }
    engine::GameObject* KeyboardPanel() const override { return keyboardPanel.Get(); }
    engine::GameObject* KeyboardScreenButton() const override { return btn_KeyboardScreen.Get(); }

    // ---- focus state ----
    engine::Handle<engine::GameObject> currentActivePanel;
    engine::Handle<engine::GameObject> currentMainPanel;
    engine::Handle<engine::GameObject> lastObjectSelected;
    bool backCompleted = false;
    bool hasNewMails = false;

    // ---- panels and buttons ----
    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> gamePanel;
    engine::Handle<engine::GameObject> optionsPanel;
    engine::Handle<engine::GameObject> optionsMainPanel;
    engine::Handle<engine::GameObject> creditsPanel;
    engine::Handle<engine::GameObject> loadingScreen;
    engine::Handle<engine::GameObject> newMails;
    engine::Handle<engine::GameObject> lairPanel;
    engine::Handle<engine::GameObject> shopPanel;
    engine::Handle<engine::GameObject> shipPanel;
    engine::Handle<engine::GameObject> upgradesPanel;
    engine::Handle<engine::GameObject> itemsPanel;
    engine::Handle<engine::GameObject> switchShopPanel;
    engine::Handle<SwitchShopController> switchShop;
    engine::Handle<LairController> lairController;
    engine::Handle<ShipShopController> shipShop;
    engine::Handle<UpgradeShopController> upgradeShop;
    engine::Handle<ItemsShopController> itemsShop;
    engine::Handle<engine::GameObject> btn_Main;
    engine::Handle<engine::GameObject> btn_Game;
    engine::Handle<engine::GameObject> btn_Lair;
    engine::Handle<engine::GameObject> btn_Options;
    engine::Handle<engine::GameObject> btn_VideoMenu;
    engine::Handle<engine::GameObject> btn_ControlsMenu;
    engine::Handle<engine::GameObject> btn_ShipShop;
    engine::Handle<engine::GameObject> btn_UpgradeShop;
    engine::Handle<engine::GameObject> btn_ItemShop;
    engine::Handle<engine::Slider> loadingSlider;
    engine::Handle<engine::Text> percentageText;
    std::string infoGameMode; // template path of the information bubble
    engine::Handle<engine::GameObject> bulle;
    engine::Handle<engine::GameObject> screenOrient;
    engine::Handle<engine::Animator> menuAnim;
    engine::Handle<SoundManagerMenu> SManaMenu;
    engine::Handle<CheckControllerType> controlType;
    engine::Handle<GuestMode> guestMode;

    // ---- options pages (filled by the options screens) ----
    engine::Handle<engine::GameObject> controlsCategories;
    engine::Handle<engine::GameObject> keyboardPanel;
    engine::Handle<engine::GameObject> btn_KeyboardScreen;
    float sfxTime = 0.0f;   // seconds since the last effects sample
    float voiceTime = 0.0f; // seconds since the last voices sample

    // The async load a mode launch is waiting for; null before a launch.
    std::shared_ptr<engine::AsyncLoad> pendingLoad;

private:
    engine::Routine Download();
    engine::Routine LoadScene(std::string scene);
    void Fire(const char* trigger);
    void Focus(engine::GameObject* target);
    void Press(engine::GameObject* target);
    void HideShops();
    void PressFirstUnder(engine::GameObject* root, std::string_view part);
    void ShowShop(engine::GameObject* shown, engine::GameObject* tab, bool press);
    engine::GameObject* ActiveShopParent() const;
    bool IsShop(const engine::GameObject* panel) const;
    bool KeyboardInUse() const;
    bool OnScreenKeyboardByPad();
    MenuHubServices* Hub() const;
    engine::GameObject* Find(std::string_view path) const;
    void UpdateLoadingBar(float progress);
};

} // namespace game
