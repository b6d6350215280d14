#pragma once
// Names of the match HUD's own widgets in "ui/online_match.json", under "CanvasHUDOnline".
namespace game::online_hud
{
constexpr const char* PAUSE_BUTTON = "PauseBtn";
constexpr const char* MAP_BUTTON = "MapBtn";
constexpr const char* PING_TEXT = "pingrate";
constexpr const char* PAUSE_PANEL = "pausePanel";
constexpr const char* RESUME_BUTTON = "pausePanel/btn_Pause";
constexpr const char* MUSIC_SLIDER = "pausePanel/MusicSlider";
constexpr const char* EFFECTS_SLIDER = "pausePanel/EffectsSlider";
constexpr const char* VOICES_SLIDER = "pausePanel/VoicesSlider";
constexpr const char* FPS_TOGGLE = "pausePanel/fpsToggle";
// The ship shop, under "shipsPanel" unless said.
constexpr const char* RENT_SHOP_BUTTON = "shopBtn";
constexpr const char* OWNED_SHOP_BUTTON = "ownedShopBtn";
constexpr const char* TAKE_SHIP_BUTTON = "buyBtn";
constexpr const char* SHOP_GOLD = "shipsPanel/GoldLair";
constexpr const char* SHIP_INFO = "shipsPanel/ShipInfo";
constexpr const char* PREVIOUS_CATEGORY = "shipsPanel/PreviousCategoryBtn";
constexpr const char* NEXT_CATEGORY = "shipsPanel/NextCategoryBtn";
constexpr const char* PREVIOUS_SHIP = "shipsPanel/PreviousShipBtn";
constexpr const char* NEXT_SHIP = "shipsPanel/NextShipBtn";
constexpr const char* SHOP_BACK = "shipsPanel/BackBtn";
// The heavy mortar's button (shown while anchored) and its loader.
constexpr const char* MORTAR = "GrosseBertha";
constexpr const char* MORTAR_BUTTON = "GrosseBertha/BerthaButton";
constexpr const char* MORTAR_LOADER = "GBLoader";
} // namespace game::online_hud
