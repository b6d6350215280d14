/*
 * Plays the three solo scenes headless from load to sinking and checks how the sound manager sets
 * volumes and restarts music and choirs. The scene tests run once per SceneCase, whose gold run
 * flag decides whether the tracker, the banker and the banking steps are expected. Time moves only
 * when a test loads or steps, so queued answers, orders to the ship and checks happen in the order
 * written. Objects are looked up again after each load, since they belong to the scene that was
 * loaded.
 */
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/SoundManager.h"
#include "solo/names/SoloSceneNames.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

struct SceneCase
{
    const char* scene;
    // The name of the map's object inside the scene, looked up with Find; it is not a file path.
    const char* map;
    // True where gold is carried and banked. It also decides which sound sources must be set.
    bool goldRun;
};

class SoloScene : public solo_testing::SoloRunFixture, public ::testing::WithParamInterface<SceneCase>
{
protected:
    int BallsFlying() { return static_cast<int>(GetScene().FindObjectsOfType<game::CannonBulletMove>().size()); }
    // Hidden objects are searched too, and the first match decides. A missing object also gives
    // false, so a test that expects something hidden has to check separately that it exists.
    bool Shown(const char* name)
    {
        auto all = GetScene().FindAllNamed(name, true);
        return !all.empty() && all.front()->ActiveInHierarchy();
    }
};

TEST_P(SoloScene, LoadsWithEverythingTheRunWires)
{
    const SceneCase& c = GetParam();
    Load(c.scene);
    EXPECT_EQ(GetScene().Name(), c.scene);
    EXPECT_EQ(GetScene().FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(GetScene().FindAllWithTag("Canvas").size(), 1u);
    for (const char* name : {game::named::solo_scene::MOUSE_TARGET, "Main Camera/CM vcam1", "CameraTargetGroup",
                             "LeaderboardManager", "SoundManager", "GamePanel", "PauseButton", "MapButton",
                             "StackButton", "LeftFire", "RightFire", "StopButton", "Repair", "GBLoader", c.map})
        EXPECT_NE(GetScene().Find(name), nullptr) << name;
    for (const char* hidden : {"PausePanel", "GameOverPanel", "StackPanel"})
    {
        // Existence is checked first, because Shown alone would also be false for a panel that was
        // never built.
        EXPECT_FALSE(GetScene().FindAllNamed(hidden, true).empty()) << hidden;
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    game::SoundManager* sounds = game::SoundManager::Find(GetScene());
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->gameMusic && sounds->playerVoice && sounds->UISounds);
    // The banker's source must be set in the gold run and unset in the other modes, so an extra
    // source fails the test just as a missing one does.
    EXPECT_EQ(static_cast<bool>(sounds->bankerVoice), c.goldRun);
    EXPECT_EQ(Tracker() != nullptr, c.goldRun);
    EXPECT_TRUE(Ship().canvasControl);
    EXPECT_FALSE(Ship().CannonPointsLeft.empty());
    // The HUD shows the hull of this mode's ship.
    engine::GameObject* hull = GetScene().Find("HealthDisplayValue");
    ASSERT_NE(hull, nullptr);
    // The text has to equal the live hull value after the single frame that Load runs, so the HUD
    // must be filled during the start steps.
    EXPECT_EQ(hull->GetComponent<engine::Text>()->text, std::to_string(Health().Health));
    EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
    // Cannon balls find the shore by rays on the default layer, so every coast must stand there.
    int coasts = 0;
    // Land without a collider is skipped, as rays cannot hit it. The count then makes sure the
    // loop did not pass merely by finding nothing to check.
    for (engine::GameObject* land : GetScene().FindAllWithTag("Land"))
        if (land->GetComponent<engine::Collider>())
        {
            ++coasts;
            EXPECT_EQ(land->Layer(), engine::layer::Default) << land->Name();
        }
    EXPECT_GT(coasts, 0);
}

TEST_P(SoloScene, AScriptedRunSailsFiresBanksAndEnds)
{
    const SceneCase& c = GetParam();
    Load(c.scene);
    // Both answers are queued before the ship sails, so they are ready when the end of the run
    // sends its requests.
    Confirm();
    Answer(engine::FakeHttpAnswer::Ok("Ann|5000|300\n"));
    const engine::Vec2 start = Ship().GetTransform().Position();

    // Sail.
    StepSeconds(2.0f);
    // No steering is given here: the ship must cover more than 2 units in two seconds by itself.
    EXPECT_GT((Ship().GetTransform().Position() - start).Length(), 2.0f);

    // Fire a broadside from each side once the guns are loaded.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            // Press and release are repeated at each try, since a press made before the guns are
            // loaded launches nothing. The test gives up after 600 frames.
            Ship().FireOneButtonDown();
            Ship().FireOneButtonUp();
            return BallsFlying() > 0;
        },
        600));
    EXPECT_GT(Ship().cannonsFired, 0);

    if (c.goldRun)
    {
        // A chest on the way, then the lair: the gold goes into the hold and is banked.
        ASSERT_TRUE(SailTo({-16.0f, -20.0f}, 0.8f)) << "the chest";
        Step(2);
        // The exact figure means the chest is the one source of gold on this route. A map change
        // that puts other gold on the way would break this check and the banked sum below.
        EXPECT_EQ(Tracker()->Gold(), 250);
        // The banker stops the sea as soon as the hull touches the lair.
        (void)SailTo({0.0f, -13.0f}, 1.0f, 1200);
        ASSERT_EQ(Game().GetTime().TimeScale(), 0.0f) << "the banker's offer";
        EXPECT_TRUE(Shown("Money"));
        // The deposit takes two calls, the offer accepted and then the dialogue continued. After
        // both, the 250 has moved whole from hold to lair and time runs again.
        Tracker()->Deposit();
        Tracker()->ContinueDeposit();
        EXPECT_EQ(Tracker()->goldLair, 250);
        EXPECT_EQ(Tracker()->Gold(), 0);
        EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
        StepSeconds(14.0f); // the burying holds the ship, then lets it go
    }

    // Sunk: the end screen, once.
    Health().TreatDamage(Health().Health + Health().Armor + 1);
    ASSERT_TRUE(StepUntil([&] { return Hud().isGameOver; }, 120));
    EXPECT_TRUE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("GamePanel"));
    SettleRequests();
    // The extra frames after the first settling give a repeated ending the chance to show itself.
    // The second settling lets any request it sent finish before the count is checked.
    Step(3);
    SettleRequests();
    EXPECT_EQ(Hud().gameOverCalls, 1);
    EXPECT_FALSE(Http().Calls().empty());
    // The first recorded call must be the upload of the player's results, ahead of any other
    // request.
    EXPECT_NE(Http().Calls().front().url.find("UpdateGuestData"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoloScene,
                         ::testing::Values(SceneCase{"GoldenRun", "GoldenRun_Map", true},
                                           SceneCase{"LegendaryChallenge", "Legendary_Map", false},
                                           SceneCase{"FreeMode", "FreeMode_Map", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- audio groups

class SoloAudio : public solo_testing::SoloRunFixture
{
};

// The three groups get different volumes, so a source placed in the wrong group shows up as a
// wrong number. The settings alone are not enough: UpdateVolumeTreatment is what applies them to
// the sources.
TEST_F(SoloAudio, EachSourceTakesItsGroupVolume)
{
    struct Case
    {
        const char* scene;
        bool goldRun;
    };
    for (const Case& c : {Case{"GoldenRun", true}, Case{"FreeMode", false}})
    {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        // The manager is fetched inside the loop because the second load replaces the scene that
        // owned the first one.
        game::SoundManager& sounds = *game::SoundManager::Find(GetScene());
        Config().MusicVolumeSetting = 0.2f;
        Config().SFXVolumeSetting = 0.5f;
        Config().VoicesVolumeSetting = 0.8f;
        sounds.UpdateVolumeTreatment();
        EXPECT_FLOAT_EQ(sounds.gameMusic->Volume(), 0.2f);
        EXPECT_FLOAT_EQ(sounds.UISounds->Volume(), 0.5f);
        EXPECT_FLOAT_EQ(sounds.fortressSounds->Volume(), 0.5f);
        EXPECT_FLOAT_EQ(sounds.playerVoice->Volume(), 0.8f);
        EXPECT_FLOAT_EQ(sounds.enemyVoice->Volume(), 0.8f);
        if (c.goldRun)
        {
            EXPECT_FLOAT_EQ(sounds.shopMusic->Volume(), 0.2f);
            EXPECT_FLOAT_EQ(sounds.merchantSounds->Volume(), 0.5f);
            for (auto* voice : {&sounds.choeursVoice, &sounds.portVoice, &sounds.bossVoice, &sounds.merchantVoice,
                                &sounds.bankerVoice, &sounds.shopVoice})
                EXPECT_FLOAT_EQ((*voice)->Volume(), 0.8f);
        }
        else
            EXPECT_FALSE(sounds.shopVoice) << "the gold run's sources stay unset elsewhere";
    }
}

TEST_F(SoloAudio, MusicComesBackWithinFiveSecondsOfPlay)
{
    Load("FreeMode");
    game::SoundManager& sounds = *game::SoundManager::Find(GetScene());
    ASSERT_TRUE(sounds.gameMusic->IsPlaying());
    sounds.gameMusic->Stop();
    // One full check interval plus a small margin: wherever the timer stood when the music
    // stopped, at least one check falls inside this time.
    StepSeconds(game::SoundManager::MUSIC_CHECK_EVERY + 0.1f);
    EXPECT_TRUE(sounds.gameMusic->IsPlaying());
}

TEST_F(SoloAudio, ChoirsTakeTurnsOnlyWhenOneHasStarted)
{
    Load("GoldenRun");
    game::SoundManager& sounds = *game::SoundManager::Find(GetScene());
    // The source must be silent and both flags down before the first update, or a line already
    // playing would be mistaken for one that the update started.
    sounds.choeursVoice->Stop(); // the opening line the scene started
    sounds.choeur1Playing = sounds.choeur2Playing = false;
    sounds.UpdateVolumeTreatment();
    EXPECT_FALSE(sounds.choeursVoice->IsPlaying());
    // With the first choir marked as started and its source silent, the next update starts the
    // second and swaps the flags, so the turn passes from one to the other.
    sounds.choeur1Playing = true;
    sounds.UpdateVolumeTreatment();
    EXPECT_TRUE(sounds.choeursVoice->IsPlaying());
    EXPECT_TRUE(sounds.choeur2Playing);
    EXPECT_FALSE(sounds.choeur1Playing);
    sounds.UpdateVolumeTreatment(); // still singing: no second line over it
    EXPECT_TRUE(sounds.choeur2Playing);
}

} // namespace
