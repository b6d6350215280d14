#pragma once
// The online lobby: connects to the room service (a saved region or the best one by ping), lets the
// player change region, keeps the room list, creates rooms with their options, quick rooms,
// matchmaking over the ticked modes, joins by name and follows a friend into the friend's room,
// with the loading banner and the failures shown. It is also the scene's input listener.
#include "core/MatchLimits.h"
#include "core/OnlineMode.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "input/InputManagerListenerInterface.h"
#include "net/ClientListener.h"
#include "net/RoomTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameInstance;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace net
{
class Client;
}

namespace game
{

class OnlineMenuManager final : public engine::Component,
                                public net::ClientListener,
                                public InputManagerListenerInterface
{
public:
    enum class JoinFriendStatus
    {
        WaitingForMasterServer = 0,
        WaitingForLobby = 1,
        WaitingForRoomList = 2,
        WaitingForJoinRoom = 3,
        Failed = 4,
        Success = 5
    };
    struct NamesList
    {
        std::vector<std::string> names;
    };

    static constexpr float FAILED_BANNER_SECONDS = 3.0f;
    static constexpr float BACK_HOLD_SECONDS = 0.5f; // repeats of back and value changes are held off
    static constexpr int32_t MAX_ROOM_PLAYERS = 8;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // ---- room service callbacks
    void OnRegionListReceived(const std::map<std::string, int>& pingsMs) override;
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(net::JoinFailCause cause) override;
    void OnCreateRoomFailed(net::CreateFailCause cause) override;
    void OnDisconnected(net::DisconnectCause cause) override;

    // ---- region and screens (bound to the lobby's buttons)
    void ChooseRegion();
    void ChangeServer();
    void SetRegion(const std::string& region);
    void Back(int menu);
    // Drops the connection and starts the lobby over.
    void Abort();
    // Drops the connection and goes back to the main menu (the solo run when there is none).
    void Disconnect();
    // A row of the room list: the room at the row's place in roomList, by name.
    void JoinRoom(engine::GameObject& roomBtn);
    void LoadBanner(const std::string& state, const std::string& name, bool matchmaking);

    // ---- room options and the ways into a room
    void CreateRoomOptions();
    void GetModeValue(int mode);
    void ChangeValues(const std::string& direction);
    void ChangeMode(const std::string& direction);
    void ChangeMap(const std::string& direction);
    void ChangeLimit(const std::string& direction);
    void ChangeMaxPlayers(float value);
    void NameButtonClicked();
    void OnRoomField_Changed();
    void CreateRoom();
    void CreateQuickRoom();
    void SearchRoom();
    // The search screen's start: every ticked mode, first without creating, then the first with.
    void MatchMakingQueue();
    void MatchMakingQueue(const std::string& modeName);
    bool MatchMakingQueue(game::OnlineMode mode, bool autocreate);
    void JoinMatchByRoomName(const std::string& roomName);
    void LoadGameSettings(const net::RoomInfo& roomInfo);

    // ---- input listener
    void JoysticLeft() override;
    void JoysticRight() override;
    void JoysticHorizontalNeutral() override;
    void ClickOnScreen() override {}
    void RepairButtonUp() override;
    void OptionsButtonUp() override;
    void MiniMapButtonUp() override {}
    void PowerStackButtonUp() override;
    void StopButtonUp() override {}
    void SelectPadButtonUp() override {}
    bool IsAnyButtonActionAvailable() override { return true; }
    bool IsMenu() override { return false; }
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void FireOneButtonDown() override {}
    void FireOneButtonUp() override {}
    void FireTwoButtonDown() override {}
    void FireTwoButtonUp() override {}
    bool IsPlayerMoveAvailable() override { return false; }

    // ---- rules shared with the room rows and the tests
    // The localisation key of the first row of the region table the code contains; empty for none.
    static std::string RegionKey(std::string_view code);
    // "Lobby.CurrentRegion" text plus the region's name.
    std::string RegionLabel() const;
    // The room's size for a slider value: doubled (halves to even) in TDM, truncated otherwise, at most 8.
    static int32_t MaxPlayersFor(game::OnlineMode mode, float sliderValue);
    // What the max-players label shows for a slider value (halves to even; doubled in TDM).
    static int ShownMaxPlayers(game::OnlineMode mode, float sliderValue);
    // The friend card's way in: remembers the friend's room and region and opens the lobby, which
    // follows them there. False when the instance has no lobby scene.
    static bool JoinFriendRoom(engine::GameInstance& instance, const std::string& roomName,
                               const std::string& regionName);

    // The friend-join step of this game instance.
    static JoinFriendStatus& joinFriendStatus(engine::GameInstance& instance);
    // The room-name list, read once per game instance.
    static const NamesList& CurrentNamesList(engine::GameInstance& instance);

    // ---- scene fields
    engine::Handle<engine::GameObject> loadingScreen;
    engine::Handle<engine::Button> AbortBtn;
    engine::Handle<engine::GameObject> btn_Connect;
    engine::Handle<engine::GameObject> btn_Option;
    engine::Handle<engine::GameObject> btn_Choice;
    engine::Handle<engine::GameObject> btn_Server;
    engine::Handle<engine::GameObject> btn_ChooseRegion;
    engine::Handle<engine::GameObject> connectScreen;
    engine::Handle<engine::GameObject> searchScreen;
    engine::Handle<engine::GameObject> optionsScreen;
    engine::Handle<engine::GameObject> choiceScreen;
    engine::Handle<engine::GameObject> chooseRegionScreen;
    engine::Handle<engine::GameObject> regionScreen;
    engine::Handle<engine::Button> createRoomBtn;
    engine::Handle<engine::Button> joinRoomBtn;
    engine::Handle<engine::Text> regionText;
    std::vector<net::RoomInfo> roomList;
    bool navigationHorizontalAvailable = true;
    bool backCompleted = false;

    engine::Handle<engine::InputField> createRoomInput;
    engine::Handle<engine::Text> modeValue;
    engine::Handle<engine::Text> maxPlayersValue;
    engine::Handle<engine::GameObject> FFAKills;
    engine::Handle<engine::GameObject> GoldDropTimeForWin;
    int newMode = 0;
    std::vector<std::string> mapsText;
    int currentMap = 0;
    engine::Handle<engine::Text> mapValue;
    engine::Handle<engine::Text> TicketKillsValueText;
    engine::Handle<engine::Text> TimerValueText;
    int ticketKillsValue = 1;
    int timerValue = 1;
    engine::Handle<engine::GameObject> ticketButton;
    engine::Handle<engine::GameObject> timerButton;
    int killNumber = 10;
    int goldDropTime = 10;
    engine::Handle<engine::Slider> maxPlayerSlider;
    // The panel that says the room server is gone, with the ways back.
    engine::Handle<engine::GameObject> connectionLostPanel;
    engine::Handle<engine::Text> connectionLostText;

private:
    net::Client* Net();
    // The instance's client for the region, listened to.
    net::Client* ClientForRegion(const std::string& region);
    void Connect(const std::string& region);
    void FriendStep(const char* event);
    void ShowFailed();
    void ShowConnectionLost(net::DisconnectCause cause);
    void Select(engine::Handle<engine::GameObject> object);
    void Select(const char* name);
    std::string Tr(std::string_view key) const;
    std::string RandomRoomName();
    void SetButtonsUsable(bool usable);
    engine::Routine RefreshBack(float duration);

    net::Client* listeningTo_ = nullptr; // compared only: the client this manager was added to
    std::string bannerState_;
    float failedTimer_ = -1.0f; // seconds left of the failed-join banner; below 0 when none
    bool leaving_ = false;      // the player asked to leave: a disconnect is no fault
};

} // namespace game
