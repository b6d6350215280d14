/*
 * Drives the in-run HUD through its own calls and checks what follows: which panels show, whether
 * time runs, what the camera draws and what reaches the save. A test loads a mode before it uses
 * the helpers, because they look up ship, camera and panels in the current scene at each call.
 * Time is the state the parts share: the pause menu, the deposit offer, the shop and the end
 * screen each hold it stopped, and it runs again once no hold is left.
 */
#include "solo/CanvasController.h"

#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/GoldTracker.h"
#include "solo/PauseOwners.h"
#include "solo/StoreManager.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>

namespace
{

using game::CanvasController;
using game::PauseOwners;

class SoloHud : public solo_testing::SoloRunFixture
{
protected:
    float TimeScale() { return Game().GetTime().TimeScale(); }
    // True only if the object and all its parents are active. With several of one name the first
    // decides, and a name that is not in the scene reads the same as a hidden panel.
    bool Shown(const char* name)
    {
        auto all = GetScene().FindAllNamed(name, true);
        return !all.empty() && all.front()->ActiveInHierarchy();
    }
    engine::VirtualCamera& Rig()
    {
        return *GetScene().Find("Main Camera/CM vcam1")->GetComponent<engine::VirtualCamera>();
    }
    engine::Camera& MainCamera() { return *GetScene().Find("Main Camera")->GetComponent<engine::Camera>(); }
    int SamplesPlayed(const std::string& clip)
    {
        int n = 0;
        for (const engine::AudioCall& call : Game().Service<engine::AudioDevice>().Calls())
            n += call.clip == clip;
        return n;
    }
};

TEST_F(SoloHud, PauseStopsTheRunAndResumeGivesItBack)
{
    Load("FreeMode");
    CanvasController& hud = Hud();
    StepSeconds(1.0f);
    const engine::Vec2 sailing = Ship().GetTransform().Position();
    // A value with a fraction: 125.4 s is two minutes and 5 s, and after a second of sailing it
    // must be near 126.4, above the 126 checked at the end.
    hud.timePassed = 125.4f;
    hud.GoToPause();
    EXPECT_TRUE(hud.isGamePaused);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("MainPausePanel"));
    EXPECT_FALSE(Shown("GamePanel"));
    StepSeconds(2.0f);
    // Scaled timers and the sea stand still.
    EXPECT_FLOAT_EQ(hud.timePassed, 125.4f);
    EXPECT_EQ(hud.timeText->text, "2:05");
    EXPECT_EQ(Ship().GetTransform().Position(), sailing);

    hud.Options();
    EXPECT_TRUE(Shown("OptionsPanel"));
    EXPECT_FALSE(Shown("MainPausePanel"));
    // Resumes straight from the options, without Back, so this one call has to close both panels.
    hud.ReturnToGame();
    EXPECT_FALSE(hud.isGamePaused);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("OptionsPanel"));
    EXPECT_TRUE(Shown("GamePanel"));
    StepSeconds(1.0f);
    EXPECT_GT(hud.timePassed, 126.0f);
    EXPECT_NE(Ship().GetTransform().Position(), sailing);
}

// Every panel that stops time holds it; only the last one to close restarts the run, whatever
// the order in which they close.
TEST_F(SoloHud, OnlyTheLastPausingPanelToCloseRestartsTime)
{
    Load("GoldenRun");
    CanvasController& hud = Hud();
    game::GoldTracker& tracker = *Tracker();
    tracker.SetGold(300);

    // In this half the pause menu opens last and closes first; below, it opens first and closes
    // last. Each closing releases only its own hold.
    ASSERT_TRUE(tracker.OfferDeposit());
    hud.GoToPause();
    hud.ReturnToGame();
    EXPECT_EQ(TimeScale(), 0.0f) << "the banker is still waiting";
    tracker.NoDeposit();
    EXPECT_EQ(TimeScale(), 1.0f);

    game::StoreManager& store = *game::StoreManager::Find(GetScene());
    hud.GoToPause();
    store.OfferShop();
    store.NoEnterShop(); // refused: the shop lets go of time
    EXPECT_EQ(TimeScale(), 0.0f) << "the pause menu is still open";
    EXPECT_TRUE(hud.isGamePaused);
    hud.ReturnToGame();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(SoloHud, TheFrozenEndScreenIsNotThawedByAPanelClosing)
{
    Load("GoldenRun");
    Confirm(2);
    Answer(engine::FakeHttpAnswer::Ok("Ann|500|90\n"));
    Hud().GameOver();
    StepSeconds(CanvasController::FREEZE_DEATH + 0.5f);
    EXPECT_EQ(TimeScale(), 0.0f);
    // Pausing adds a second hold and resuming drops it, but the end screen's hold stays, so the
    // scale is still 0.
    Hud().GoToPause();
    Hud().ReturnToGame();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(PauseOwners::Of(Game()).IsHeld(PauseOwners::GAME_OVER));
}

TEST_F(SoloHud, MinimapGivesBackTheZoomLimitsAndTheLayersItChanged)
{
    Load("FreeMode");
    CanvasController& hud = Hud();
    engine::Camera& camera = MainCamera();
    // Clouds are hidden in this view before the map opens: closing must not bring them back.
    camera.cullingMask &= ~engine::MaskOf(engine::layer::Clouds);
    // Cleared as well, so the map has to add this layer and closing has to take it out again.
    camera.cullingMask &= ~engine::MaskOf(engine::layer::Minimap);
    const engine::LayerMask before = camera.cullingMask;
    const float min = Rig().minimumOrthoSize;
    const float max = Rig().maximumOrthoSize;
    const float damping = Rig().depthDamping;

    hud.DisplayMinimapCamera();
    EXPECT_TRUE(hud.isMapDislayed);
    EXPECT_TRUE(camera.postProcessing);
    for (int layer : {engine::layer::Player, engine::layer::Ennemy, engine::layer::PlayerBullet,
                      engine::layer::Merchant, engine::layer::NPC})
        EXPECT_EQ(camera.cullingMask & engine::MaskOf(layer), 0u) << engine::LayerName(layer);
    EXPECT_NE(camera.cullingMask & engine::MaskOf(engine::layer::Minimap), 0u);
    // A size of 0 or less in the configuration stands for the default of 140. Equal lower and
    // upper limits then pin the zoom.
    const float mapSize = Config().MiniMapViewOrthoSize > 0.0f ? Config().MiniMapViewOrthoSize : 140.0f;
    EXPECT_EQ(Rig().minimumOrthoSize, mapSize);
    EXPECT_EQ(Rig().maximumOrthoSize, mapSize);
    // Damping is off for a moment so the view jumps to the new size, and it is back half a second
    // later, after opening and closing alike.
    EXPECT_EQ(Rig().depthDamping, 0.0f);

    StepSeconds(0.5f);
    EXPECT_EQ(Rig().depthDamping, damping);
    hud.DisplayMinimapCamera();
    EXPECT_FALSE(hud.isMapDislayed);
    EXPECT_FALSE(camera.postProcessing);
    EXPECT_EQ(camera.cullingMask, before);
    EXPECT_EQ(Rig().minimumOrthoSize, min);
    EXPECT_EQ(Rig().maximumOrthoSize, max);
    StepSeconds(0.5f);
    EXPECT_EQ(Rig().depthDamping, damping);
}

// Fractions are cut, not rounded: 3599.9 gives 59:59, not 60:00. For the run time, 3725 is 3600 +
// 2 * 60 + 5. The same multiplier of 7 is drawn with an x in one mode and without it in the other.
TEST_F(SoloHud, TimerAndMultiplierTexts)
{
    EXPECT_EQ(CanvasController::FormatTimer(125.4f), "2:05");
    EXPECT_EQ(CanvasController::FormatTimer(0.0f), "0:00");
    EXPECT_EQ(CanvasController::FormatTimer(3599.9f), "59:59");
    EXPECT_EQ(CanvasController::FormatRunTime(3725), "01:02:05");
    EXPECT_EQ(CanvasController::FormatRunTime(59), "00:00:59");

    Load("GoldenRun");
    Ship().goldMultiplier = 7;
    Step();
    EXPECT_EQ(Hud().GoldMultiplier->text, "x7");
    Load("LegendaryChallenge");
    Ship().goldMultiplier = 7;
    Step();
    EXPECT_EQ(Hud().GoldMultiplier->text, "7");
}

TEST_F(SoloHud, SlidersPlayTheirSampleAtMostEveryTwoSecondsAndBackSavesThem)
{
    Load("FreeMode");
    CanvasController& hud = Hud();
    // More than two seconds go by first, so the limit cannot hold back the first sample.
    StepSeconds(2.1f);
    hud.GoToPause();
    hud.Options();
    Game().Service<engine::AudioDevice>().ClearCalls();
    // No step runs between the three moves, so one sample plays, yet the last value is the one
    // that counts.
    for (float v : {0.2f, 0.4f, 0.6f})
        hud.sliSFX->SetValue(v);
    EXPECT_EQ(SamplesPlayed("SampleEffect"), 1);
    EXPECT_FLOAT_EQ(Config().SFXVolumeSetting, 0.6f);
    hud.sliMusic->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Config().MusicVolumeSetting, 0.3f);
    hud.sliVoices->SetValue(0.8f);
    // Plays although the effects sample has just played: one slider's sample does not hold back
    // the other's.
    EXPECT_EQ(SamplesPlayed("SampleVoice"), 1);
    hud.Back();
    EXPECT_TRUE(Shown("MainPausePanel"));
    EXPECT_FALSE(Shown("OptionsPanel"));

    // Written to the file: a fresh read of the save finds the volumes.
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.SetVhSaveData(nullptr);
    const game::SaveData& reread = saves.LoadDatas();
    EXPECT_FLOAT_EQ(reread.data_FX, 0.6f);
    EXPECT_FLOAT_EQ(reread.data_Music, 0.3f);
    EXPECT_FLOAT_EQ(reread.data_Voices, 0.8f);
}

TEST_F(SoloHud, LanguageChoiceSwitchesTheTextsAndIsSaved)
{
    Load("FreeMode");
    CanvasController& hud = Hud();
    hud.GoToPause();
    hud.Options();
    hud.LangButtonClicked();
    EXPECT_TRUE(Shown("ChangeLangPanel"));
    // One index yields two forms: the code "fr" for the texts, and "French" for the HUD and the
    // record.
    hud.LanguageChanged(1);
    EXPECT_EQ(Game().Service<engine::Localisation>().Language(), "fr");
    EXPECT_EQ(hud.lang, "French");
    EXPECT_FALSE(Shown("ChangeLangPanel"));
    EXPECT_TRUE(Shown("OptionsPanel"));
    EXPECT_EQ(Record().data_Langage.value_or(""), "French");
    hud.LanguageChanged(7); // not a language: nothing changes
    EXPECT_EQ(Game().Service<engine::Localisation>().Language(), "fr");
    EXPECT_EQ(hud.lang, "French");
}

TEST_F(SoloHud, StackButtonDoesNothingWhileTheShopIsOpen)
{
    Load("GoldenRun");
    game::StoreManager& store = *game::StoreManager::Find(GetScene());
    // The flag is set by hand, without opening the shop, so that it alone decides; once it is
    // cleared the same call works.
    store.isStoreActive = true;
    Hud().DisplayStack();
    EXPECT_FALSE(Hud().isStackDisplayed);
    store.isStoreActive = false;
    Hud().DisplayStack();
    EXPECT_TRUE(Hud().isStackDisplayed);
}

} // namespace
