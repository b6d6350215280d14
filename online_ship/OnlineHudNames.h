#pragma once
// Names of the match HUD's own widgets in "ui/online_match.json", under "CanvasHUDOnline".
namespace game::online_hud
{
constexpr const char* PAUSE_BUTTON = "PauseBtn";
constexpr const char* MAP_BUTTON = "MapBtn";
constexpr const char* STACK_BUTTON = "StackBtn";
// Shown by the local ship while it lies at anchor.
constexpr const char* MORTAR_BUTTON = "GrosseBertha";
constexpr const char* PING_TEXT = "pingrate";
constexpr const char* PAUSE_PANEL = "pausePanel";
constexpr const char* RESUME_BUTTON = "pausePanel/btn_Pause";
constexpr const char* MUSIC_SLIDER = "pausePanel/MusicSlider";
constexpr const char* EFFECTS_SLIDER = "pausePanel/EffectsSlider";
constexpr const char* VOICES_SLIDER = "pausePanel/VoicesSlider";
constexpr const char* FPS_TOGGLE = "pausePanel/fpsToggle";
// The boards' row places.
constexpr const char* SCORE_GRID = "scorePanel/Grid";
constexpr const char* TEAM_ONE_GRID = "teamScoreboardPanel/Teams/YourTeam/Grid";
constexpr const char* TEAM_TWO_GRID = "teamScoreboardPanel/Teams/AwayTeam/Grid";
// The ship shop: buttons on the HUD, then under "shipsPanel", then under "confirmPanel".
constexpr const char* RENT_SHOP_BUTTON = "shopBtn";
constexpr const char* OWNED_SHOP_BUTTON = "ownedShopBtn";
constexpr const char* TAKE_SHIP_BUTTON = "buyBtn";
constexpr const char* RESPAWN_BUTTON = "reSpawnBtn";
constexpr const char* SHOP_GOLD = "GoldLair";
constexpr const char* SHOP_GOLD_TEXT = "GoldLair/Text";
constexpr const char* SHOP_STACKS = "StackPanel";
constexpr const char* SLOOP_CATEGORY = "DISPLAY_SHIPS/Ships_Categories/Sloop_Btn";
constexpr const char* CORVETTE_CATEGORY = "DISPLAY_SHIPS/Ships_Categories/Corvette_Btn";
constexpr const char* GALLEON_CATEGORY = "DISPLAY_SHIPS/Ships_Categories/Gallion_Btn";
constexpr const char* SHIP_SCROLL = "DISPLAY_SHIPS/BoatGrid/Scroll View";
constexpr const char* SHIP_SCROLL_CONTENT = "Viewport/Content";
constexpr const char* SHIP_DISPLAY = "ShipDisplay";
constexpr const char* SHOP_BACK = "BackBtn";
constexpr const char* CONFIRM_RENT = "Background/PanelRent";
constexpr const char* CONFIRM_OWNED = "Background/PanelOwned";
constexpr const char* CONFIRM_SHIP_NAME = "Background/ShipName";
constexpr const char* CONFIRM_SHIP_IMAGE = "Background/ShipImage";
constexpr const char* CONFIRM_PRICE = "Background/PanelRent/GoldImage/PriceText";
constexpr const char* CONFIRM_BUTTON = "Background/ConfirmBtn";
constexpr const char* CANCEL_BUTTON = "Background/CancelBtn";
// The heavy mortar's loader, full when it can fire.
constexpr const char* MORTAR_LOADER = "GBLoader";
} // namespace game::online_hud
