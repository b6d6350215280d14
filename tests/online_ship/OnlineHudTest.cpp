// The match HUD on "OnlineMap": the overlays that close each other, the minimap's camera and
// culling, and the ping and gold texts it keeps up.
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
#include "engine/ui/Toggle.h"
#include "online/GameManager.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "tests/online/OnlineFixture.h"
#include "world/FPSDisplay.h"

#include <gtest/gtest.h>
#include <string>

namespace online_tests
{
namespace
{

using game::GameStatus;
using game::OnlineUIController;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
const net::Properties GOLD_RUN{{"map", 2}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 10}};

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
};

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
