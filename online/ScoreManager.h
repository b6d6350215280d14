#pragma once
// The match scoring on "ScoreManager": one record per player, kept by the room's master from the
// scoring events the ships report (damage, kills, deaths, spawns, powers, treasure, banking, rent
// ships), ranked and broadcast to every client every 31 frames, with the big announcements and
// the kill feed. Other clients keep copies from the broadcast.
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class OnlineShip;

class ScoreManager final : public DataBaseHttpCallController
{
public:
    static constexpr const char* OBJECT_NAME = "ScoreManager";
    static constexpr int32_t VIEW_ID = 2;
    static constexpr int ERASE_FRAMES = 1800;
    static constexpr int FIRST_BROADCAST_FRAMES = 60;
    static constexpr int BROADCAST_FRAMES = 30;

    enum class Event
    {
        Victory = 0,
        Kill = 1,
        KillMultiFragger = 2,
        Death = 3,
        RockDeath = 4,
        MegalodonDeath = 5,
        Spawn = 6,
        Repair = 7,
        TakeArmor = 8,
        AdrenalineChoirs = 9,
        AdrenalineChoirsEnd = 10,
        BotBullet = 11,
        ShootBulletOn = 12,
        TakeLandDamage = 13,
        TakeBoatDamage = 14,
        Capture = 15,
        RetrieveTreasure = 16,
        CaptureTreasure = 17,
        DiscoverTreasure = 18,
        PickTreasure = 19,
        PutTreasureInBank = 20,
        BuyShip = 21
    };
    static const char* EventName(Event evt);

    struct PlayerStats
    {
        PlayerStats() = default;
        PlayerStats(std::string playerId, int actorNumber, std::string nickName, int kills, int deaths, int health,
                    int armor);
        // Higher first: banked gold in the online gold run, kills otherwise.
        static bool Before(const PlayerStats& a, const PlayerStats& b, bool goldRun);

        std::string playerId;
        int actorNumber = 0;
        std::string nickName;
        int Kills = 0;
        int deaths = 0;
        int health = 0;
        int armor = 0;
        int maxHealth = 0;
        int maxArmor = 0;
        int gold = 0;
        int ping = 0;
        int multiplicator = 1;
        int goldInBank = 0;
        int killsWithoutDie = 0;
        int currentEngineID = 0;
        int currentTeamNumber = 0;
        int experienceGain = 0;
        int bestShipRank = 1;
    };

    enum class ScoreManagerStatus
    {
        standBy = 0,
        waitingForUpdateOnlineStatusResponse = 1
    };

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // ---- results (every client, for its own player)
    // The status of this game's results upload.
    static ScoreManagerStatus& scoreManagerStatus(engine::GameInstance& instance);
    // Sends the chosen ship's condition; once a match, only for a logged-in player.
    void UpdateCurrentShipConditionOfUse();
    void SendFriendRequest(const std::string& NickName);
    // What the end panel was told: the gold and experience of the match.
    int endGoldGain = 0;
    int endExperienceGain = 0;
    bool resultsSent = false;   // the results of this match went to the backend
    bool conditionSent = false; // the ship's condition went after the match

    // ---- what other parts of the match use
    PlayerStats* GetPlayerStatsById(const std::string& networkID);
    int GetGoldCapacityById(const std::string& userId);
    void RemovePlayerScoreFromList(const std::string& userId);
    static int CalculXPBonusGain(const PlayerStats& stats, int experience);
    // The scoring event, as the master handles it (the remote call lands here after its checks).
    void CallEvent(const std::string& networkIDAuthor, Event evt, const std::string& optionnalID, int value);
    // Master: rank the records and broadcast them.
    void RefreshStatsForAll();
    // Master: broadcast zeroed statistics (a new launch).
    void ReinitStat();
    void GetValues();
    void SendMajorEventMessage(const std::string& networkIDAuthor, const std::string& victimNickName, Event evt,
                               int value);
    std::string GetRandomMsgFromLanguage(const std::string& keyWord);
    void TreatDeathDisplay(const std::string& newKillChat, const std::string& killerName, const std::string& victimName,
                           const std::string& type);
    // The ship object of a player, or null.
    OnlineShip* FindShip(const std::string& networkID) const;

    std::vector<PlayerStats> playerStatsList;
    std::optional<std::string> firstPlayer; // the leader's id, as the announcements know it
    int ratioWantedForGold = 1000;
    int ratioWantedForKill = 3;
    int ratioForGoldInBank = 2000;
    int ratioPickTreasureEvent = 200;
    int timerForEraseEventMsg = ERASE_FRAMES;
    int coolDownRefreshStats = FIRST_BROADCAST_FRAMES;
    std::string KillListText;
    engine::Handle<engine::GameObject> scoreGrid;
    engine::Handle<engine::Text> eventTextDisplay;
    engine::Handle<engine::Text> roomNameDisplay;
    engine::Handle<engine::GameObject> KillListPanel; // holds "Place1".."Place3"
    std::string scoreRowTemplate;                     // the row template's resource path
    // Counts what was sent and received, for the tests and the log.
    int erasesSent = 0;
    bool lastEventAccepted = false;

private:
    net::NetworkView* View() const;
    bool IsMaster() const;
    bool goldRun() const;
    bool Accepts(const net::RpcInfo& info, const std::string& author, Event evt, const std::string& other) const;
    void Damage(Event evt, PlayerStats& author, PlayerStats& victim, int d);
    void Kill(const std::string& killer, const std::string& victim);
    void Death(const std::string& victim, const char* how);
    void RockDeath(const std::string& victim);
    void MegalodonDeath(const std::string& victim);
    void Spawn(const std::string& player, const std::string& globalId);
    void PickTreasure(PlayerStats& picker, int viewId);
    void PutTreasureInBank(PlayerStats& banker);
    void BuyShip(PlayerStats& buyer, int entityId);
    void AskTeamAttribution(const std::string& userId, int actorNumber, const std::string& nickName);
    void UpdateScoreList(const std::string& userId, int actorNumber, const std::string& name, int gold, int goldInBank,
                         int teamNumber);
    void SendStats(const PlayerStats& p, bool zeroed);
    void OnUpdateStats(const std::vector<int>& figures, const std::string& id, const std::string& nick);
    void DisplayMajorEventMessage(const std::string& player1, const std::string& player2, const std::string& message);
    void UpdateKillListMobile(const std::string& killer, const std::string& killed, const std::string& type);
    engine::GameObject* ScoreRow(const std::string& id, bool create);
    void ScoreCheck();
    void OnUpdateEndGameStats(const std::string& networkID, const std::string& nickName,
                              const std::vector<int>& figures);
    void PollResultsAnswer(float unscaledDt);
    void RegisterResultsCalls(net::NetworkView& view);
    std::string ShipName(const std::string& id) const;
};

} // namespace game
