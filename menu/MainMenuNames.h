/*
 * Supplies string constants for the menu scene: object names, child paths, animator triggers and
 * the scenes to launch. A path with slashes is relative to the object the look-up starts from,
 * which differs between constants: some start at a panel, others at the menu object itself.
 * MenuManager resolves many of them once when it is created and keeps the handles. Several paths
 * repeat names that also stand alone here, and the compiler does not link the two, so a rename in
 * the scene has to be carried to each copy.
 */
#pragma once
// The names of the "MainMenu" scene's objects that code looks up, spelled once.
namespace game::main_menu
{

inline constexpr const char* SCENE = "MainMenu";
inline constexpr int BUILD_INDEX = 2;

inline constexpr const char* ROOT = "MenuCanvas";
inline constexpr const char* GAME_VERSION = "GameVersion";
inline constexpr const char* TITLE_TEXT = "TitleText";
inline constexpr const char* SUBTITLE_TEXT = "SubtitleText";
inline constexpr const char* MUSIC_SOURCE = "Music_Source";
inline constexpr const char* SFX_SOURCE = "SFX_Source";
inline constexpr const char* VOICES_SOURCE = "Voices_Source";
inline constexpr const char* SCREEN_ORIENT = "ScreenOrientation";
inline constexpr const char* SCREEN_PORTRAIT = "PortraitButton";
inline constexpr const char* SCREEN_LANDSCAPE = "LandscapeButton";

// Places the account screens fill (top bar, player panel, mails, friends, transactions, presence).
inline constexpr const char* TOP_MENU = "TopMenu";
inline constexpr const char* PLAYER_PANEL = "PlayerPanel";
inline constexpr const char* MAILS_PANEL = "MailsPanel";
inline constexpr const char* FRIENDS_PANEL = "FriendsListPanel";
inline constexpr const char* TRANSACTION_PANEL = "TransactionPanel";
inline constexpr const char* CONNECTION_TESTER = "ConnectionTester";
inline constexpr const char* LEADERBOARD_MANAGER = "LeaderboardManager";
inline constexpr const char* STAND_BY_PANEL = "StandByPanel";

// Main panel.
inline constexpr const char* MAIN_PANEL = "MainPanel";
// Looked up from MAIN_PANEL. It joins CENTRAL_MENU and GAME_MODE_BUTTON, and the button it reaches
// gets the focus when the menu returns to the main panel.
inline constexpr const char* MAIN_FOCUS = "CentralMenu/GameModeButton";
inline constexpr const char* CENTRAL_MENU = "CentralMenu";
inline constexpr const char* GAME_MODE_BUTTON = "GameModeButton";
inline constexpr const char* LAIR_BUTTON = "LairButton";
inline constexpr const char* STORE_BUTTON = "StoreButton";
inline constexpr const char* OPTIONS_BUTTON = "OptionsButton";
inline constexpr const char* NAME_BUTTON = "NameButton";
// Sits below NAME_BUTTON and is looked up from MAIN_PANEL; the menu shows or hides it each frame.
inline constexpr const char* UNREAD_MAILS = "NameButton/UnreadMails";
inline constexpr const char* CONVERT_BUTTON = "ConvertButton";
inline constexpr const char* DISCONNECT_BUTTON = "Disconnect";
inline constexpr const char* QUIT_BUTTON = "QuitGameButton";
// The child of a button under which an information bubble is placed; the bubble table in
// MenuManager.cpp writes it out as part of longer paths.
inline constexpr const char* INFO_POSITION = "InfoPosition";

// Game modes.
inline constexpr const char* GAME_PANEL = "GameModePanel";
// Looked up from GAME_PANEL; takes the focus when the game modes open.
inline constexpr const char* GAME_FOCUS = "CentralMenu/GoldenRunButton";
inline constexpr const char* GOLDEN_RUN_BUTTON = "GoldenRunButton";
inline constexpr const char* CHALLENGE_BUTTON = "ChallengeButton";
inline constexpr const char* FREE_MODE_BUTTON = "FreeModeButton";
inline constexpr const char* MULTIPLAYER_BUTTON = "MultiplayerButton";
inline constexpr const char* BACK_BUTTON = "BackButton";

// Options.
inline constexpr const char* OPTIONS_PANEL = "OptionsPanel";
inline constexpr const char* OPTIONS_MAIN = "OptionsMain";
// Starts at OPTIONS_MAIN, while VIDEO_ENTRY names the same button from the menu object down, so
// moving the button changes both.
inline constexpr const char* OPTIONS_FOCUS = "CentralMenu/VideoButton";
inline constexpr const char* VIDEO_ENTRY = "OptionsPanel/OptionsMain/CentralMenu/VideoButton";
inline constexpr const char* CONTROLS_ENTRY = "OptionsPanel/OptionsMain/CentralMenu/ControlsButton";
inline constexpr const char* CREDITS_PANEL = "CreditsPanel";
inline constexpr const char* VIDEO_MENU = "VideoMenu";
inline constexpr const char* CONTROLS_MENU = "ControlsMenu";
inline constexpr const char* AUDIO_MENU = "AudioMenu";
inline constexpr const char* OTHER_MENU = "OtherMenu";
inline constexpr const char* LANG_PANEL = "ChangeLangPanel";
inline constexpr const char* QUIT_PANEL = "QuitPanel";
// Tabs of the video and controls pages, by path below the menu object.
inline constexpr const char* SCREEN_MENU = "OptionsPanel/VideoMenu/ScreenMenu";
inline constexpr const char* GRAPHICS_MENU = "OptionsPanel/VideoMenu/GraphicsMenu";
// Only the last step names the tab; KEYBOARD_GROUP repeats that name alone.
inline constexpr const char* KEYBOARD_TAB = "OptionsPanel/ControlsMenu/Keyboard";
inline constexpr const char* GAMEPAD_TAB = "OptionsPanel/ControlsMenu/Gamepad";
inline constexpr const char* CONTROLS_CATEGORIES = "OptionsPanel/ControlsMenu/ControlsCategories";
inline constexpr const char* KEYBOARD_GROUP = "Keyboard";
inline constexpr const char* GAMEPAD_GROUP = "Gamepad";
inline constexpr const char* KEYBOARD_BUTTON = "OptionsPanel/ControlsMenu/ControlsCategories/KeyboardButton";
// The rows list of the keyboard tab, and the layout chooser at its end.
inline constexpr const char* CONTROLS_ROWS = "OptionsPanel/ControlsMenu/Keyboard/Scroll View/Viewport/Content";
inline constexpr const char* CONTROLS_SETTER = "Setter";
inline constexpr const char* CONTROLS_SETTER_OPEN = "Config/ChooseButton";
inline constexpr const char* CONTROLS_SETTER_CHOOSER = "Config/Scroll View";
// The chooser's entries: the default keys, then the two layouts.
inline constexpr const char* CONTROLS_SETTER_ENTRIES[] = {"DefaultKeys", "Layout1", "Layout2"};

// Lair and shops.
inline constexpr const char* LAIR_PANEL = "LairPanel";
// Starts at LAIR_PANEL, with the lair's own MAIN_PANEL as its first step.
inline constexpr const char* LAIR_FOCUS = "LairMainPanel/Background/SloopIsland";
inline constexpr const char* SHOP_PANEL = "ShopPanel";
// The menu manager shows and hides the shop panels one by one, because the animator states switch
// only SHOP_PANEL as a whole.
inline constexpr const char* SHIP_SHOP = "Shop_ShipsPanel";
inline constexpr const char* UPGRADE_SHOP = "Shop_UpgradePanel";
inline constexpr const char* ITEMS_SHOP = "Shop_ItemsPanel";
inline constexpr const char* SWITCH_SHOP_PANEL = "SwitchShopPanel";
inline constexpr const char* SHIP_SHOP_TAB = "ShipsTab";
inline constexpr const char* UPGRADE_SHOP_TAB = "UpgradesTab";
inline constexpr const char* ITEMS_SHOP_TAB = "ItemsTab";

// Loading screen.
inline constexpr const char* LOADING_SCREEN = "Loading Bar";
// The slider takes the fraction from 0 to 1, and the text below the same value as a percentage.
inline constexpr const char* LOADING_SLIDER = "LoadingSlider";
inline constexpr const char* LOADING_PERCENT = "LoadingPercent";
inline constexpr const char* LOADING_TIP = "LoadingTip";

// Navigation triggers of the menu's animator, and its states.
inline constexpr const char* MAIN_GAME = "MainGame";
// Trigger names read start then end, but the menu's transitions accept each one from any state, so
// only the end decides where the move goes.
inline constexpr const char* GAME_MAIN = "GameMain";
inline constexpr const char* MAIN_OPT = "MainOpt";
inline constexpr const char* OPT_MAIN = "OptMain";
inline constexpr const char* MAIN_LAIR = "MainLair";
inline constexpr const char* LAIR_MAIN = "LairMain";
inline constexpr const char* MAIN_SHOP = "MainShop";
inline constexpr const char* SHOP_MAIN = "ShopMain";
inline constexpr const char* LAIR_SHOP = "LairShop";
inline constexpr const char* SHOP_LAIR = "ShopLair";

// Scenes the menu launches.
inline constexpr const char* GOLDEN_RUN_SCENE = "GoldenRun";
// Serves both the Challenge and the TryShip launches; the solo mode set before loading tells them
// apart.
inline constexpr const char* CHALLENGE_SCENE = "LegendaryChallenge";
inline constexpr const char* FREE_MODE_SCENE = "FreeMode";
inline constexpr const char* ONLINE_LOBBY_SCENE = "OnlineLobby";
// Loaded on log-out rather than through the mode table.
inline constexpr const char* LOGIN_SCENE = "LoginScreen";

} // namespace game::main_menu
