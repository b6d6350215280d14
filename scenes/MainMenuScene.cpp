#include "scenes/MainMenuScene.h"

#include "core/GameConfigurationManager.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localisation.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "input/CheckControllerType.h"
#include "menu/GuestMode.h"
#include "menu/LoadingText.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/MenuSounds.h"
#include "menu/SoundManagerMenu.h"
#include "menu/SwitchShopController.h"
#include "menu/UiKit.h"

#include <functional>
#include <string>
#include <vector>

namespace game
{

namespace
{

namespace names = main_menu;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 TOP{0.5f, 1.0f};
constexpr Vec2 BOTTOM{0.5f, 0.0f};
constexpr float MENU_BUTTON_WIDTH = 400.0f;
constexpr float ROW = 66.0f;             // distance between stacked buttons
constexpr float PANEL_OFFSET_Y = -40.0f; // panels sit a little below the centre, under the title

struct Builder
{
    engine::Scene& scene;
    engine::Handle<MenuManager> menu;

    std::string T(const char* key) const { return scene.Instance().Service<engine::Localisation>().Text(key); }

    // A button that calls the menu when clicked.
    engine::Button& MenuButton(GameObject& parent, const std::string& name, const char* key, Vec2 anchor, Vec2 offset,
                               Vec2 size, std::function<void(MenuManager&)> action,
                               ui::ButtonStyle style = ui::ButtonStyle::Normal)
    {
        engine::Button& b = ui::Button(parent, name, T(key), anchor, offset, size, style);
        engine::Handle<MenuManager> h = menu;
        ui::OnClick(b,
                    [h, action]
                    {
                        if (MenuManager* m = h.Get())
                            action(*m);
                    });
        return b;
    }

    // One of a column of buttons under the top of its parent.
    engine::Button& Row(GameObject& parent, int row, const std::string& name, const char* key,
                        std::function<void(MenuManager&)> action, ui::ButtonStyle style = ui::ButtonStyle::Normal)
    {
        return MenuButton(parent, name, key, TOP, {0.0f, -10.0f - ROW * static_cast<float>(row)},
                          {MENU_BUTTON_WIDTH, ui::theme::BUTTON_HEIGHT}, std::move(action), style);
    }

    // A titled page with its column of buttons ("CentralMenu") and a back button at its foot.
    GameObject& Page(GameObject& parent, const std::string& name, const char* titleKey, Vec2 size, int backValue)
    {
        GameObject& page = ui::Panel(parent, name, size, CENTRE, {0.0f, PANEL_OFFSET_Y});
        ui::Title(page, T(titleKey));
        GameObject& central =
            ui::Box(page, names::CENTRAL_MENU, TOP, {0.0f, -80.0f}, {size.x - 40.0f, size.y - 170.0f});
        (void)central;
        MenuButton(page, names::BACK_BUTTON, "Menu.Back", BOTTOM, {0.0f, 20.0f}, {260.0f, 54.0f},
                   [backValue](MenuManager& m) { m.Back(backValue); });
        return page;
    }

    void InfoPosition(engine::Button& button)
    {
        ui::Box(button.GetObject(), names::INFO_POSITION, {1.0f, 0.5f}, {210.0f, 0.0f}, {1.0f, 1.0f});
    }

    // Pointer over a mode button shows its bubble; leaving removes it.
    void Explains(engine::Button& button, std::string bubble)
    {
        auto& trigger = button.GetObject().AddComponent<engine::EventTrigger>();
        engine::Handle<MenuManager> h = menu;
        trigger.AddEntry(engine::UiEventType::PointerEnter,
                         [h, bubble](const engine::UiEventData&)
                         {
                             if (MenuManager* m = h.Get())
                                 m->ExplicationText(bubble);
                         });
        trigger.AddEntry(engine::UiEventType::PointerExit,
                         [h](const engine::UiEventData&)
                         {
                             if (MenuManager* m = h.Get())
                                 m->ExplicationText("Back");
                         });
    }
};

void BuildBackground(Builder& b, GameObject& root)
{
    ui::Backdrop(root, "Background", ui::theme::BACKDROP).GetComponent<engine::Image>()->raycastTarget = false;
    // A sea below a dusk sky, and a low coast on the horizon.
    GameObject& sea = ui::Group(root, "Sea");
    auto* seaRect = sea.GetComponent<engine::RectTransform>();
    seaRect->anchorMin = {0.0f, 0.0f};
    seaRect->anchorMax = {1.0f, 0.38f};
    auto& seaImage = sea.AddComponent<engine::Image>();
    seaImage.color = engine::Color{0.04f, 0.20f, 0.30f, 1.0f};
    seaImage.raycastTarget = false;
    GameObject& coast = ui::Group(root, "Coast");
    auto* coastRect = coast.GetComponent<engine::RectTransform>();
    coastRect->anchorMin = {0.0f, 0.38f};
    coastRect->anchorMax = {1.0f, 0.41f};
    auto& coastImage = coast.AddComponent<engine::Image>();
    coastImage.color = engine::Color{0.10f, 0.16f, 0.14f, 1.0f};
    coastImage.raycastTarget = false;
    engine::Text& title = ui::Label(root, "TitleText", b.T("Menu.Title"), 64.0f, TOP, {0.0f, -78.0f}, {700.0f, 80.0f});
    title.color = ui::theme::GOLD;
    ui::Label(root, "SubtitleText", b.T("Menu.Subtitle"), ui::theme::BODY_SIZE, TOP, {0.0f, -140.0f}, {700.0f, 32.0f})
        .color = ui::theme::INK_DIM;
    engine::Text& version = ui::Label(root, names::GAME_VERSION, "", ui::theme::SMALL_SIZE, {1.0f, 0.0f},
                                      {-16.0f, 10.0f}, {320.0f, 26.0f}, engine::TextAnchor::LowerRight);
    version.color = ui::theme::INK_DIM;
}

// The places the account screens fill: the top bar along the top, then their panels.
void BuildAccountPlaces(engine::Scene& scene, GameObject& root)
{
    GameObject& top = ui::Group(root, names::TOP_MENU);
    auto* rect = top.GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 64.0f};
    for (const char* panel : {names::PLAYER_PANEL, names::MAILS_PANEL, names::FRIENDS_PANEL, names::TRANSACTION_PANEL})
        ui::Group(root, panel).SetActive(false);
    scene.CreateObject(names::CONNECTION_TESTER);
    scene.CreateObject(names::LEADERBOARD_MANAGER);
}

std::vector<engine::Handle<engine::Button>> BuildMainPanel(Builder& b, GameObject& root, bool guest)
{
    GameObject& panel = ui::Panel(root, names::MAIN_PANEL, {480.0f, 470.0f}, CENTRE, {0.0f, PANEL_OFFSET_Y - 40.0f});
    GameObject& central = ui::Box(panel, names::CENTRAL_MENU, TOP, {0.0f, -24.0f}, {440.0f, 420.0f});
    b.Row(central, 0, names::GAME_MODE_BUTTON, "Menu.SetSail", [](MenuManager& m) { m.PlayGame(); });
    engine::Button& lair = b.Row(central, 1, names::LAIR_BUTTON, "Menu.Lair", [](MenuManager& m) { m.Lair(); });
    engine::Button& store = b.Row(central, 2, names::STORE_BUTTON, "Menu.Shops", [](MenuManager& m) { m.Shop(); });
    b.InfoPosition(lair);
    b.InfoPosition(store);
    b.Row(central, 3, names::OPTIONS_BUTTON, "Menu.Options", [](MenuManager& m) { m.Options(); });
    engine::Button& captain =
        b.Row(central, 4, names::NAME_BUTTON, "Menu.Captain", [](MenuManager& m) { m.OpenPlayerInfos(); });
    engine::Image& unread = ui::Picture(captain.GetObject(), "UnreadMails", {1.0f, 1.0f}, {-14.0f, -14.0f},
                                        {16.0f, 16.0f}, ui::theme::WARNING);
    unread.GetObject().SetActive(false);
    b.Row(
        central, 5, names::DISCONNECT_BUTTON, guest ? "Menu.QuitGame" : "Menu.Logout",
        [](MenuManager& m) { m.Disconnect(); }, ui::ButtonStyle::Danger);
    return {&lair, &store, &captain};
}

void BuildGamePanel(Builder& b, GameObject& root, bool lobby)
{
    GameObject& page = b.Page(root, names::GAME_PANEL, "Menu.ChooseMode", {520.0f, 450.0f}, 1);
    GameObject& central = *page.FindChild(names::CENTRAL_MENU);
    struct Mode
    {
        const char* name;
        const char* key;
        const char* mode;
    };
    const Mode modes[] = {{names::GOLDEN_RUN_BUTTON, "Menu.GoldenRun", "GoldenRun"},
                          {names::CHALLENGE_BUTTON, "Menu.Challenge", "Challenge"},
                          {names::FREE_MODE_BUTTON, "Menu.FreeMode", "FreeMode"},
                          {names::MULTIPLAYER_BUTTON, "Menu.Multiplayer", "OnlineLobby"}};
    for (int i = 0; i < 4; ++i)
    {
        const std::string mode = modes[i].mode;
        engine::Button& button =
            b.Row(central, i, modes[i].name, modes[i].key, [mode](MenuManager& m) { m.PlayMode(mode); });
        b.InfoPosition(button);
        b.Explains(button, mode);
        if (mode == "OnlineLobby" && !lobby)
        {
            // Without the lobby in this build the button says so instead of doing nothing.
            if (engine::Text* caption = ui::CaptionOf(button))
                caption->text += " - " + b.T("Menu.NotAvailable");
            button.SetInteractable(false);
        }
    }
    page.SetActive(false);
}

void BuildOptions(Builder& b, GameObject& root)
{
    GameObject& options = ui::Group(root, names::OPTIONS_PANEL);
    GameObject& home = b.Page(options, names::OPTIONS_MAIN, "Menu.Options", {480.0f, 540.0f}, 3);
    GameObject& central = *home.FindChild(names::CENTRAL_MENU);
    struct Entry
    {
        const char* name;
        const char* key;
        const char* page;
    };
    const Entry entries[] = {
        {"VideoButton", "Menu.Video", names::VIDEO_MENU},          {"AudioButton", "Menu.Audio", names::AUDIO_MENU},
        {"ControlsButton", "Menu.Controls", names::CONTROLS_MENU}, {"OtherButton", "Menu.Other", names::OTHER_MENU},
        {"CreditsButton", "Menu.Credits", names::CREDITS_PANEL},   {"QuitButton", "Menu.QuitGame", names::QUIT_PANEL}};
    for (int i = 0; i < 6; ++i)
    {
        const std::string page = entries[i].page;
        b.Row(
            central, i, entries[i].name, entries[i].key, [page](MenuManager& m) { m.OpenOptionsPage(page); },
            i == 5 ? ui::ButtonStyle::Danger : ui::ButtonStyle::Normal);
    }

    const Vec2 pageSize{640.0f, 520.0f};
    GameObject& video = b.Page(options, names::VIDEO_MENU, "Menu.Video", pageSize, 2);
    ui::Group(video, "ScreenMenu");
    ui::Group(video, "GraphicsMenu");
    b.Page(options, names::AUDIO_MENU, "Menu.Audio", pageSize, 2);
    GameObject& controls = b.Page(options, names::CONTROLS_MENU, "Menu.Controls", pageSize, 2);
    GameObject& categories = ui::Box(controls, "ControlsCategories", TOP, {0.0f, -80.0f}, {560.0f, 50.0f});
    ui::Button(categories, "KeyboardButton", b.T("Menu.Keyboard"), {0.0f, 0.5f}, {140.0f, 0.0f}, {260.0f, 46.0f},
               ui::ButtonStyle::Tab);
    ui::Button(categories, "GamepadButton", b.T("Menu.Gamepad"), {1.0f, 0.5f}, {-140.0f, 0.0f}, {260.0f, 46.0f},
               ui::ButtonStyle::Tab);
    ui::Group(controls, "Keyboard");
    ui::Group(controls, "Gamepad");
    b.Page(options, names::OTHER_MENU, "Menu.Other", pageSize, 2);
    b.Page(options, names::LANG_PANEL, "Menu.Language", pageSize, 2);
    GameObject& credits = b.Page(options, names::CREDITS_PANEL, "Menu.Credits", pageSize, 2);
    ui::Label(credits, "CreditsText", b.T("Menu.CreditsText"), ui::theme::BODY_SIZE, TOP, {0.0f, -110.0f},
              {580.0f, 300.0f}, engine::TextAnchor::UpperCenter);
    GameObject& quit = b.Page(options, names::QUIT_PANEL, "Menu.QuitGame", {520.0f, 320.0f}, 2);
    ui::Label(quit, "QuitText", b.T("Menu.QuitQuestion"), ui::theme::BODY_SIZE, TOP, {0.0f, -90.0f}, {460.0f, 40.0f});
    GameObject& quitCentral = *quit.FindChild(names::CENTRAL_MENU);
    b.MenuButton(quitCentral, "NoButton", "Menu.No", {0.0f, 0.0f}, {110.0f, 40.0f}, {200.0f, 54.0f},
                 [](MenuManager& m) { m.Back(2); });
    b.MenuButton(
        quitCentral, "YesButton", "Menu.Yes", {1.0f, 0.0f}, {-110.0f, 40.0f}, {200.0f, 54.0f},
        [](MenuManager& m) { m.Quit(); }, ui::ButtonStyle::Danger);
    // The quit page's back button would duplicate "No".
    if (GameObject* back = quit.FindChild(names::BACK_BUTTON))
        back->SetActive(false);
    options.SetActive(false);
}

void BuildLair(Builder& b, GameObject& root)
{
    GameObject& lair = ui::Group(root, names::LAIR_PANEL);
    GameObject& home = b.Page(lair, "LairMainPanel", "Menu.Lair", {760.0f, 460.0f}, 4);
    GameObject& islands = ui::Box(home, "Background", TOP, {0.0f, -90.0f}, {700.0f, 240.0f});
    const char* classes[][2] = {{"SloopIsland", "Menu.CategorySloop"},
                                {"CorvetteIsland", "Menu.CategoryCorvette"},
                                {"GalleonIsland", "Menu.CategoryGalleon"}};
    for (int i = 0; i < 3; ++i)
        ui::Button(islands, classes[i][0], b.T(classes[i][1]), {0.5f, 1.0f},
                   {-230.0f + 230.0f * static_cast<float>(i), -100.0f}, {210.0f, 160.0f});
    lair.SetActive(false);
}

void BuildShops(Builder& b, GameObject& root)
{
    GameObject& shops = ui::Group(root, names::SHOP_PANEL);
    GameObject& tabs = ui::Box(shops, "TopMenu", TOP, {0.0f, -80.0f}, {700.0f, 50.0f});
    const char* tabNames[][2] = {{names::SHIP_SHOP_TAB, "SwitchShop.ShipsTab"},
                                 {names::UPGRADE_SHOP_TAB, "SwitchShop.UpgradesTab"},
                                 {names::ITEMS_SHOP_TAB, "SwitchShop.ItemsTab"}};
    for (int i = 0; i < 3; ++i)
        ui::Button(tabs, tabNames[i][0], b.T(tabNames[i][1]), {0.5f, 0.5f},
                   {-235.0f + 235.0f * static_cast<float>(i), 0}, {225.0f, 46.0f}, ui::ButtonStyle::Tab);
    const Vec2 shopSize{700.0f, 480.0f};
    b.Page(shops, names::SHIP_SHOP, "Menu.ShipShop", shopSize, 5);
    b.Page(shops, names::UPGRADE_SHOP, "Menu.UpgradeShop", shopSize, 5);
    b.Page(shops, names::ITEMS_SHOP, "Menu.ItemsShop", shopSize, 5);
    GameObject& switcher = ui::Panel(shops, names::SWITCH_SHOP_PANEL, {560.0f, 300.0f}, CENTRE, {});
    switcher.AddComponent<SwitchShopController>();
    switcher.SetActive(false);
    shops.SetActive(false);
}

void BuildLoadingScreen(Builder& b, GameObject& root)
{
    GameObject& loading = ui::Backdrop(root, names::LOADING_SCREEN, engine::Color{0.02f, 0.05f, 0.09f, 0.97f});
    ui::Label(loading, "LoadingTitle", b.T("Menu.Loading"), ui::theme::TITLE_SIZE, CENTRE, {0.0f, 90.0f},
              {600.0f, 60.0f})
        .color = ui::theme::GOLD;
    ui::Slider(loading, names::LOADING_SLIDER, CENTRE, {0.0f, 20.0f}, {600.0f, 26.0f}, false);
    ui::Label(loading, names::LOADING_PERCENT, "0.00%", ui::theme::HEADING_SIZE, CENTRE, {0.0f, -28.0f},
              {300.0f, 40.0f});
    engine::Text& tip =
        ui::Label(loading, names::LOADING_TIP, "", ui::theme::BODY_SIZE, CENTRE, {0.0f, -110.0f}, {660.0f, 90.0f});
    tip.color = ui::theme::INK_DIM;
    loading.AddComponent<LoadingText>().tipText = &tip;
}

void BuildAudio(engine::Scene& scene, GameObject& root)
{
    const std::pair<const char*, engine::AudioGroup> sources[] = {{names::MUSIC_SOURCE, engine::AudioGroup::Music},
                                                                  {names::SFX_SOURCE, engine::AudioGroup::Sfx},
                                                                  {names::VOICES_SOURCE, engine::AudioGroup::Voice}};
    for (const auto& [name, group] : sources)
        scene.CreateObject(name, &root).AddComponent<engine::AudioSource>().group = group;
}

} // namespace

void BuildMainMenuScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    ui::RegisterMenuTemplates(instance);
    const bool guest =
        GameConfigurationManager::Of(instance).appUserType != GameConfigurationManager::AppUserType::Login;
    const bool lobby = instance.Scenes().Has(names::ONLINE_LOBBY_SCENE);

    scene.BeginBatch();
    GameObject& root = ui::MenuCanvas(scene, names::ROOT);
    root.AddComponent<CheckControllerType>();
    root.AddComponent<engine::Animator>().SetController(MenuManager::NavigationController());
    auto& sounds = root.AddComponent<SoundManagerMenu>();
    sounds.menuMusics = ui::MenuMusicTracks();
    sounds.buttonClip = ui::ButtonClick();
    auto& guestMode = root.AddComponent<GuestMode>();
    guestMode.infoGameMode = ui::INFO_BUBBLE_TEMPLATE;
    // The menu's opening runs when the build ends, so it finds the panels built after it.
    Builder b{scene, {}};
    BuildAudio(scene, root);
    BuildBackground(b, root);
    BuildAccountPlaces(scene, root);
    auto& menu = root.AddComponent<MenuManager>();
    menu.infoGameMode = ui::INFO_BUBBLE_TEMPLATE;
    b.menu = &menu;
    const auto locked = BuildMainPanel(b, root, guest);
    guestMode.mainMenuButtons = locked;
    engine::Handle<GuestMode> guestHandle(&guestMode);
    for (const auto& button : locked)
    {
        auto& trigger = button.Get()->GetObject().AddComponent<engine::EventTrigger>();
        engine::Handle<GameObject> at(&button.Get()->GetObject());
        trigger.AddEntry(engine::UiEventType::PointerEnter,
                         [guestHandle, at](const engine::UiEventData&)
                         {
                             if (GuestMode* g = guestHandle.Get())
                                 g->ExplicationTextHorizontal(at.Get());
                         });
        trigger.AddEntry(engine::UiEventType::PointerExit,
                         [guestHandle, at](const engine::UiEventData&)
                         {
                             if (GuestMode* g = guestHandle.Get())
                                 g->RemoveExplicationText(at.Get());
                         });
    }
    BuildGamePanel(b, root, lobby);
    BuildOptions(b, root);
    BuildLair(b, root);
    BuildShops(b, root);
    BuildLoadingScreen(b, root);
    scene.EndBatch();
}

void RegisterMainMenuScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(names::SCENE, buildIndex, BuildMainMenuScene);
}

} // namespace game
