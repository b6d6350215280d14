#pragma once
// The online match on "GameManager": the map and mode from the room's properties (the master
// instantiates the map and tells the others), the limits, the first-spawn and respawn countdowns,
// the spawn handshake with the master choosing the point, the win checks, end rewards and
// victory, the room status, joins and leaves, the hand-over of the master role and leaving.
#include "core/GameStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "net/ClientListener.h"
#include "net/RoomTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class Random;
class Text;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class ConnectedPlayer;
class OnlineUIController;
class ScoreManager;

class GameManager final : public engine::Component, public net::ClientListener
{
public:
    static constexpr const char* OBJECT_NAME = "GameManager";
    static constexpr int32_t VIEW_ID = 1;
    static constexpr float SPAWN_COUNTDOWN = 5.0f;
    static constexpr float SPAWN_POINT_REST = 3.0f;
    static constexpr int MAP_QUERY_FRAMES = 30; // a client without a map asks twice a second
    static constexpr const char* MAP_TEMPLATE_PREFIX = "Maps/OnlineMap_0";

    // The match manager of the instance's running match, or null (the solo scenes have none).
    static GameManager* instance(engine::GameInstance& game);
    // The map names by number, "Random" first.
    static const std::vector<std::string>& mapsText();

    // The point among `points` (empty entries skipped) whose nearest ship is farthest, in whole
    // units up to 999; ties keep the earlier point; a random point with no ship; the origin when
    // every point has a ship closer than one unit.
    static engine::Vec2 GetSpawnPoint(const std::vector<std::optional<engine::Vec2>>& points,
                                      const std::vector<engine::Vec2>& ships, engine::Random& random);
    // The heading after a free spawn: the unsigned angle between the two points seen from the
    // origin, plus 180, in 0..360 (degrees counter-clockwise).
    static float SpawnHeading(engine::Vec2 mapCenter, engine::Vec2 shipPoint);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy(engine::DestroyReason reason) override;

    // ---- room callbacks
    void OnPlayerEnteredRoom(const net::Player& player) override;
    void OnPlayerLeftRoom(const net::Player& player) override;
    void OnMasterClientSwitched(const net::Player& newMaster) override;
    void OnLeftRoom() override;
    void OnDisconnected(net::DisconnectCause cause) override;

    // ---- controls of the match scene
    void GoToSpawnPanel();
    void PlayerReady();
    void LaunchGame();
    void EnableRespawn();
    void PlayerReadyForReSpawn();
    // Leaves the room for the lobby.
    void LeaveRoom();
    void LeaveGame();
    void DisplayChat();
    void GenericButtonRequestTreatment(const std::string& name);

    // ---- the match
    // Master only: the win tests of free-for-all and team deathmatch; a match ends once a launch.
    void ScoreCheck();
    void TreatEndGame();
    void ResetStatForNewGame();
    void PlayerRelocation(engine::Vec2 position);
    void PlayerRelocation(int team);
    // Seconds of the gold run left as the last display said; -1 before any.
    int SecondsLeft() const { return secondsLeft_; }
    int MasterCheckedSeconds() const { return timeToDisplay; }

    // ---- scene fields
    bool hasMegalodon = false;
    engine::Handle<engine::GameObject> localPlayer;
    std::string playerPrefab;
    std::string feedText_Prefab;
    engine::Handle<engine::GameObject> feedAnchor;
    std::vector<engine::Handle<engine::GameObject>> playerSpawners;
    std::vector<engine::Handle<engine::GameObject>> redPlayerSpawners;
    std::vector<engine::Handle<engine::GameObject>> blackPlayerSpawners;
    engine::Handle<engine::GameObject> redTurrets;
    engine::Handle<engine::GameObject> blackTurrets;
    engine::Handle<ScoreManager> sm;
    engine::Handle<ConnectedPlayer> connectedPlayer;
    bool startRespawn = false;
    bool startSpawn = false;
    bool detectWin = false;
    int killsToWin = 10;
    int shipSpawnNumber = 25;
    int timeForWin = 600;
    int timeToDisplay = 0;
    int shipNumberAvaibleTeam1 = 0;
    int shipNumberAvaibleTeam2 = 0;
    int winnerTeamNumber = 0;
    std::string winner;
    float startTime = 0.0f;
    net::Player localNetworkPlayer;
    std::string ShipPopFx;
    float musicReboot = 0.0f;
    engine::Handle<engine::GameObject> CurrentMap;
    float timePassed = 0.0f;
    float TimeAmount = 0.0f;
    engine::Handle<OnlineUIController> uiControl;
    // Counted for the tests and the log: how many map queries and ends this client made.
    int mapQueriesSent = 0;
    int endsTreated = 0;

    // The map number of the process (1..6 once a map is loaded; -1 after leaving a match).
    static int& mapNumber(engine::GameInstance& game);

private:
    net::NetworkView* View() const;
    bool IsMaster() const;
    bool IsGoldRun() const;
    bool IsTdm() const;
    bool FromMaster(const net::RpcInfo& info) const;
    void LoadGameSettings();
    void LoadFFASettings();
    void LoadGoldenRunSettings();
    void LoadTDMSettings();
    void DisplayInfosPanel(const std::string& mode);
    void InstantiateLimits(const char* path, bool atLimitChild);
    void InstantiateMap();
    void LoadUniqueMap(int newMapNumber);
    void FetchSpawners();
    void FillTeamSpawners();
    void StartSpawn(float dt);
    void StartRespawn(float dt);
    void AskSpawn();
    void Grant(const std::string& userId, const std::vector<engine::Handle<engine::GameObject>>& points);
    void SpawnGranted(const std::string& userId, float x, float y);
    void SpawnPlayer(engine::Vec2 at);
    void Heading(engine::Vec2 shipPoint);
    void DisplayFFAInformationForWin(int kills);
    void DisplayTDMInformationForWin(int deaths1, int deaths2);
    void DisplayGoldenRunInformationForWin(float start, int seconds);
    void GoldRunTimer();
    void Victory(const std::string& winnerName);
    void SendRoomStatus(GameStatus status);
    void Feed(const std::string& text);
    void KickPlayerINRoomList(const std::string& userId);
    void RemoveFromLists(const std::string& userId);
    engine::Routine RefresSpawnPoint(engine::Handle<engine::GameObject> point);
    void SetLimitText(const char* display, const std::string& text);

    int mapQueryCooldown_ = 0;
    int secondsLeft_ = -1;
    bool endedThisLaunch_ = false; // one end per launch, whatever reports arrive late
    bool leaving_ = false;
};

} // namespace game
