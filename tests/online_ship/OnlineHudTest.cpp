// The match HUD on "OnlineMap": the overlays that close each other, the minimap's camera and
// culling, the ping and gold texts it keeps up, the boards' rows, and the ship's own HUD keys.
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/InputManagerListener.h"
#include "online/DisplayStats.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "tests/online/OnlineFixture.h"
#include "world/FPSDisplay.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace online_tests
{
namespace
{

using game::GameStatus;
using game::OnlineUIController;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
const net::Properties GOLD_RUN{{"map", 2}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 10}};
const net::Properties TDM{{"map", 1}, {"mode", std::string("TDM")}, {"kills", 25}};

class OnlineHudTest : public OnlineFixture
{
protected:
    static OnlineUIController& Hud(const Peer& p)
    {
        return *p.Find(OnlineUIController::OBJECT_NAME)->GetComponent<OnlineUIController>();
    }
    static void Click(const Peer& p, const std::string& path)
    {
        engine::GameObject* o = p.Find(std::string(OnlineUIController::OBJECT_NAME) + "/" + path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->onClick.Invoke();
    }
    static GameStatus& Status(const Peer& p) { return game::GameSettings::Of(*p.game).GameStatus; }
    static bool Culls(const Peer& p, const char* layer)
    {
        return (engine::Camera::Main(*p.game)->cullingMask & engine::MaskOf(engine::LayerByName(layer))) == 0;
    }
    // More captains on the master's books than there are games here, as its scoring records them.
    static void AddCrew(Peer& master, int count, int firstKills, int team)
    {
        game::ScoreManager& sm = master.Sm();
        for (int i = 0; i < count; ++i)
        {
            const std::string id = "crew_" + std::to_string(team) + "_" + std::to_string(i) + "_xxxxxxxx";
            sm.playerStatsList.emplace_back(id, 100 + i, "Crew" + std::to_string(i), firstKills + i, 0, 100, 0);
            sm.playerStatsList.back().currentTeamNumber = team;
        }
    }
    static bool RowShown(const engine::GameObject* row)
    {
        return row->ActiveSelf() && row->GetTransform().LocalScale().x > 0.0f;
    }
    static std::string RowText(const engine::GameObject* row, const char* name)
    {
        const engine::GameObject* o = row->FindChild(name);
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    }
};

TEST_F(OnlineHudTest, TheBoardListsSixteenCaptainsInRankOrderAndLeavesTheSeventeenthOut)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b, &c}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b, &c}));
    game::ScoreManager& sm = a.Sm();
    sm.GetPlayerStatsById(a.Id())->Kills = 40;
    sm.GetPlayerStatsById(b.Id())->Kills = 30;
    AddCrew(a, 14, 1, 1); // Cleo, without a kill, is the seventeenth
    Round(62);            // ranked and broadcast
    ASSERT_EQ(sm.playerStatsList.size(), 17u);
    ASSERT_EQ(sm.playerStatsList.back().playerId, c.Id());

    OnlineUIController& hud = Hud(a);
    Click(a, "ScoreBtn");
    const auto rows = hud.ScoreRows();
    ASSERT_EQ(rows.size(), 16u) << "the board has sixteen places, no more";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& p = sm.playerStatsList[i];
        EXPECT_TRUE(RowShown(rows[i]));
        EXPECT_EQ(rows[i]->Name(), p.playerId) << "named by the player, for the broadcast";
        EXPECT_EQ(RowText(rows[i], "PlayerName"), p.nickName);
        EXPECT_EQ(RowText(rows[i], "PlayerKills"), std::to_string(p.Kills));
    }
    for (const engine::GameObject* row : rows)
        EXPECT_NE(row->GetComponent<game::DisplayStats>()->netWorkId, c.Id());

    // A captain leaves: the board closes ranks and the seventeenth comes in, on sixteen rows still.
    sm.RemovePlayerScoreFromList(sm.playerStatsList[5].playerId);
    Round(62);
    const auto after = hud.ScoreRows();
    ASSERT_EQ(after.size(), 16u);
    EXPECT_EQ(after.back()->Name(), c.Id());
    EXPECT_TRUE(RowShown(after.back()));

    // A smaller room shows its captains and hides the rest of the places.
    const auto few = Hud(b).ScoreRows();
    ASSERT_EQ(few.size(), 16u);
    int shown = 0;
    for (const engine::GameObject* row : few)
        shown += RowShown(row);
    EXPECT_EQ(shown, static_cast<int>(b.Sm().playerStatsList.size())) << "Bart knows only the captains with ships";
    EXPECT_LT(shown, 16);
}

TEST_F(OnlineHudTest, TheTeamBoardHasEightPlacesASide)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, TDM));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    game::ScoreManager& sm = a.Sm();
    AddCrew(a, 9, 1, 1);
    AddCrew(a, 1, 1, 2);
    Round(62);
    int teamOne = 0, teamTwo = 0;
    for (const auto& p : sm.playerStatsList)
        (p.currentTeamNumber == 1 ? teamOne : teamTwo) += 1;
    ASSERT_GT(teamOne, 8);
    ASSERT_LT(teamTwo, 8);

    OnlineUIController& hud = Hud(a);
    Click(a, "ScoreBtn");
    EXPECT_TRUE(OnlineUIController::Shown(hud.teamScoreboardPanel));
    EXPECT_FALSE(OnlineUIController::Shown(hud.scorePanel));
    for (int team : {1, 2})
    {
        SCOPED_TRACE(team);
        const auto rows = hud.TeamRows(team);
        ASSERT_EQ(rows.size(), 8u);
        const int listed = std::min(team == 1 ? teamOne : teamTwo, 8);
        for (int i = 0; i < 8; ++i)
        {
            const engine::GameObject* row = rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(RowShown(row), i < listed) << i;
            if (i < listed)
            {
                EXPECT_EQ(row->GetComponent<game::DisplayStats>()->TeamNumber, team);
            }
        }
    }
    // The ninth of team one, in rank order, is not on the board.
    std::vector<std::string> teamOneIds;
    for (const auto& p : sm.playerStatsList)
        if (p.currentTeamNumber == 1)
            teamOneIds.push_back(p.playerId);
    for (const engine::GameObject* row : hud.TeamRows(1))
        EXPECT_NE(row->Name(), teamOneIds[8]);
}

TEST_F(OnlineHudTest, TheShipsOwnButtonsOpenThePauseTheBoardAndTheMinimap)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& hud = Hud(a);
    game::OnlineShip& ship = *a.ShipOf(a.Id());
    game::InputManagerListener& pad = game::InputManagerListener::Of(*a.game);
    Round(); // the ship takes the buttons from the HUD once it sails
    ASSERT_EQ(pad.CurrentInputListener(), static_cast<game::InputManagerListenerInterface*>(&ship));

    pad.SelectPadButtonUp();
    EXPECT_TRUE(hud.isScoreDisplayed);
    pad.MiniMapButtonUp();
    EXPECT_TRUE(hud.isMapDislayed);
    EXPECT_FALSE(hud.isScoreDisplayed);
    pad.OptionsButtonUp();
    EXPECT_TRUE(hud.isPauseDisplayed);
    EXPECT_FALSE(hud.isMapDislayed);
    // Under the pause the board and the minimap keys do nothing; the options key closes it.
    pad.SelectPadButtonUp();
    pad.MiniMapButtonUp();
    EXPECT_FALSE(hud.isScoreDisplayed);
    EXPECT_FALSE(hud.isMapDislayed);
    pad.OptionsButtonUp();
    EXPECT_FALSE(hud.isPauseDisplayed);

    // During a respawn countdown inputs are off, but the board still opens.
    ship.DisableInputs = true;
    a.Gm().startRespawn = true;
    a.Gm().TimeAmount = 3.0f;
    pad.SelectPadButtonUp();
    EXPECT_TRUE(hud.isScoreDisplayed);
    pad.SelectPadButtonUp();
    a.Gm().startRespawn = false;
    a.Gm().TimeAmount = 0.0f;
    pad.SelectPadButtonUp();
    pad.MiniMapButtonUp();
    pad.OptionsButtonUp();
    EXPECT_FALSE(hud.isScoreDisplayed) << "inputs off without a countdown";
    EXPECT_FALSE(hud.isMapDislayed);
    EXPECT_FALSE(hud.isPauseDisplayed);
    ship.DisableInputs = false;
}

TEST_F(OnlineHudTest, AtAnchorTheMortarButtonShowsAndTheMapKeyAimsTheMortarOnceLoaded)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& hud = Hud(a);
    game::OnlineShip& ship = *a.ShipOf(a.Id());
    game::InputManagerListener& pad = game::InputManagerListener::Of(*a.game);
    Round();
    int aimed = 0;
    hud.onMortar = [&] { ++aimed; };
    ASSERT_TRUE(hud.grosseBerthaBtn);
    // Just fired: the mortar fills again from empty and its button waits.
    ship.berthaGauge = 0.0f;
    hud.grosseBerthaBtn->GetComponent<engine::Button>()->SetInteractable(false);
    EXPECT_FALSE(hud.grosseBerthaBtn->ActiveSelf());

    pad.StopButtonUp(); // drop the anchor
    RoundsSeconds(ship.deltaAnchor + 0.5f);
    ASSERT_TRUE(ship.isAnchorageDone);
    EXPECT_TRUE(hud.grosseBerthaBtn->ActiveSelf()) << "the mortar button shows at anchor";
    auto* mortar = hud.grosseBerthaBtn->GetComponent<engine::Button>();
    EXPECT_FALSE(mortar->IsInteractable()) << "not loaded yet";
    pad.MiniMapButtonUp();
    EXPECT_EQ(aimed, 0);
    EXPECT_TRUE(hud.isMapDislayed) << "not loaded: the map key opens the minimap";
    pad.MiniMapButtonUp();
    // Loaded (its button usable): the map key aims the mortar instead.
    mortar->SetInteractable(true);
    pad.MiniMapButtonUp();
    EXPECT_EQ(aimed, 1);
    EXPECT_FALSE(hud.isMapDislayed);
    mortar->Press();
    EXPECT_EQ(aimed, 2) << "the button itself";

    pad.StopButtonUp(); // raise it
    EXPECT_FALSE(hud.grosseBerthaBtn->ActiveSelf());
}

TEST_F(OnlineHudTest, OverlaysCloseEachOtherAndTheMinimapGivesTheCameraBack)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    ASSERT_EQ(Status(a), GameStatus::InGame);
    OnlineUIController& hud = Hud(a);
    engine::VirtualCamera& vcam = *engine::VirtualCamera::Active(*a.game);
    const float normalMin = vcam.minimumOrthoSize, normalMax = vcam.maximumOrthoSize;

    // The board, then the minimap over it: the board closes, the world gives way to the minimap.
    Click(a, "ScoreBtn");
    EXPECT_TRUE(hud.isScoreDisplayed);
    EXPECT_TRUE(OnlineUIController::Shown(hud.scorePanel));
    Click(a, game::online_hud::MAP_BUTTON);
    EXPECT_TRUE(hud.isMapDislayed);
    EXPECT_FALSE(hud.isScoreDisplayed);
    EXPECT_FALSE(OnlineUIController::Shown(hud.scorePanel));
    EXPECT_FLOAT_EQ(vcam.minimumOrthoSize, hud.miniMapViewOrthoSize);
    EXPECT_FLOAT_EQ(vcam.maximumOrthoSize, hud.miniMapViewOrthoSize);
    for (const char* layer : {"Clouds", "Land", "Player", "PlayerBullet", "Merchant", "NPC"})
        EXPECT_TRUE(Culls(a, layer)) << layer;
    EXPECT_FALSE(Culls(a, "Minimap"));
    EXPECT_TRUE(engine::Camera::Main(*a.game)->postProcessing);

    // The board over the minimap closes it and restores the normal zoom limits and layers.
    Click(a, "ScoreBtn");
    EXPECT_FALSE(hud.isMapDislayed);
    EXPECT_TRUE(hud.isScoreDisplayed);
    EXPECT_FLOAT_EQ(vcam.minimumOrthoSize, normalMin);
    EXPECT_FLOAT_EQ(vcam.maximumOrthoSize, normalMax);
    EXPECT_TRUE(Culls(a, "Minimap"));
    EXPECT_FALSE(Culls(a, "Land"));
    EXPECT_FALSE(engine::Camera::Main(*a.game)->postProcessing);
    // The zoom snaps (no depth damping) and the damping comes back after a moment.
    EXPECT_FLOAT_EQ(vcam.depthDamping, 0.0f);
    Round(30);
    EXPECT_FLOAT_EQ(vcam.depthDamping, hud.camDamping);
    EXPECT_GT(hud.camDamping, 0.0f);

    // The pause closes the board and the minimap; the match runs on beneath it.
    Click(a, game::online_hud::MAP_BUTTON);
    Click(a, game::online_hud::PAUSE_BUTTON);
    EXPECT_TRUE(hud.isPauseDisplayed);
    EXPECT_FALSE(hud.isMapDislayed);
    EXPECT_FALSE(hud.isScoreDisplayed);
    EXPECT_TRUE(OnlineUIController::Shown(hud.pausePanel));
    EXPECT_FALSE(OnlineUIController::Shown(hud.gamePanel));
    EXPECT_FLOAT_EQ(vcam.minimumOrthoSize, normalMin);
    const engine::Vec2 before = a.ShipOf(b.Id())->GetTransform().Position();
    b.ShipOf(b.Id())->SteerToward(before + engine::Vec2{20.0f, 0.0f});
    Round(120);
    EXPECT_NE(a.ShipOf(b.Id())->GetTransform().Position(), before) << "the match keeps running";
    Click(a, game::online_hud::RESUME_BUTTON);
    EXPECT_FALSE(hud.isPauseDisplayed);
    EXPECT_TRUE(OnlineUIController::Shown(hud.gamePanel));
    EXPECT_FALSE(OnlineUIController::Shown(hud.pausePanel));
}

TEST_F(OnlineHudTest, OverlaysKeepToTheirMoments)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    OnlineUIController& hud = Hud(a);
    // Outside the battle the pause does not open; in the ship shop the board does not either.
    struct Case
    {
        GameStatus status;
        bool pauseOpens;
        bool boardOpens;
    };
    for (const Case& c : {Case{GameStatus::InGame, true, true}, Case{GameStatus::waitingForSpawn, false, true},
                          Case{GameStatus::ShopInGame, false, false}, Case{GameStatus::EndGame, false, true}})
    {
        SCOPED_TRACE(static_cast<int>(c.status));
        Status(a) = c.status;
        hud.GoToPause();
        EXPECT_EQ(hud.isPauseDisplayed, c.pauseOpens);
        hud.DisplayScore();
        EXPECT_EQ(hud.isScoreDisplayed, c.boardOpens);
        // Close what opened, in the battle.
        Status(a) = GameStatus::InGame;
        hud.ReturnToGame();
        if (hud.isScoreDisplayed)
            hud.DisplayScore();
        ASSERT_FALSE(hud.isPauseDisplayed);
        ASSERT_FALSE(hud.isScoreDisplayed);
    }
}

TEST_F(OnlineHudTest, PingAndGoldTextsFollowTheLocalShipOnTheMaster)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, GOLD_RUN));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    const std::string texts = std::string(OnlineUIController::OBJECT_NAME) + "/GamePanel/Texts/";
    hub->SetLatencyFrames(3);
    Round(120);
    EXPECT_EQ(
        a.TextOf(std::string(OnlineUIController::OBJECT_NAME) + "/" + game::online_hud::PING_TEXT).rfind("Ping : ", 0),
        0u);

    // On the master the texts follow the ship's purse the very next frame.
    game::OnlineShip& own = *a.ShipOf(a.Id());
    EXPECT_EQ(Hud(a).mainPlayer(), &own.GetObject());
    own.gold = 1234;
    own.goldInBank = 560;
    own.goldMultiplicator = 3;
    Round();
    EXPECT_EQ(a.TextOf(texts + "LeftColumn/GoldText"), "1234");
    EXPECT_EQ(a.TextOf(texts + "CentralColumn/LairGoldText"), "560");
    EXPECT_EQ(a.TextOf(texts + "CentralColumn/MultiplierText"), "x3");

    // On another client the HUD leaves them to the stats broadcast.
    game::OnlineShip& bart = *b.ShipOf(b.Id());
    const std::string shown = b.TextOf(texts + "LeftColumn/GoldText");
    bart.gold = 999;
    Round();
    EXPECT_EQ(b.TextOf(texts + "LeftColumn/GoldText"), shown);
}

TEST_F(OnlineHudTest, TheEffectsSliderSamplesAtMostEveryTwoSecondsAndThePauseSavesTheVolumes)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& hud = Hud(a);
    engine::AudioDevice& audio = a.game->Service<engine::AudioDevice>();
    auto samples = [&]
    {
        int n = 0;
        for (const engine::AudioCall& call : audio.Calls())
            n += call.kind == engine::AudioCallKind::OneShot && call.clip == "SampleEffect";
        return n;
    };
    Click(a, game::online_hud::PAUSE_BUTTON);
    RoundsSeconds(2.1f);
    audio.ClearCalls();
    // Dragged for three seconds, a step every tenth of a second: a sample at the start and one
    // two seconds later.
    for (int step = 0; step < 30; ++step)
    {
        hud.sliSFX->SetValue(0.3f + 0.02f * static_cast<float>(step % 2));
        RoundsSeconds(0.1f);
    }
    EXPECT_EQ(samples(), 2);
    EXPECT_FLOAT_EQ(hud.uiFX->Volume(), hud.sliSFX->Value()) << "the effects follow the slider at once";
    hud.sliMusic->SetValue(0.25f);
    hud.sliVoices->SetValue(0.75f);
    EXPECT_FLOAT_EQ(hud.music->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(hud.choeursVoice->Volume(), 0.75f);

    // The frame-rate counter shows exactly while its toggle is on.
    ASSERT_TRUE(hud.fpsToggle && hud.fpsDisplay);
    EXPECT_FALSE(hud.fpsDisplay->IsEnabled());
    for (bool on : {true, false, true})
    {
        hud.fpsToggle->SetIsOn(on);
        EXPECT_EQ(hud.fpsDisplay->IsEnabled(), on);
    }

    Click(a, game::online_hud::RESUME_BUTTON);
    const game::SaveData& saved = game::SaveDataManager::Of(*a.game).LoadDatas();
    EXPECT_FLOAT_EQ(saved.data_Music, 0.25f);
    EXPECT_FLOAT_EQ(saved.data_FX, hud.sliSFX->Value());
    EXPECT_FLOAT_EQ(saved.data_Voices, 0.75f);
}

} // namespace
} // namespace online_tests
