/*
 * Drives the main menu: it resolves the panels and controllers once, moves between them and
 * launches the game modes. OnCreate fills the handles, which OnStart then relies on to hide pages,
 * give the first focus and reopen the shop after a tried ship. A move fires an animator trigger
 * whose state shows one of five panels, and also records currentActivePanel; shops and option
 * pages are switched by hand inside their panel. The lair and the shops pass the chosen ship
 * through fields of their controllers. A launch runs as a routine that feeds the loading bar until
 * the scene is in.
 */
#include "menu/MenuManager.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Animator.h"
#include "engine/services/Application.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/CrossPlatformDisplayManager.h"
#include "input/InputManagerListener.h"
#include "input/KeyboardScript.h"
#include "menu/GuestMode.h"
#include "menu/ItemsShopController.h"
#include "menu/LairController.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuHubServices.h"
#include "menu/OptionsScreens.h"
#include "menu/OwnedFleetRows.h"
#include "menu/ShipShopController.h"
#include "menu/SoundManagerMenu.h"
#include "menu/SwitchShopController.h"
#include "menu/TextColor.h"
#include "menu/UpgradeShopController.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace game
{

namespace
{

namespace names = main_menu;
using engine::GameObject;

constexpr const char* TAG = "menu";
constexpr const char* VERSION_KEY = "Menu.Version";

// Maps a launch name to its solo mode and scene. Challenge and TryShip load the same scene and
// differ only by mode; OnlineLobby has no mode, so launching it leaves GameSettings as it was.
constexpr std::array<MenuManager::ModeLaunch, 5> MODES = {{
    {"GoldenRun", game::SoloMode::GoldenRun, names::GOLDEN_RUN_SCENE},
    {"Challenge", game::SoloMode::Challenge, names::CHALLENGE_SCENE},
    {"TryShip", game::SoloMode::TryShip, names::CHALLENGE_SCENE},
    {"FreeMode", game::SoloMode::FreeMode, names::FREE_MODE_SCENE},
    {"OnlineLobby", std::nullopt, names::ONLINE_LOBBY_SCENE},
}};

// An information bubble: the name passed to ExplicationText, the key of its localised text, and
// the path of the object it hangs from.
struct Bubble
{
    std::string_view name;
    const char* key;
    const char* anchor;
};
constexpr std::array<Bubble, 6> BUBBLES = {{
    {"GoldenRun", "InfoMode.GoldenRun", "GoldenRunButton/InfoPosition"},
    {"Challenge", "InfoMode.Challenge", "ChallengeButton/InfoPosition"},
    {"FreeMode", "InfoMode.FreeMode", "FreeModeButton/InfoPosition"},
    {"OnlineLobby", "InfoMode.Multi", "MultiplayerButton/InfoPosition"},
    {"Lair", "InfoMode.LairAndShop", "LairButton/InfoPosition"},
    {"Store", "InfoMode.LairAndShop", "StoreButton/InfoPosition"},
}};

// Every navigation trigger: the order in which a reset clears them.
constexpr std::array<const char*, 10> TRIGGERS = {
    names::GAME_MAIN, names::OPT_MAIN,  names::LAIR_MAIN, names::SHOP_MAIN, names::LAIR_SHOP,
    names::SHOP_LAIR, names::MAIN_GAME, names::MAIN_OPT,  names::MAIN_LAIR, names::MAIN_SHOP};

// The pages hidden when the menu opens, in that order.
constexpr std::array<const char*, 11> HIDDEN_AT_START = {
    names::VIDEO_MENU,    names::CONTROLS_MENU, names::AUDIO_MENU, names::OTHER_MENU,
    names::LANG_PANEL,    names::CREDITS_PANEL, names::QUIT_PANEL, names::SCREEN_MENU,
    names::GRAPHICS_MENU, names::KEYBOARD_TAB,  names::GAMEPAD_TAB};

// The pages Back(2) closes. Tabs inside the video and controls pages are left out, so they keep
// their own state while their page is hidden.
constexpr std::array<const char*, 7> OPTION_PAGES = {names::VIDEO_MENU, names::CONTROLS_MENU, names::AUDIO_MENU,
                                                     names::OTHER_MENU, names::LANG_PANEL,    names::CREDITS_PANEL,
                                                     names::QUIT_PANEL};

// Null is accepted because panels are looked up by name and a scene may lack one; callers pass
// handles straight in without a check.
void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

// The panel visibility of one menu state.
engine::AnimatorState PanelState(const char* name, const char* shown)
{
    // shown is kept as a bare pointer in the callback, which outlives this call, so it has to
    // point at text of static lifetime such as the constants in names.
    engine::AnimatorState state;
    state.name = name;
    state.onEnter = [shown](GameObject& root)
    {
        // Panels are compared by content, through string_view, rather than by address. With shown
        // as LairPanel, the lair goes on and the other four off, in one pass, whatever was visible
        // before.
        for (const char* panel :
             {names::MAIN_PANEL, names::GAME_PANEL, names::OPTIONS_PANEL, names::LAIR_PANEL, names::SHOP_PANEL})
            if (GameObject* o = root.FindChild(panel))
                o->SetActive(std::string_view(panel) == shown);
        // The game's title heads the main panel only; the other pages use its place.
        for (const char* title : {names::TITLE_TEXT, names::SUBTITLE_TEXT})
            if (GameObject* o = root.FindChild(title))
                o->SetActive(std::string_view(shown) == names::MAIN_PANEL);
    };
    return state;
}

} // namespace

// ---------------------------------------------------------------- pure helpers

const MenuManager::ModeLaunch* MenuManager::FindMode(std::string_view name)
{
    // The result points into a constant table, so it stays valid for the whole run; a name not
    // listed gives null.
    for (const ModeLaunch& m : MODES)
        if (m.name == name)
            return &m;
    return nullptr;
}

float MenuManager::LoadingFraction(float progress)
{
    // Progress at or beyond LOADED_PROGRESS counts as full, and half of it as 0.5; the clamp keeps
    // the slider within 0 to 1.
    return std::clamp(progress / LOADED_PROGRESS, 0.0f, 1.0f);
}

std::string MenuManager::PercentText(float fraction)
{
    char buffer[32];
    // Two decimals: 0.5 gives 50.00% and 1 gives 100.00%. The doubled percent sign prints a single
    // one.
    std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>(fraction) * 100.0);
    return buffer;
}

engine::AnimatorController MenuManager::NavigationController()
{
    engine::AnimatorController c;
    c.states = {PanelState("Main", names::MAIN_PANEL), PanelState("Game", names::GAME_PANEL),
                PanelState("Options", names::OPTIONS_PANEL), PanelState("Lair", names::LAIR_PANEL),
                PanelState("Shop", names::SHOP_PANEL)};
    c.defaultState = "Main";
    // Each trigger leads to its panel from wherever the menu is: the top bar and the mails may
    // move the player between panels without passing through the main one.
    const std::array<std::pair<const char*, const char*>, 10> moves = {{{names::MAIN_GAME, "Game"},
                                                                        {names::GAME_MAIN, "Main"},
                                                                        {names::MAIN_OPT, "Options"},
                                                                        {names::OPT_MAIN, "Main"},
                                                                        {names::MAIN_LAIR, "Lair"},
                                                                        {names::LAIR_MAIN, "Main"},
                                                                        {names::MAIN_SHOP, "Shop"},
                                                                        {names::SHOP_MAIN, "Main"},
                                                                        {names::LAIR_SHOP, "Shop"},
                                                                        {names::SHOP_LAIR, "Lair"}}};
    for (const auto& [trigger, to] : moves)
    {
        engine::AnimatorTransition t;
        t.from = "*";
        t.to = to;
        t.trigger = trigger;
        c.transitions.push_back(t);
    }
    return c;
}

// ---------------------------------------------------------------- opening

void MenuManager::OnCreate()
{
    // Resolves what the other methods use, so that a missing object leaves an empty handle that
    // later calls skip instead of failing. Child look-ups are nested under the check of their
    // parent panel for the same reason.
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SManaMenu = GetComponent<SoundManagerMenu>();
    controlType = GetComponent<CheckControllerType>();
    CrossPlatformDisplayManager::DisplayButtonInformationController();

    // A logged-in player gets the downloads, a guest gets buttons switched off by GuestMode
    // instead, and a user of neither kind gets neither.
    if (config.appUserType == GameConfigurationManager::AppUserType::Login)
    {
        StartRoutine(Download());
        // The top bar (the backend client on this canvas) reads the account and the fleet when it
        // is here; without it the menu does.
        if (!Hub() && !GetComponent<DataBaseHttpCallController>())
            StartRoutine(DownloadFleet());
    }
    else if (config.appUserType == GameConfigurationManager::AppUserType::Guest)
    {
        guestMode = GetComponent<GuestMode>();
        if (GuestMode* guest = guestMode.Get())
            guest->DeactivateButtons();
    }

    config.loadConfiguration();
    if (config.lastInputManagerListener)
        config.lastInputManagerListener->currentInputListener = engine::Handle<InputManagerListenerInterface>(this);

    mainPanel = Find(names::MAIN_PANEL);
    gamePanel = Find(names::GAME_PANEL);
    optionsPanel = Find(names::OPTIONS_PANEL);
    if (GameObject* options = optionsPanel.Get())
    {
        optionsMainPanel = options->FindChild(names::OPTIONS_MAIN);
        creditsPanel = options->FindChild(names::CREDITS_PANEL);
    }
    loadingScreen = Find(names::LOADING_SCREEN);
    if (GameObject* main = mainPanel.Get())
    {
        newMails = main->FindChild(names::UNREAD_MAILS);
        btn_Main = main->FindChild(names::MAIN_FOCUS);
    }
    lairPanel = Find(names::LAIR_PANEL);
    shopPanel = Find(names::SHOP_PANEL);
    shipPanel = Find(names::SHIP_SHOP);
    if (GameObject* ships = shipPanel.Get())
        shipShop = ships->GetComponent<ShipShopController>();
    upgradesPanel = Find(names::UPGRADE_SHOP);
    if (GameObject* upgrades = upgradesPanel.Get())
        upgradeShop = upgrades->GetComponent<UpgradeShopController>();
    itemsPanel = Find(names::ITEMS_SHOP);
    if (GameObject* items = itemsPanel.Get())
        itemsShop = items->GetComponent<ItemsShopController>();
    switchShopPanel = Find(names::SWITCH_SHOP_PANEL);
    if (GameObject* switcher = switchShopPanel.Get())
        switchShop = switcher->GetComponent<SwitchShopController>();
    if (GameObject* game = gamePanel.Get())
        btn_Game = game->FindChild(names::GAME_FOCUS);
    if (GameObject* lair = lairPanel.Get())
    {
        btn_Lair = lair->FindChild(names::LAIR_FOCUS);
        lairController = lair->GetComponent<LairController>();
    }
    if (GameObject* home = optionsMainPanel.Get())
        btn_Options = home->FindChild(names::OPTIONS_FOCUS);
    btn_VideoMenu = GetObject().FindChild(names::VIDEO_ENTRY);
    btn_ControlsMenu = GetObject().FindChild(names::CONTROLS_ENTRY);
    btn_ShipShop = Find(names::SHIP_SHOP_TAB);
    btn_UpgradeShop = Find(names::UPGRADE_SHOP_TAB);
    btn_ItemShop = Find(names::ITEMS_SHOP_TAB);
    if (GameObject* o = Find(names::LOADING_SLIDER))
        loadingSlider = o->GetComponent<engine::Slider>();
    if (GameObject* o = Find(names::LOADING_PERCENT))
        percentageText = o->GetComponent<engine::Text>();
    controlsCategories = Find(names::CONTROLS_CATEGORIES);
    keyboardPanel = Find(names::KEYBOARD_TAB);
    btn_KeyboardScreen = Find(names::KEYBOARD_BUTTON);

    // Time scale belongs to the whole game instance, so a scene left while paused or slowed would
    // otherwise freeze or slow the menu.
    instance.GetTime().SetTimeScale(1.0f);
    config.ReloadData();
    sfxTime = voiceTime = 0.0f;
    SetShown(screenOrient.Get(), true);
    if (GameObject* version = GetObject().FindChild(names::GAME_VERSION))
        if (auto* text = version->GetComponent<engine::Text>())
            text->text = instance.Service<engine::Localisation>().Text(VERSION_KEY) + engine::Application::Version();
}

void MenuManager::OnStart()
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    currentActivePanel = mainPanel;
    for (const char* page : HIDDEN_AT_START)
        SetShown(Find(page), false);
    // The animator only switches the shop panel as a whole, so the shops inside it need hiding
    // separately or several could show together when it opens.
    HideShops();
    SetShown(switchShopPanel.Get(), false);
    SetShown(loadingScreen.Get(), false);

    menuAnim = GetComponent<engine::Animator>();
    if (config.data_Langage)
    {
        auto& localisation = instance.Service<engine::Localisation>();
        // Languages are stored by their English names and turned into codes here; an unlisted one
        // leaves the current language in place.
        if (*config.data_Langage == "English")
            localisation.SetLanguage("en");
        else if (*config.data_Langage == "French")
            localisation.SetLanguage("fr");
        else if (*config.data_Langage == "Spanish")
            localisation.SetLanguage("es");
    }

    using Device = GameConfigurationManager::AppDeviceType;
    // Keyboard or pad play needs a starting focus, so PC and web select the first button and
    // colour it as selected. Other devices get touch simulation and lose the video and controls
    // entries.
    if (config.appDevice == Device::PC || config.appDevice == Device::Web)
    {
        Focus(btn_Main.Get());
        if (GameObject* main = btn_Main.Get())
            if (auto* colour = main->GetComponent<TextColor>())
                colour->ChangeColor("Selected");
        lastObjectSelected = btn_Main;
    }
    else
    {
        instance.Service<engine::InputDevices>().SetTouchSimulation(true);
        SetShown(btn_VideoMenu.Get(), false);
        SetShown(btn_ControlsMenu.Get(), false);
    }

    // SoloMode still says TryShip after a trial, which reopens the shop on the tried ship. Shop()
    // comes first to bring up the shops, then the class is switched, then the ship itself is
    // loaded.
    if (GameSettings::Of(instance).SoloMode == game::SoloMode::TryShip)
    {
        Shop();
        if (ShipShopController* shop = shipShop.Get(); shop && config.CurrentTryShip)
        {
            const auto type = config.CurrentTryShip->Type();
            if (type == ShipDefinition::ShipType::Corvette)
                shop->SwitchToCorvetteShip();
            else if (type == ShipDefinition::ShipType::Galleon)
                shop->SwitchToGalleonShip();
            shop->LoadShipById(config.CurrentTryShip->EntityID());
        }
    }
}

// ---------------------------------------------------------------- per frame

void MenuManager::OnUpdate(float dt)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // The pad's and keys' releases reach this menu through the dispatch alone: calling the same
    // handlers again here would move a page twice for one press.
    using Device = GameConfigurationManager::AppDeviceType;
    // Once KeyboardInUse() holds, the on-screen keyboard is closed and its flag cleared, so this
    // block does not run again next frame unless something turns the flag back on.
    if (config.appDevice == Device::PC || config.appDevice == Device::Web)
        if (MenuHubServices* hub = Hub(); hub && KeyboardInUse() && hub->IsVirtualKeyboardOn())
        {
            if (KeyboardScript* keyboard = hub->Keyboard())
                keyboard->DisplayOnScreenKeyboard("Deactivate", nullptr);
            hub->SetVirtualKeyboardOn(false);
        }
    if (config.lastInputManagerListener)
        config.lastInputManagerListener->Update();
    sfxTime += dt;
    voiceTime += dt;
    SetShown(newMails.Get(), hasNewMails);
}

// ---------------------------------------------------------------- navigation

void MenuManager::Fire(const char* trigger)
{
    // Takes a trigger name from names and makes the move at once. menuAnim is filled in OnStart,
    // so a call before that falls back to the component; with no animator the panels stay as they
    // are.
    engine::Animator* anim = menuAnim.Get();
    if (!anim)
        anim = GetComponent<engine::Animator>();
    if (!anim)
        return;
    anim->SetTrigger(trigger);
    // The menu's states only show and hide panels: the move is taken at once, so the focus given
    // next lands on a panel that is already shown.
    anim->OnUpdate(0.0f);
}

void MenuManager::Focus(GameObject* target)
{
    GameGenericMethods::SelectGameObject(target);
}

void MenuManager::Press(GameObject* target)
{
    if (!target)
        return;
    if (auto* button = target->GetComponent<engine::Button>())
        button->onClick.Invoke();
}

void MenuManager::HideShops()
{
    SetShown(shipPanel.Get(), false);
    SetShown(upgradesPanel.Get(), false);
    SetShown(itemsPanel.Get(), false);
}

void MenuManager::PlayGame()
{
    Fire(names::MAIN_GAME);
    Focus(btn_Game.Get());
    currentActivePanel = gamePanel;
}

void MenuManager::Options()
{
    Fire(names::MAIN_OPT);
    // A page opened earlier hides the options home, and the animator restores only the outer
    // options panel, so the home is shown here explicitly.
    SetShown(optionsMainPanel.Get(), true);
    Focus(btn_Options.Get());
    currentActivePanel = optionsMainPanel;
}

void MenuManager::Lair()
{
    SetShown(lairPanel.Get(), true);
    Fire(names::MAIN_LAIR);
    currentActivePanel = lairPanel;
    HideShops();
    Focus(btn_Lair.Get());
    // Runs after the panel is up and the default focus is set, since it may open a class's ships
    // and move the focus itself.
    if (LairController* lair = lairController.Get())
        lair->SwitchToSelectedShip();
}

// Makes one shop visible and the other two hidden. With press, the tab's own click handlers run as
// well, so the shop is set up as if the player had picked it.
void MenuManager::ShowShop(GameObject* shown, GameObject* tab, bool press)
{
    for (GameObject* shop : {shipPanel.Get(), upgradesPanel.Get(), itemsPanel.Get()})
        SetShown(shop, shop == shown);
    currentActivePanel = shown;
    Focus(tab);
    if (press && tab)
    {
        Press(tab);
        // A press from code brings no pointer over the tab, so its highlighted sprite is put on by
        // hand; a graphic that is not an Image, or a tab without such a sprite, keeps its look.
        if (auto* button = tab->GetComponent<engine::Button>())
            if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get()))
                if (button->spriteState.highlightedSprite)
                    image->sprite = button->spriteState.highlightedSprite;
    }
}

void MenuManager::Shop()
{
    Fire(names::MAIN_SHOP);
    SwitchShopController* switcher = switchShop.Get();
    // Reopens the shop last recorded by the switcher. With none recorded, or the ship shop, the
    // ship tab is pressed; the upgrade and item shops come back without a press, so their click
    // handlers do not run again.
    GameObject* last = switcher ? switcher->currentShopScreen.Get() : nullptr;
    if (!last || last == shipPanel.Get())
    {
        ShowShop(shipPanel.Get(), btn_ShipShop.Get(), true);
        if (switcher)
            switcher->currentShopScreen = shipPanel;
    }
    else if (last == upgradesPanel.Get())
        ShowShop(upgradesPanel.Get(), btn_UpgradeShop.Get(), false);
    else if (last == itemsPanel.Get())
        ShowShop(itemsPanel.Get(), btn_ItemShop.Get(), false);
}

void MenuManager::GameToMain()
{
    Fire(names::GAME_MAIN);
    currentActivePanel = mainPanel;
    Focus(btn_Main.Get());
}

void MenuManager::OptionsToMain()
{
    Fire(names::OPT_MAIN);
    currentActivePanel = mainPanel;
    Focus(btn_Main.Get());
}

void MenuManager::LairToMain()
{
    // The repair confirmation is closed first; otherwise it could still be open on the next visit
    // to the lair.
    if (LairController* lair = lairController.Get())
        if (GameObject* repair = lair->repairPanel.Get())
            repair->SetActive(false);
    Fire(names::LAIR_MAIN);
    HideShops();
    currentActivePanel = mainPanel;
    Focus(btn_Main.Get());
}

void MenuManager::ShopsToMain()
{
    // Drops the ship held for the lair: this way out does not pass through ShopsToLair, which
    // would hand it over.
    if (SwitchShopController* switcher = switchShop.Get())
        switcher->CurrentShipDefinition = nullptr;
    Fire(names::SHOP_MAIN);
    HideShops();
    currentActivePanel = mainPanel;
    Focus(btn_Main.Get());
}

// Carries the lair's ship over by its id. The ship is loaded after the panel is shown, and the
// switcher records this shop so that a later Shop() reopens it.
void MenuManager::LairToUpgradeShop(int EntityID)
{
    Fire(names::LAIR_SHOP);
    SetShown(shopPanel.Get(), true);
    for (GameObject* shop : {shipPanel.Get(), itemsPanel.Get()})
        SetShown(shop, false);
    SetShown(upgradesPanel.Get(), true);
    if (UpgradeShopController* shop = upgradeShop.Get())
        shop->LoadShipByEntiyID(EntityID);
    if (SwitchShopController* switcher = switchShop.Get())
        switcher->currentShopScreen = upgradesPanel;
    currentActivePanel = upgradesPanel;
    SetShown(lairPanel.Get(), false);
}

void MenuManager::LairToShipShop()
{
    SetShown(shipPanel.Get(), true);
    Fire(names::LAIR_SHOP);
    SetShown(lairPanel.Get(), false);
    ShowShop(shipPanel.Get(), btn_ShipShop.Get(), true);
}

void MenuManager::ShopsToLair()
{
    LairController* lair = lairController.Get();
    if (SwitchShopController* switcher = switchShop.Get())
    {
        // The lair takes the shop's ship before the switcher forgets it, and SwitchToSelectedShip
        // below reads it. A null ship passes through too and makes the lair fall back on the
        // current one.
        if (lair)
            lair->selectedShipDefinition = switcher->CurrentShipDefinition;
        switcher->CurrentShipDefinition = nullptr;
    }
    SetShown(lairPanel.Get(), true);
    Fire(names::SHOP_LAIR);
    HideShops();
    currentActivePanel = lairPanel;
    Focus(btn_Lair.Get());
    if (lair)
        lair->SwitchToSelectedShip();
}

void MenuManager::ResetAnimTrigger()
{
    engine::Animator* anim = menuAnim.Get();
    if (!anim)
        return;
    // A trigger set but not yet taken would fire a move later, so clearing the whole list drops
    // pending navigation.
    for (const char* trigger : TRIGGERS)
        anim->ResetTrigger(trigger);
}

void MenuManager::OpenPlayerInfos()
{
    if (MenuHubServices* hub = Hub())
        hub->OpenPlayerInfos();
}

void MenuManager::OpenConvertInfos()
{
    currentMainPanel = currentActivePanel;
    if (MenuHubServices* hub = Hub())
        hub->OpenGoldTransactionPanel();
}

void MenuManager::OpenTransactionInfos()
{
    currentMainPanel = currentActivePanel;
    if (MenuHubServices* hub = Hub())
        hub->OpenIngotTransactionPanel();
}

// i names the way back: 1 game modes to main, 2 an options page to the options home, 3 options to
// main, 4 lair to main, 5 shops to main. Other values do nothing.
void MenuManager::Back(int i)
{
    switch (i)
    {
    case 1:
        GameToMain();
        break;
    case 2:
        // A key being captured keeps the page: leaving would strand the capture.
        if (const auto& dispatch = GameConfigurationManager::Of(Instance()).lastInputManagerListener;
            dispatch && dispatch->rebindInProgress)
            return;
        if (auto* options = GetComponent<OptionsScreens>())
            options->SaveVolumes();
        for (const char* page : OPTION_PAGES)
            SetShown(Find(page), false);
        SetShown(optionsMainPanel.Get(), true);
        currentActivePanel = optionsMainPanel;
        Focus(btn_Options.Get());
        break;
    case 3:
        OptionsToMain();
        break;
    case 4:
        // Forgetting the choice makes the next visit open on the current ship instead of the one
        // last looked at.
        if (LairController* lair = lairController.Get())
            lair->selectedShipDefinition = nullptr;
        LairToMain();
        break;
    case 5:
        ShopsToMain();
        break;
    default:
        break;
    }
}

// Opens a page in place of the options home. The page is looked up before anything is hidden, so
// an unknown name leaves the screen as it is.
void MenuManager::OpenOptionsPage(std::string_view page)
{
    GameObject* shown = Find(page);
    if (!shown)
        return;
    SetShown(optionsMainPanel.Get(), false);
    shown->SetActive(true);
    currentActivePanel = shown;
    Focus(shown);
}

// Shows the bubble for a mode, replacing the one before. A Case that matches no entry therefore
// just removes the bubble. Guests, and devices other than PC and web, get none.
void MenuManager::ExplicationText(const std::string& Case)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    using Device = GameConfigurationManager::AppDeviceType;
    if (config.appDevice != Device::PC && config.appDevice != Device::Web)
        return;
    if (config.appUserType == GameConfigurationManager::AppUserType::Guest)
        return;
    if (GameObject* old = bulle.Get())
        GetScene().Destroy(*old);
    bulle = {};
    const auto bubble = std::find_if(BUBBLES.begin(), BUBBLES.end(), [&](const Bubble& b) { return b.name == Case; });
    if (bubble == BUBBLES.end() || infoGameMode.empty())
        return;
    GameObject* anchor = Find(bubble->anchor);
    if (!anchor)
        return;
    GameObject* shown = GetScene().InstantiateAt(infoGameMode, {}, anchor);
    if (!shown)
        return;
    shown->GetTransform().SetLocalScale({1.0f, 1.0f});
    // The prefab is created under its anchor, so a negative x shifts it left of that point by
    // BUBBLE_OFFSET.
    if (auto* rect = shown->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {-BUBBLE_OFFSET, 0.0f};
    if (!shown->Children().empty())
        if (auto* text = shown->Children().front()->GetComponent<engine::Text>())
            text->text = Instance().Service<engine::Localisation>().Text(bubble->key);
    bulle = shown;
}

bool MenuManager::IsModeAvailable(std::string_view name) const
{
    const ModeLaunch* mode = FindMode(name);
    return mode && Instance().Scenes().Has(mode->scene);
}

// scene is a launch name from MODES such as TryShip, not the scene's own name; FindMode turns it
// into one.
void MenuManager::PlayMode(const std::string& scene)
{
    engine::GameInstance& instance = Instance();
    (void)SaveDataManager::Of(instance).LoadDatas();
    const ModeLaunch* mode = FindMode(scene);
    if (!mode)
        return;
    if (!instance.Scenes().Has(mode->scene))
    {
        engine::Log::Warning(TAG, std::string(mode->scene) + " is not part of this build");
        return;
    }
    // Set before the load starts, since the challenge scene is shared and the mode is what
    // separates a trial from a challenge.
    if (mode->soloMode)
        GameSettings::Of(instance).SoloMode = *mode->soloMode;
    StartRoutine(LoadScene(std::string(mode->scene)));
}

void MenuManager::UpdateLoadingBar(float progress)
{
    const float p = LoadingFraction(progress);
    if (engine::Text* text = percentageText.Get())
        text->text = PercentText(p);
    if (engine::Slider* slider = loadingSlider.Get())
        slider->SetValueWithoutNotify(p);
}

// scene is taken by value because the routine goes on after its caller returns; a reference could
// outlive the string it names.
engine::Routine MenuManager::LoadScene(std::string scene)
{
    pendingLoad = Instance().Scenes().LoadSceneAsync(scene);
    if (!pendingLoad)
        co_return;
    SetShown(loadingScreen.Get(), true);
    while (pendingLoad && !pendingLoad->isDone)
    {
        UpdateLoadingBar(pendingLoad->progress);
        // Hands control back for a frame; without it the loop would spin and the bar could not be
        // drawn.
        co_await engine::NextFrame();
    }
}

engine::Routine MenuManager::RefreshBack()
{
    co_await engine::WaitSeconds(REFRESH_BACK_SECONDS);
    backCompleted = false;
}

// Guests have no account to leave, so for them this quits the game. Otherwise the offline report
// goes out first, while the login name and session token are still there to identify the account.
void MenuManager::Disconnect()
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    if (config.appUserType == GameConfigurationManager::AppUserType::Guest)
    {
        Quit();
        return;
    }
    if (MenuHubServices* hub = Hub())
        hub->SendOfflineStatus();
    config.appUserLoginName.clear();
    // The session ends with the log-out: nothing sent later may speak for this account.
    DataBaseHttpCallController::Shared::Of(instance).sessionToken.clear();
    if (!instance.Scenes().LoadScene(names::LOGIN_SCENE))
        engine::Log::Warning(TAG, "no login screen to go back to");
}

void MenuManager::Quit()
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    if (config.appUserType == GameConfigurationManager::AppUserType::Login)
        if (MenuHubServices* hub = Hub())
            hub->SendOfflineStatus();
    config.appUserLoginName.clear();
    instance.Service<engine::Application>().Quit();
}

// ---------------------------------------------------------------- look-ups

MenuHubServices* MenuManager::Hub() const
{
    // Asks for the interface, so whichever component on this object implements it is found;
    // callers handle null by skipping the step.
    return GetObject().GetComponent<MenuHubServices>();
}

GameObject* MenuManager::Find(std::string_view path) const
{
    // A path below the menu object, else a path starting at any object of the scene so named.
    if (GameObject* o = GetObject().FindChild(path))
        return o;
    // For OptionsPanel/VideoMenu/ScreenMenu the first step, OptionsPanel, is searched across the
    // scene and VideoMenu/ScreenMenu below each match. Several objects may share a name, so the
    // first with the rest of the path wins; a bare name takes the first match.
    const std::size_t slash = path.find('/');
    for (GameObject* o : GetScene().FindAllNamed(path.substr(0, slash), true))
    {
        if (slash == std::string_view::npos)
            return o;
        if (GameObject* found = o->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

} // namespace game
