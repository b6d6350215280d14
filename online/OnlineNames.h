/*
 * Gives the lobby code its fixed texts, which serve three different ends. Object names tie code to
 * the scene, property keys and mode values travel with a room to other players, and localisation
 * keys are looked up to get the text on screen. The constants are plain character pointers, so
 * comparing one with a std::string compares the text, while == between two of them would compare
 * addresses. Being inline constexpr, they can be included from many source files without clashing
 * definitions.
 */
#pragma once
// The names the online scenes, their screens and the online components agree on: scene objects,
// templates, room properties and localisation keys, each spelled once.

namespace game::online
{

// ---- scenes
inline constexpr const char* LOBBY_SCENE = "OnlineLobby";
inline constexpr const char* MATCH_SCENE = "OnlineMap";
inline constexpr const char* MAIN_MENU_SCENE = "MainMenu";
inline constexpr const char* DISCONNECTED_SCENE = "Disconnected";
inline constexpr const char* SOLO_FALLBACK_SCENE = "GoldenRun";

// ---- room custom properties
inline constexpr const char* PROP_MAP = "map";
// Holds one of the MODE_ texts below. Matchmaking compares it exactly, case included, so clients
// with differing texts would not find each other's rooms.
inline constexpr const char* PROP_MODE = "mode";
// Carries the FFA kill limit and also the TDM ticket limit; a GoldenRun room made by CreateRoom
// has PROP_TIME instead.
inline constexpr const char* PROP_KILLS = "kills";
inline constexpr const char* PROP_TIME = "TimeForWin";
inline constexpr const char* PROP_GOLD_ON_START = "GoldOnStart";
inline constexpr const char* MODE_FFA = "FFA";
// Same text as SOLO_FALLBACK_SCENE but a separate meaning: this one is a room property value, so
// the two can change independently.
inline constexpr const char* MODE_GOLDEN_RUN = "GoldenRun";
inline constexpr const char* MODE_TDM = "TDM";

// ---- lobby scene objects
inline constexpr const char* MENU_MANAGER = "MenuManager";
inline constexpr const char* LOADING_BAR = "LoadingBar";
inline constexpr const char* ABORT_BTN = "AbortBtn";
inline constexpr const char* LOADING_STATUS = "LoadingStatus";
inline constexpr const char* CONNECT_SCREEN = "connectScreen";
inline constexpr const char* SEARCH_SCREEN = "searchScreen";
inline constexpr const char* OPTIONS_SCREEN = "optionsScreen";
inline constexpr const char* CHOICE_SCREEN = "choiceScreen";
inline constexpr const char* CHOOSE_REGION_SCREEN = "chooseRegionScreen";
inline constexpr const char* REGION_SCREEN = "regionScreen";
inline constexpr const char* LOST_PANEL = "ConnectionLostPanel";
inline constexpr const char* LOST_TEXT = "ConnectionLostText";
inline constexpr const char* BTN_CONNECT = "btn_Connect";
inline constexpr const char* BTN_OPTION = "btn_Option";
inline constexpr const char* BTN_CHOICE = "btn_Choice";
inline constexpr const char* BTN_SERVER = "btn_Server";
inline constexpr const char* BTN_CHOOSE_REGION = "btn_ChooseRegion";
inline constexpr const char* BTN_DISCONNECT = "Disconnect";
inline constexpr const char* BTN_RETRY = "Retry";
inline constexpr const char* CREATE_ROOM_BTN = "createRoomBtn";
inline constexpr const char* JOIN_ROOM_BTN = "joinRoomBtn";
inline constexpr const char* QUICK_ROOM_BTN = "quickRoomBtn";
inline constexpr const char* SEARCH_ROOM_BTN = "searchRoomBtn";
inline constexpr const char* CHANGE_SERVER_BTN = "changeServerBtn";
inline constexpr const char* REGION_TEXT = "regionText";
inline constexpr const char* ROOM_GRID = "Grid";
inline constexpr const char* ROOM_ROW_TEMPLATE = "Lobby/RoomRow";
inline constexpr const char* ROW_TITLE = "RoomTitle";
inline constexpr const char* ROW_MODE = "GameMode";
inline constexpr const char* ROW_MAP = "ChosenMap";
inline constexpr const char* ROW_PLAYERS = "PlayersNumber";
inline constexpr const char* ROW_NAME = "RoomName";
inline constexpr const char* CREATE_ROOM_INPUT = "createRoomInput";
inline constexpr const char* MODE_VALUE = "modeValue";
inline constexpr const char* MAX_PLAYERS_VALUE = "maxPlayersValue";
inline constexpr const char* MAX_PLAYER_SLIDER = "maxPlayerSlider";
inline constexpr const char* FFA_KILLS = "FFAKills";
inline constexpr const char* GOLD_DROP_TIME = "GoldDropTimeForWin";
inline constexpr const char* MAP_VALUE = "mapValue";
inline constexpr const char* MAP_SCREENSHOT = "mapScreenshot";
inline constexpr const char* TICKET_KILLS_TEXT = "TicketKillsValueText";
inline constexpr const char* TIMER_TEXT = "TimerValueText";
// Shown for FFA and TDM, while the timer button takes its place in GoldenRun.
inline constexpr const char* TICKET_BUTTON = "ticketButton";
inline constexpr const char* TIMER_BUTTON = "timerButton";
// ChangeValues compares the selected object's name with the BtnSwitch_ texts. If the scene object
// is renamed without this constant, the switch stops reacting and no error is raised.
inline constexpr const char* SWITCH_MODE = "BtnSwitch_GameMode";
inline constexpr const char* SWITCH_MAP = "BtnSwitch_Map";
inline constexpr const char* SWITCH_KILLS = "BtnSwitch_VictoryKills";
// Leads to the same ChangeLimit call as SWITCH_KILLS; the current mode, not the switch, decides
// which limit moves.
inline constexpr const char* SWITCH_TIME = "BtnSwitch_VictoryTime";
// A mode toggle is named with this prefix plus a mode name, as in "Toggle_FFA". Matchmaking skips
// toggles without it and cuts it off by its length, so a longer or shorter prefix needs no other
// change in that code.
inline constexpr const char* TOGGLE_PREFIX = "Toggle_";
inline constexpr const char* TIP_TEXT = "TipText";
inline constexpr const char* ROOM_NAMES_RESOURCE = "RoomNames.json";

// ---- lobby localisation keys
inline constexpr const char* KEY_CURRENT_REGION = "Lobby.CurrentRegion";
inline constexpr const char* KEY_CONNECT_REGION = "Lobby.ConnectRegion";
// Key for the label the player reads, kept apart from MODE_FFA: the label varies with the
// language, while the room's value must stay the same for players in different languages to match.
inline constexpr const char* KEY_FFA = "Lobby.FFA";
inline constexpr const char* KEY_TDM = "Lobby.TDM";
inline constexpr const char* KEY_GNR = "Lobby.GnR";
inline constexpr const char* KEY_FFA_LIMITS = "Lobby.FFALimits";
inline constexpr const char* KEY_TDM_LIMITS = "Lobby.TDMLimits";
inline constexpr const char* KEY_GNR_LIMITS = "Lobby.GnRLimits";
inline constexpr const char* KEY_LOAD_CREATE = "Multi.LobbyLoadCreate";
inline constexpr const char* KEY_LOAD_MATCH = "Multi.LobbyLoadMatch";
inline constexpr const char* KEY_LOAD_FOUND = "Multi.LobbyLoadMatchFound";
inline constexpr const char* KEY_LOAD_JOIN = "Multi.LobbyLoadJoin";
inline constexpr const char* KEY_LOAD_FAILED = "Multi.LobbyLoadFailed";
inline constexpr const char* KEY_SERVER_LOST = "Multi.LobbyServerLost";
inline constexpr const char* KEY_SERVER_UNREACHABLE = "Multi.LobbyServerUnreachable";
inline constexpr const char* KEY_RANDOM_MAP = "Multi.RandomMap";
inline constexpr const char* KEY_TIPS = "Tip.Multiplayer";

} // namespace game::online
