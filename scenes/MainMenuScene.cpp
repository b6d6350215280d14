/*
 * Builds the main menu scene: a canvas with its controllers, audio sources and account services,
 * filled from a UI file and then wired button by button. The wiring helpers look objects up by
 * path and skip what the file lacks, so they have to run after loading. Most controls reach a
 * controller through a handle that is checked at the time of the event, so a late event is
 * harmless to a destroyed target. MenuManager moves between panels, while the options, video, shop
 * and lair controllers run their own pages. Some buttons get actions from two of these functions.
 */
#include "scenes/MainMenuScene.h"

#include "account/CheckAppVersion.h"
#include "account/NetConnectionTester.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/TopMenuController.h"
#include "core/GameConfigurationManager.h"
#include "core/Highscores.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLoader.h"
#include "input/CheckControllerType.h"
#include "input/ControlsManager.h"
#include "input/ControlsMenu.h"
#include "menu/GuestMode.h"
#include "menu/ItemsShopController.h"
#include "menu/LairController.h"
#include "menu/LoadingText.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/MenuSounds.h"
#include "menu/OptionsScreens.h"
#include "menu/ShipShopController.h"
#include "menu/SoundManagerMenu.h"
#include "menu/SwitchShopController.h"
#include "menu/UiKit.h"
#include "menu/UpgradeShopController.h"
#include "menu/VideoOptions.h"
#include "scenes/AccountScreens.h"
#include "scenes/AccountUiKit.h"

#include <functional>
#include <string>
#include <vector>

namespace game
{

namespace
{

namespace names = main_menu;
using engine::GameObject;

constexpr const char* MAIN_MENU_UI = "ui/main_menu.json";

using MenuAction = std::function<void(MenuManager&)>;

// Returns null both when the path leads nowhere and when the object there has no Button, so
// callers need only one check.
engine::Button* ButtonAt(GameObject& root, const std::string& path)
{
    GameObject* o = root.FindChild(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// Ties a button to a method without arguments on any controller type. A missing button is skipped
// without a log line, so a mistyped path shows up only as a button that does nothing. An empty
// target handle is allowed: the click is wired but has no effect.
template <class T>
void WireTo(GameObject& parent, const std::string& path, engine::Handle<T> target, void (T::*action)())
{
    engine::Button* button = ButtonAt(parent, path);
    if (!button)
        return;
    ui::OnClick(*button,
                [target, action]
                {
                    if (T* t = target.Get())
                        (t->*action)();
                });
}

// The button at the path calls the menu when clicked; a path the file lacks is left out.
engine::Button* Wire(GameObject& root, const std::string& path, engine::Handle<MenuManager> menu, MenuAction action)
{
    engine::Button* button = ButtonAt(root, path);
    if (!button)
        return nullptr;
    // The listener keeps its own copy of the handle and the action, so the caller's tables may go
    // out of scope afterwards.
    ui::OnClick(*button,
                [menu, action]
                {
                    if (MenuManager* m = menu.Get())
                        action(*m);
                });
    // The button is returned so that callers can add hover texts, change the caption or put it on
    // a list.
    return button;
}

// Pointer over a mode button shows its bubble; leaving removes it.
void Explains(engine::Button& button, engine::Handle<MenuManager> menu, std::string bubble)
{
    // The bubble text is passed by key, and the listener holds a copy of it.
    auto& trigger = button.GetObject().AddComponent<engine::EventTrigger>();
    trigger.AddEntry(engine::UiEventType::PointerEnter,
                     [menu, bubble](const engine::UiEventData&)
                     {
                         if (MenuManager* m = menu.Get())
                             m->ExplicationText(bubble);
                     });
    trigger.AddEntry(engine::UiEventType::PointerExit,
                     [menu](const engine::UiEventData&)
                     {
                         // "Back" is the value used on leaving, in place of a mode name, so no
                         // mode may be called that.
                         if (MenuManager* m = menu.Get())
                             m->ExplicationText("Back");
                     });
}

// A guest pointing at a locked button is told why it is locked.
void ExplainsLock(engine::Button& button, engine::Handle<GuestMode> guest)
{
    // Unlike Explains, this passes the button's object rather than a key, and the same object goes
    // to both calls, so the guest mode can match the text it shows with the one it removes.
    auto& trigger = button.GetObject().AddComponent<engine::EventTrigger>();
    engine::Handle<GameObject> at(&button.GetObject());
    trigger.AddEntry(engine::UiEventType::PointerEnter,
                     [guest, at](const engine::UiEventData&)
                     {
                         if (GuestMode* g = guest.Get())
                             g->ExplicationTextHorizontal(at.Get());
                     });
    trigger.AddEntry(engine::UiEventType::PointerExit,
                     [guest, at](const engine::UiEventData&)
                     {
                         if (GuestMode* g = guest.Get())
                             g->RemoveExplicationText(at.Get());
                     });
}

// Wires the first panel. The buttons are wired the same way for guests and logged-in players;
// being a guest only changes the caption of the disconnect button here.
void WireMainPanel(GameObject& root, engine::Handle<MenuManager> menu, GuestMode& guest, bool isGuest)
{
    const std::string central = std::string(names::MAIN_PANEL) + "/" + names::CENTRAL_MENU + "/";
    Wire(root, central + names::GAME_MODE_BUTTON, menu, [](MenuManager& m) { m.PlayGame(); });
    Wire(root, central + names::OPTIONS_BUTTON, menu, [](MenuManager& m) { m.Options(); });
    engine::Button* disconnect =
        Wire(root, central + names::DISCONNECT_BUTTON, menu, [](MenuManager& m) { m.Disconnect(); });
    // A guest has no account to leave, so the caption's key is switched to the one for quitting.
    // The click still calls Disconnect. A button without a "Text" child or a LocalisedText keeps
    // its caption.
    if (disconnect && isGuest)
        if (GameObject* caption = disconnect->GetObject().FindChild("Text"))
            if (auto* text = caption->GetComponent<engine::LocalisedText>())
                text->SetKey("Menu.QuitGame");
    // These are the entries a guest may find locked. They are wired for everyone and handed to
    // GuestMode, which holds the list.
    const std::pair<const char*, MenuAction> locked[] = {
        {names::LAIR_BUTTON, [](MenuManager& m) { m.Lair(); }},
        {names::STORE_BUTTON, [](MenuManager& m) { m.Shop(); }},
        {names::NAME_BUTTON, [](MenuManager& m) { m.OpenPlayerInfos(); }}};
    engine::Handle<GuestMode> guestHandle(&guest);
    for (const auto& [name, action] : locked)
        if (engine::Button* button = Wire(root, central + name, menu, action))
        {
            // Only buttons that were found are added, so the list may be shorter than the table
            // and its positions should not be relied on.
            guest.mainMenuButtons.emplace_back(button);
            ExplainsLock(*button, guestHandle);
        }
}

// Wires the mode buttons. The second string of each pair is used twice, as the mode given to
// PlayMode and as the key of the hover bubble, so changing it affects both.
void WireGameModes(GameObject& root, engine::Handle<MenuManager> menu, engine::Localisation& localisation, bool lobby)
{
    const std::string central = std::string(names::GAME_PANEL) + "/" + names::CENTRAL_MENU + "/";
    const std::pair<const char*, const char*> modes[] = {{names::GOLDEN_RUN_BUTTON, "GoldenRun"},
                                                         {names::CHALLENGE_BUTTON, "Challenge"},
                                                         {names::FREE_MODE_BUTTON, "FreeMode"},
                                                         {names::MULTIPLAYER_BUTTON, "OnlineLobby"}};
    for (const auto& [name, modeName] : modes)
    {
        // The click needs a string of its own, and the comparison with "OnlineLobby" below
        // compares text rather than pointers.
        const std::string mode = modeName;
        engine::Button* button = Wire(root, central + name, menu, [mode](MenuManager& m) { m.PlayMode(mode); });
        if (!button)
            continue;
        Explains(*button, menu, mode);
        if (mode == "OnlineLobby" && !lobby)
        {
            // Without the lobby in this build the button says so instead of doing nothing.
            if (engine::Text* caption = ui::CaptionOf(*button))
                caption->text += " - " + localisation.Text("Menu.NotAvailable");
            // The click and the hover bubble are already attached by now; switching the button off
            // is what keeps the player from starting a lobby that is not there.
            button->SetInteractable(false);
        }
    }
}

// The controls page's rows: one per rebindable keyboard command, in the presets' order.
struct ControlRow
{
    // The name of the row's object under ControlsMenu::ROWS_PATH.
    const char* name;
    // Copied into the row's ControlsManager, where it selects the binding that row edits.
    const char* bindingId;
};
// A row is matched to its object by name, so an entry can be missing from the UI file without
// shifting the others, but a name paired with the wrong id would make that row edit another
// command.
constexpr ControlRow CONTROL_ROWS[] = {
    {"MoveLeft", "7ef45758-82a5-4b7e-8bef-98f302f76511"}, {"MoveRight", "6382d6a5-1204-4b72-b8d4-48b0a08bf355"},
    {"FireLeft", "1e841f31-96ed-4c40-8f93-5454a55e632c"}, {"FireRight", "5e49f28e-23f3-4dba-94a6-1da112a1c69b"},
    {"Reload", "7ede13a2-1030-4bf1-8410-05906bdbeef8"},   {"Map", "171b6ffa-7f58-4534-b14c-6c10f8c0a179"},
    {"Stop", "62bd0d35-70cb-407e-8f1d-bb9a8a80251b"},     {"Inventory", "247d7870-fc1f-4829-a5ac-926b96a0c7be"},
    {"Options", "96b05680-b595-4223-b320-277f063adf0b"},  {"Score", "d08bd047-d455-4fae-b721-f08e7acbbdf4"},
    {"Talk", "34864f9c-e2a6-41f2-b9ec-bd6ed19f0fc8"}};

// Shows one group and hides the other, each only if it exists. The two names must differ: with the
// same name twice the group would be switched on and then off again.
void ShowTab(GameObject& page, const char* shown, const char* hidden)
{
    if (GameObject* o = page.FindChild(shown))
        o->SetActive(true);
    if (GameObject* o = page.FindChild(hidden))
        o->SetActive(false);
}

// Wires the audio, language, other and controls pages to one OptionsScreens component on the root.
// It runs after WireOptions, which makes the same menu entries open their pages; here they get the
// action that goes with the page. The controls page comes last because its absence ends the
// function early.
void WireOptionPages(GameObject& root)
{
    auto& optionsScreens = root.AddComponent<OptionsScreens>();
    optionsScreens.sfxClip = engine::AudioClip::Tone("SampleEffect", 523.0f, 0.3f, 0.4f);
    optionsScreens.voiceClip = engine::AudioClip::Tone("SampleVoice", 392.0f, 0.5f, 0.4f);
    engine::Handle<OptionsScreens> options(&optionsScreens);
    const std::string base = std::string(names::OPTIONS_PANEL) + "/";
    // Paths are relative to the options panel, and each slider is paired with the method that
    // handles its volume.
    const std::pair<const char*, void (OptionsScreens::*)()> sliders[] = {
        {"AudioMenu/CentralMenu/Music/MusicSlider", &OptionsScreens::VolumeMusic},
        {"AudioMenu/CentralMenu/SFX/SFXSlider", &OptionsScreens::VolumeEffects},
        {"AudioMenu/CentralMenu/Voices/VoicesSlider", &OptionsScreens::VolumeVoices}};
    for (const auto& [path, action] : sliders)
        if (GameObject* o = root.FindChild(base + path))
            if (auto* slider = o->GetComponent<engine::Slider>())
                slider->onValueChanged.AddListener(
                    [options, action = action](float)
                    {
                        if (OptionsScreens* s = options.Get())
                            (s->*action)();
                    });
    // A short form for OptionsScreens buttons. It refers to locals of this function and is only
    // called inside it, while the click listener it creates holds copies and can outlive the call.
    auto on = [&](const std::string& path, std::function<void(OptionsScreens&)> action)
    {
        if (engine::Button* b = ButtonAt(root, base + path))
            ui::OnClick(*b,
                        [options, action]
                        {
                            if (OptionsScreens* s = options.Get())
                                action(*s);
                        });
    };
    const std::string central = std::string(names::OPTIONS_MAIN) + "/" + names::CENTRAL_MENU + "/";
    // WireOptions has already given these two buttons the action that opens the page; this one is
    // added for the page's contents.
    on(central + "AudioButton", [](OptionsScreens& s) { s.ShowVolumes(); });
    on(central + "OtherButton", [](OptionsScreens& s) { s.ShowOther(); });
    on("OtherMenu/CentralMenu/LangButton", [](OptionsScreens& s) { s.LangButtonClicked(); });
    on("OtherMenu/CentralMenu/TutoOnButton", [](OptionsScreens& s) { s.RedoTutorials("Activate"); });
    on("OtherMenu/CentralMenu/TutoOffButton", [](OptionsScreens& s) { s.RedoTutorials("Deactivate"); });
    on("OtherMenu/CentralMenu/PortraitButton", [](OptionsScreens& s) { s.ChangeScreenOrientation(1); });
    on("OtherMenu/CentralMenu/LandscapeButton", [](OptionsScreens& s) { s.ChangeScreenOrientation(3); });
    // The position in this list is the number given to LanguageChanged: English 0, French 1,
    // Spanish 2. The names are also the button names in the language panel, so reordering them
    // changes which language a button picks.
    const char* languages[] = {"English", "French", "Spanish"};
    for (int i = 0; i < 3; ++i)
        on(std::string(names::LANG_PANEL) + "/CentralMenu/" + languages[i],
           [i](OptionsScreens& s) { s.LanguageChanged(i); });
    on(std::string(names::LANG_PANEL) + "/BackButton", [](OptionsScreens& s) { s.CancelLangChange(); });

    // Everything below belongs to the controls page, so without it there is nothing left to wire.
    GameObject* controls = root.FindChild(base + names::CONTROLS_MENU);
    if (!controls)
        return;
    const std::string rows = std::string(ControlsMenu::ROWS_PATH) + "/";
    for (const ControlRow& row : CONTROL_ROWS)
        if (GameObject* o = controls->FindChild(rows + row.name))
        {
            // Each row gets its own ControlsManager, with the binding id set straight after the
            // component is added.
            auto& manager = o->AddComponent<ControlsManager>();
            manager.m_BindingId = row.bindingId;
            // The text that shows the bound key. It stays unset if the row has no "Key" child.
            if (GameObject* key = o->FindChild("Key"))
                manager.m_BindingText = key->GetComponent<engine::Text>();
        }
    // The page component is added after the rows have their managers and ids.
    auto& page = controls->AddComponent<ControlsMenu>();
    page.listeningForInputObject = ui::LISTENING_BUBBLE_TEMPLATE;
    engine::Handle<ControlsMenu> pageHandle(&page);
    // The two answers to the "SameInput" dialog go to the page, not to the single row.
    WireTo(*controls, "SameInput/Confirm", pageHandle, &ControlsMenu::ConfirmChange);
    WireTo(*controls, "SameInput/Cancel", pageHandle, &ControlsMenu::CancelChange);
    // This button sits on the controls page but calls OptionsScreens, so its path starts from the
    // options panel again through the helper.
    on(std::string(names::CONTROLS_MENU) + "/ResetControlsButton", [](OptionsScreens& s) { s.ControlsSetter(0); });
    if (GameObject* o = controls->FindChild("Gamepad/Rumble/RumbleToggle"))
        if (auto* toggle = o->GetComponent<engine::Toggle>())
            toggle->onValueChanged.AddListener(
                [options](bool)
                {
                    if (OptionsScreens* s = options.Get())
                        s->RumbleHandler();
                });
    if (GameObject* o = controls->FindChild("Gamepad/Rumble/RumbleMultiSlider"))
        if (auto* slider = o->GetComponent<engine::Slider>())
            slider->onValueChanged.AddListener(
                [options](float)
                {
                    if (OptionsScreens* s = options.Get())
                        s->RumbleMultiHandler();
                });
    engine::Handle<GameObject> controlsPage(controls);
    // The click keeps the two name pointers and not copies of the text, so callers must pass
    // strings that live as long as the program, such as constants.
    auto tab = [&](const char* button, const char* shown, const char* hidden)
    {
        if (engine::Button* b = ButtonAt(*controls, std::string("ControlsCategories/") + button))
            ui::OnClick(*b,
                        [controlsPage, shown, hidden]
                        {
                            if (GameObject* c = controlsPage.Get())
                                ShowTab(*c, shown, hidden);
                        });
    };
    tab("KeyboardButton", names::KEYBOARD_GROUP, names::GAMEPAD_GROUP);
    tab("GamepadButton", names::GAMEPAD_GROUP, names::KEYBOARD_GROUP);
    // A further action on the entry that opens the controls page: it puts the page back on the
    // keyboard group, even if the player last left it on the gamepad group.
    if (engine::Button* b = ButtonAt(root, base + central + "ControlsButton"))
        ui::OnClick(*b,
                    [controlsPage]
                    {
                        if (GameObject* c = controlsPage.Get())
                            ShowTab(*c, names::KEYBOARD_GROUP, names::GAMEPAD_GROUP);
                    });
}

// Adds VideoOptions to the root even when the video page is missing, in which case nothing is
// wired to it.
void WireVideo(GameObject& root)
{
    engine::Handle<VideoOptions> video(&root.AddComponent<VideoOptions>());
    GameObject* page = root.FindChild(std::string(names::OPTIONS_PANEL) + "/" + names::VIDEO_MENU);
    if (!page)
        return;
    // These paths are relative to the video page, not to the options panel. Each slider calls its
    // method without the new value.
    const std::pair<const char*, void (VideoOptions::*)()> sliders[] = {
        {"ScreenMenu/WindowMode/ScreenModeSlider", &VideoOptions::ChangeScreenMode},
        {"ScreenMenu/Resolution/ResolutionSlider", &VideoOptions::ChangeScreenResolution},
        {"ScreenMenu/Refresh/RefreshSlider", &VideoOptions::ChangeRefresh},
        {"GraphicsMenu/NPCMode/NPCSlider", &VideoOptions::ChangeNPCScale},
        {"GraphicsMenu/Bloom/BloomSlider", &VideoOptions::ChangeBloom}};
    for (const auto& [path, action] : sliders)
        if (GameObject* o = page->FindChild(path))
            if (auto* slider = o->GetComponent<engine::Slider>())
                slider->onValueChanged.AddListener(
                    [video, action = action](float)
                    {
                        if (VideoOptions* v = video.Get())
                            (v->*action)();
                    });
    // Covers the tabs, the validate and default buttons, and the yes and no answers of both
    // confirmation dialogs. The two dialogs have separate methods, so a yes to changes and a yes
    // to defaults must not be swapped.
    const std::pair<const char*, void (VideoOptions::*)()> buttons[] = {
        {"Tabs/ScreenButton", &VideoOptions::ScreenSettingsPanel},
        {"Tabs/Graphics", &VideoOptions::GraphicsSettingsPanel},
        {"Validate", &VideoOptions::ValuesChanged},
        {"ToDefaultButton", &VideoOptions::ToDefault},
        {"ConfirmChanges/Changes/ChangeYesButton", &VideoOptions::ConfirmChanges},
        {"ConfirmChanges/Changes/ChangeNoButton", &VideoOptions::CancelChanges},
        {"ConfirmChanges/Default/DefaultYesButton", &VideoOptions::ConfirmDefault},
        {"ConfirmChanges/Default/DefaultNoButton", &VideoOptions::CancelDefault}};
    for (const auto& [path, action] : buttons)
        WireTo(*page, path, video, action);
    // The menu entry that opens the video page also calls the method of its screen tab, so the
    // page opens on that tab whichever one was used last.
    WireTo(root,
           std::string(names::OPTIONS_PANEL) + "/" + names::OPTIONS_MAIN + "/" + names::CENTRAL_MENU + "/VideoButton",
           video, &VideoOptions::ScreenSettingsPanel);
}

// Wires movement between the options pages through MenuManager. Each entry pairs a button of the
// options main page with the page it opens, and the page name also leads to that page's back
// button.
void WireOptions(GameObject& root, engine::Handle<MenuManager> menu)
{
    const std::string options = std::string(names::OPTIONS_PANEL) + "/";
    const std::string central = options + names::OPTIONS_MAIN + "/" + names::CENTRAL_MENU + "/";
    const std::pair<const char*, const char*> entries[] = {
        {"VideoButton", names::VIDEO_MENU},       {"AudioButton", names::AUDIO_MENU},
        {"ControlsButton", names::CONTROLS_MENU}, {"OtherButton", names::OTHER_MENU},
        {"CreditsButton", names::CREDITS_PANEL},  {"QuitButton", names::QUIT_PANEL}};
    // For "VideoButton" this makes the click open the video page, and wires the back button found
    // under that same page to Back(2). A page without a back button is simply skipped.
    for (const auto& [button, page] : entries)
    {
        const std::string shown = page;
        Wire(root, central + button, menu, [shown](MenuManager& m) { m.OpenOptionsPage(shown); });
        Wire(root, options + page + "/" + names::BACK_BUTTON, menu, [](MenuManager& m) { m.Back(2); });
    }
    Wire(root, options + names::OPTIONS_MAIN + "/" + names::BACK_BUTTON, menu, [](MenuManager& m) { m.Back(3); });
    const std::string quit = options + names::QUIT_PANEL + "/" + names::CENTRAL_MENU + "/";
    // Refusing to quit does the same as a back button of a subpage: both call Back(2).
    Wire(root, quit + "NoButton", menu, [](MenuManager& m) { m.Back(2); });
    Wire(root, quit + "YesButton", menu, [](MenuManager& m) { m.Quit(); });
}

// A lair button calls the lair when clicked.
void WireLair(GameObject& lairPanel, const std::string& path, engine::Handle<LairController> lair,
              void (LairController::*action)())
{
    // Does for the lair what WireTo does for any controller, including skipping a path that is not
    // found.
    engine::Button* button = ButtonAt(lairPanel, path);
    if (!button)
        return;
    ui::OnClick(*button,
                [lair, action]
                {
                    if (LairController* l = lair.Get())
                        (l->*action)();
                });
}

// Adds and wires the controllers of the shop panel: the switcher, then upgrades, items and ships.
// Each shop is optional, and its controller is only added if its panel exists. The confirmation
// dialogs hang under the shop panel itself, so their paths start there and not at the single shop.
void WireShops(GameObject& root, engine::Handle<MenuManager> menu)
{
    GameObject* shops = root.FindChild(names::SHOP_PANEL);
    if (!shops)
        return;
    // Starts empty and is filled only if the switch panel exists. Listeners copy the handle when
    // they are wired, so it must be set before the tabs and shop buttons below. If it stays empty,
    // those buttons are wired but do nothing.
    engine::Handle<SwitchShopController> switcher;
    if (GameObject* panel = shops->FindChild(names::SWITCH_SHOP_PANEL))
    {
        switcher = &panel->AddComponent<SwitchShopController>();
        WireTo(*panel, "ShipsButton", switcher, &SwitchShopController::SwitchToShipShopScreen);
        WireTo(*panel, "UpgradesButton", switcher, &SwitchShopController::SwitchToUpgradeShopScreen);
        WireTo(*panel, "ItemsButton", switcher, &SwitchShopController::SwitchToItemsShopScreen);
        WireTo(*panel, "BackButton", switcher, &SwitchShopController::BackToCurrentShopScreen);
        for (const char* name : {"ShipsButton", "UpgradesButton", "ItemsButton"})
            if (engine::Button* b = ButtonAt(*panel, name))
            {
                // The description depends on which button is selected, so the object is captured
                // along with the switcher.
                engine::Handle<GameObject> at(&b->GetObject());
                // Select is the focus event, so the description follows the selection, as when
                // moving with a pad, and not only a click.
                b->GetObject().AddComponent<engine::EventTrigger>().AddEntry(engine::UiEventType::Select,
                                                                             [switcher, at](const engine::UiEventData&)
                                                                             {
                                                                                 if (SwitchShopController* s =
                                                                                         switcher.Get())
                                                                                     s->ShopDescription(at.Get());
                                                                             });
            }
    }
    WireTo(*shops, "TopMenu/ShipsTab", switcher, &SwitchShopController::SwitchToShipShopScreen);
    WireTo(*shops, "TopMenu/UpgradesTab", switcher, &SwitchShopController::SwitchToUpgradeShopScreen);
    WireTo(*shops, "TopMenu/ItemsTab", switcher, &SwitchShopController::SwitchToItemsShopScreen);
    // The three shops share the same frame: a back button, a way to the lair and a button that
    // opens the choice of shops.
    for (const char* shop : {names::SHIP_SHOP, names::UPGRADE_SHOP, names::ITEMS_SHOP})
    {
        const std::string at = std::string(shop) + "/";
        Wire(*shops, at + names::BACK_BUTTON, menu, [](MenuManager& m) { m.Back(5); });
        Wire(*shops, at + "Lair_Button", menu, [](MenuManager& m) { m.ShopsToLair(); });
        WireTo(*shops, at + "SwitchShop_Button", switcher, &SwitchShopController::SwitchToTriChoiceButton);
    }
    if (GameObject* upgrades = shops->FindChild(names::UPGRADE_SHOP))
    {
        engine::Handle<UpgradeShopController> up(&upgrades->AddComponent<UpgradeShopController>());
        // Each row's path is paired with a statistic number, from 1 for HP to 8 for Repair. The
        // part after the slash also names the buy button.
        const std::pair<const char*, int> stats[] = {
            {"Column 1/HP", 1},        {"Column 1/Armor", 2},   {"Column 1/Speed", 3},  {"Column 1/Rotate", 4},
            {"Column 2/Inventory", 5}, {"Column 2/Cannons", 6}, {"Column 2/Reload", 7}, {"Column 2/Repair", 8}};
        for (const auto& [row, statistic] : stats)
        {
            // The button's name repeats the row's last part: "Column 1/HP" gives
            // "CentralMenu/Column 1/HP/BuyUpgrade_HP".
            const std::string path = std::string("CentralMenu/") + row + "/BuyUpgrade_" +
                                     std::string(row).substr(std::string(row).find('/') + 1);
            // Families lie 100 apart above the base, so HP is FAMILY_BASE + 100 and Repair
            // FAMILY_BASE + 800. A changed statistic number would make the button buy another
            // upgrade.
            const int family = UpgradeShopController::FAMILY_BASE + 100 * statistic;
            if (engine::Button* b = ButtonAt(*upgrades, path))
                ui::OnClick(*b,
                            [up, family]
                            {
                                if (UpgradeShopController* u = up.Get())
                                    u->BuyUpgrade(family);
                            });
        }
        WireTo(*upgrades, "ShopPanel/ChosenShip/LeftArrow", up, &UpgradeShopController::SwitchLastShip);
        WireTo(*upgrades, "ShopPanel/ChosenShip/RightArrow", up, &UpgradeShopController::SwitchNextShip);
        // The two dialog buttons are found from the shop panel, though they call the upgrade
        // controller.
        WireTo(*shops, "Upgrade_ConfirmBuy/Background/Buy", up, &UpgradeShopController::ConfirmBuyUpgrade);
        WireTo(*shops, "Upgrade_ConfirmBuy/Background/NoButton", up, &UpgradeShopController::CancelBuyUpgrade);
    }
    if (GameObject* items = shops->FindChild(names::ITEMS_SHOP))
    {
        engine::Handle<ItemsShopController> it(&items->AddComponent<ItemsShopController>());
        // Item buttons are not listed in code: each direct child with a Button in these two groups
        // becomes one, and children without a Button are passed over. An item can therefore be
        // added in the UI file alone, as long as its name is a keyword the configuration knows.
        for (const char* group : {"CentralMenu/ItemPanel/Weapons", "CentralMenu/ItemPanel/Bonus"})
            if (GameObject* buttons = items->FindChild(group))
                for (GameObject* o : buttons->Children())
                    if (auto* b = o->GetComponent<engine::Button>())
                    {
                        // The object's name is the item's keyword, so renaming the object changes
                        // what the button looks up. It is copied here for use at click time.
                        const std::string keyword = o->Name();
                        ui::OnClick(*b,
                                    [it, keyword]
                                    {
                                        // The id is looked up on each click, so it comes from the
                                        // configuration as it is then and not as it was when the
                                        // menu was built.
                                        if (ItemsShopController* s = it.Get())
                                            s->LoadItemDefinition(ItemsShopController::ItemIdOf(
                                                GameConfigurationManager::Of(s->Instance()), keyword));
                                    });
                    }
        if (engine::Button* b = ButtonAt(*items, "CentralMenu/ItemPanel/Description/BuyItem"))
            ui::OnClick(*b,
                        [it]
                        {
                            if (ItemsShopController* s = it.Get())
                                s->BuyItem(0);
                        });
        WireTo(*items, "ShopPanel/ChosenShip/LeftArrow", it, &ItemsShopController::SwitchLastShip);
        WireTo(*items, "ShopPanel/ChosenShip/RightArrow", it, &ItemsShopController::SwitchNextShip);
        WireTo(*shops, "Item_ConfirmBuy/Background/Buy", it, &ItemsShopController::ConfirmBuyItem);
        WireTo(*shops, "Item_ConfirmBuy/Background/NoButton", it, &ItemsShopController::CancelBuyItem);
    }
    GameObject* ships = shops->FindChild(names::SHIP_SHOP);
    // The ship shop is the last part, so leaving here skips nothing else.
    if (!ships)
        return;
    engine::Handle<ShipShopController> shop(&ships->AddComponent<ShipShopController>());
    // The category buttons, the arrows, the trial and the purchase all act on the same controller.
    // The paths follow the nesting in the UI file, so moving an object there, such as the deeply
    // placed TryShip, breaks its entry without a message.
    const std::pair<const char*, void (ShipShopController::*)()> buttons[] = {
        {"LeftMenu/CategoriesMenu/SloopCategory", &ShipShopController::SwitchToSloopShip},
        {"LeftMenu/CategoriesMenu/CorvettesCategory", &ShipShopController::SwitchToCorvetteShip},
        {"LeftMenu/CategoriesMenu/GalleonsCategory", &ShipShopController::SwitchToGalleonShip},
        {"CentralMenu/ChosenShip/LeftArrow", &ShipShopController::SwitchLastShip},
        {"CentralMenu/ChosenShip/RightArrow", &ShipShopController::SwitchNextShip},
        {"CentralMenu/ChosenShip/ShipPlacement/FXChosenBoat/ShipImage/TryShip", &ShipShopController::TryShip},
        {"CentralMenu/PriceButton", &ShipShopController::BuyShip}};
    for (const auto& [path, action] : buttons)
        WireTo(*ships, path, shop, action);
    WireTo(*shops, "Ship_ConfirmBuy/Background/Buy", shop, &ShipShopController::ConfirmBuyShip);
    WireTo(*shops, "Ship_ConfirmBuy/Background/NoButton", shop, &ShipShopController::CancelBuyShip);
}

// Wires the shops and then the lair. The shops go first so that a missing lair panel, which ends
// the function, does not leave them unwired.
void WireFleet(GameObject& root, engine::Handle<MenuManager> menu)
{
    WireShops(root, menu);

    GameObject* lairPanel = root.FindChild(names::LAIR_PANEL);
    if (!lairPanel)
        return;
    auto& lairController = lairPanel->AddComponent<LairController>();
    engine::Handle<LairController> lair(&lairController);
    // Paths are relative to the lair panel. The table goes through the lair's whole course:
    // choosing an island, viewing, changing or repairing a ship, and setting sail, with the way
    // back from each panel.
    const std::pair<const char*, void (LairController::*)()> buttons[] = {
        {"LairMainPanel/Background/SloopIsland", &LairController::SwitchToOwnedSloops},
        {"LairMainPanel/Background/CorvetteIsland", &LairController::SwitchToOwnedCorvettes},
        {"LairMainPanel/Background/GalleonIsland", &LairController::SwitchToOwnedGalleons},
        {"LairMainPanel/BackButton", &LairController::ReturnToMainMenu},
        {"LairShipsPanel/ViewShip_Button", &LairController::OpenViewShipPanel},
        {"LairShipsPanel/ChangeShip_Button", &LairController::OpenChangeShipPanel},
        {"ChangeShipPanel/ChooseShipPanel/Select_ShipButton", &LairController::LoadChosenShip},
        {"ChangeShipPanel/BackButton", &LairController::CloseChangeShipPanel},
        {"LairShipsPanel/SetSail_Button", &LairController::OpenSetSailPanel},
        {"LairShipsPanel/BackToMenu_Button", &LairController::ReturnToMainLair},
        {"ViewSelectedShipPanel/SelectedShipDescription_Details/RepairButton", &LairController::OpenRepairPanel},
        {"ViewSelectedShipPanel/UpgradeButton", &LairController::UpgradeChosenShip},
        {"ViewSelectedShipPanel/BackButton", &LairController::CloseViewShipPanel},
        {"SetSailPanel/BackgroundSetSail/FreeSailButton", &LairController::FreeSail},
        {"SetSailPanel/BackgroundSetSail/JoinRoomButton", &LairController::ChooseShipToLobby},
        {"SetSailPanel/BackButton", &LairController::CloseSetSailPanel},
        {"ConfirmRepair/Background/Buy", &LairController::ConfirmRepairShip},
        {"ConfirmRepair/Background/NoButton", &LairController::CancelRepairShip}};
    for (const auto& [path, action] : buttons)
        WireLair(*lairPanel, path, lair, action);
}

// Makes one audio source per group as a child of the root, so music, effects and voices each play
// through their own source and go away together with the menu.
void BuildAudio(engine::Scene& scene, GameObject& root)
{
    const std::pair<const char*, engine::AudioGroup> sources[] = {{names::MUSIC_SOURCE, engine::AudioGroup::Music},
                                                                  {names::SFX_SOURCE, engine::AudioGroup::Sfx},
                                                                  {names::VOICES_SOURCE, engine::AudioGroup::Voice}};
    for (const auto& [name, group] : sources)
        scene.CreateObject(name, &root).AddComponent<engine::AudioSource>().group = group;
}

} // namespace

// Builds the whole scene inside one batch. Templates are registered first, then the canvas and its
// components are made, the UI file is loaded, and the wiring comes last.
void BuildMainMenuScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    ui::RegisterMenuTemplates(instance);
    // Any user type other than Login counts as a guest here.
    const bool guest =
        GameConfigurationManager::Of(instance).appUserType != GameConfigurationManager::AppUserType::Login;
    // The lobby counts as available if its scene is registered at this moment, so it has to be
    // registered before the menu is built.
    const bool lobby = instance.Scenes().Has(names::ONLINE_LOBBY_SCENE);

    // Must be matched by EndBatch at the bottom; an early return between the two would leave the
    // batch open.
    scene.BeginBatch();
    GameObject& root = ui::MenuCanvas(scene, names::ROOT);
    root.AddComponent<CheckControllerType>();
    root.AddComponent<engine::Animator>().SetController(MenuManager::NavigationController());
    auto& sounds = root.AddComponent<SoundManagerMenu>();
    sounds.menuMusics = ui::MenuMusicTracks();
    sounds.buttonClip = ui::ButtonClick();
    auto& guestMode = root.AddComponent<GuestMode>();
    guestMode.infoGameMode = ui::INFO_BUBBLE_TEMPLATE;
    BuildAudio(scene, root);
    engine::UiLoader loader(instance);
    (void)loader.Load(scene, MAIN_MENU_UI, &root); // a broken file has logged where it breaks
    // Works on the loaded objects, so it has to follow the load.
    ui::Dress(root);
    // The account services of the menu: presence and the watchdogs, and the top bar's downloads.
    GameObject& tester = scene.CreateObject(names::CONNECTION_TESTER);
    // These three sit on an object of their own outside the canvas, apart from the menu's panels.
    tester.AddComponent<OnlineStatusOnBDD>();
    tester.AddComponent<NetConnectionTester>();
    tester.AddComponent<CheckAppVersion>();
    root.AddComponent<TopMenuController>();
    account_ui::BuildMenuHeader(scene, root);
    account_ui::BuildTopBarScreens(scene, root);
    scene.CreateObject(names::LEADERBOARD_MANAGER).AddComponent<Highscores>();

    // The menu's opening runs when the build ends, once every panel exists.
    auto& menu = root.AddComponent<MenuManager>();
    menu.infoGameMode = ui::INFO_BUBBLE_TEMPLATE;
    engine::Handle<MenuManager> handle(&menu);
    // From here on objects are found by path. Run before the load, these calls would find no
    // buttons and skip them all without a log line.
    WireMainPanel(root, handle, guestMode, guest);
    WireGameModes(root, handle, instance.Service<engine::Localisation>(), lobby);
    Wire(root, std::string(names::GAME_PANEL) + "/" + names::BACK_BUTTON, handle, [](MenuManager& m) { m.Back(1); });
    // Comes before the option and video wiring, which add further actions to the same menu
    // entries.
    WireOptions(root, handle);
    WireOptionPages(root);
    WireVideo(root);
    WireFleet(root, handle);
    // The tip component is added only if both the loading screen and its tip object exist.
    if (GameObject* loading = root.FindChild(names::LOADING_SCREEN))
        if (GameObject* tip = loading->FindChild(names::LOADING_TIP))
            loading->AddComponent<LoadingText>().tipText = tip->GetComponent<engine::Text>();
    // Ends the batch once every panel is wired, which is when the menu's opening can run.
    scene.EndBatch();
}

// Only registers the builder under the scene's name and index; nothing is created until the scene
// is built.
void RegisterMainMenuScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(names::SCENE, buildIndex, BuildMainMenuScene);
}

} // namespace game
