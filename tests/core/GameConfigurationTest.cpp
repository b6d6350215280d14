/*
 * Exercises the game configuration of a game instance: loading it once from the save record and
 * display, reloading it after settings change, fading panels and driving pad rumble. The tests
 * share one route: a save record is filled and handed to SaveDataManager, then loadConfiguration
 * or ReloadData pulls it into the configuration, whose public fields are checked. Input hooks have
 * to be in place before loading, since the loader calls them. Fades and rumble are routines, so
 * they are started on a component and take effect only as the test steps time forward. Tests that
 * need another game make a second instance and enter its Scope while working with it.
 */
#include "CoreFixture.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Display.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using game::GameConfigurationManager;
using game::SaveDataManager;

// The input objects belong to the input subsystem; here they are opaque stand-ins that core only
// stores and hands back to the hooks.
template <class T> std::shared_ptr<T> Opaque()
{
    // The returned pointer shares ownership of the int but carries its address as a T*. Releasing
    // it destroys the int, so T needs neither a constructor nor a full definition here. Nothing
    // may dereference the result as a T; comparing addresses is fine, and two live results have
    // different addresses because each call allocates its own int.
    auto holder = std::make_shared<int>(0);
    return std::shared_ptr<T>(holder, reinterpret_cast<T*>(holder.get()));
}

// Builds on the core fixture with a quick way to store settings and with counting input hooks.
// Storing settings does not load them: a test still has to call loadConfiguration or ReloadData
// afterwards.
class ConfigurationFixture : public core_tests::CoreFixture
{
protected:
    // Stores a save record with the given orientation and screen as the player's settings.
    void SaveSettings(int orientation, int refresh = 60, int width = 800, int height = 600)
    {
        // Starting from the first-run record leaves the fields not set below at their first-run
        // values.
        auto record = SaveDataManager::Of(Game()).FirstRunRecord();
        record->data_ScreenOrient = orientation;
        record->data_Refresh = refresh;
        record->data_ScreenWidth = width;
        record->data_ScreenHeight = height;
        record->data_CaptName = "Morgane";
        SaveDataManager::Of(Game()).SetVhSaveData(record);
    }
    engine::Display& Screen() { return Game().Service<engine::Display>(); }

    // Tallies what the loader asks of the hooks. The names keep call order and duplicates, so a
    // test can check the exact sequence.
    struct HookCalls
    {
        int actions = 0;
        int listeners = 0;
        std::vector<std::pair<std::string, std::string>> names;
    };
    // Call this before loadConfiguration, because the loader runs once and would otherwise find no
    // hooks. The lambdas capture the fixture, so they must not run after it is gone. The returned
    // reference is to the fixture's own tally, so counts read later include calls made after this
    // returns.
    HookCalls& InstallHooks()
    {
        auto& hooks = Config().inputHooks;
        hooks.createInputActions = [this]
        {
            ++calls_.actions;
            return Opaque<game::VarnholtControls>();
        };
        hooks.getInputManagerListener = [this]
        {
            ++calls_.listeners;
            // Kept so that the display-name hook can check it is given this same listener, by
            // address alone.
            listener_ = Opaque<game::InputManagerListener>();
            return listener_;
        };
        hooks.addBindingDisplayName =
            [this](game::InputManagerListener& listener, const std::string& action, const std::string& shown)
        {
            EXPECT_EQ(&listener, listener_.get());
            calls_.names.emplace_back(action, shown);
        };
        return calls_;
    }

private:
    HookCalls calls_;
    std::shared_ptr<game::InputManagerListener> listener_;
};

TEST_F(ConfigurationFixture, OrientationTable)
{
    // One row pairs a saved orientation and a live display size with the screen size and camera
    // limits expected after loading.
    struct Case
    {
        const char* name;
        int orientation;
        int displayWidth, displayHeight;
        int wantWidth, wantHeight;
        float orthoMax, orthoMin, pointer;
    };
    // For orientations 1 and 3 the larger display side is expected as the width: 1080 by 2340
    // becomes 2340 by 1080, while 1280 by 720 stays as it is.
    const Case cases[] = {
        {"phone held upright", 1, 1080, 2340, 2340, 1080, 70.0f, 40.0f, 1.65f},
        {"desktop window turned upright", 1, 1280, 720, 1280, 720, 70.0f, 40.0f, 1.65f},
        {"landscape", 3, 2340, 1080, 2340, 1080, 105.0f, 32.0f, 1.1f},
        {"landscape on a tall window", 3, 720, 1280, 1280, 720, 105.0f, 32.0f, 1.1f},
        // Any other figure leaves the screen as saved and the limits untouched.
        {"unknown orientation", 2, 1920, 1080, 800, 600, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh instance because a configuration loads only once. The row's
        // index, from the pointer difference, makes the instance name unique: orientation-0,
        // orientation-1 and so on.
        auto game = MakeInstance(7, std::string("orientation-") + std::to_string(&c - cases));
        // Declared after the instance, so the scope ends before the instance is destroyed at the
        // close of the iteration.
        engine::GameInstance::Scope scope(*game);
        ASSERT_TRUE(game->Service<engine::Display>().SetResolution(c.displayWidth, c.displayHeight,
                                                                   engine::FullScreenMode::Windowed));
        auto record = SaveDataManager::Of(*game).FirstRunRecord();
        record->data_ScreenOrient = c.orientation;
        // 800 by 600 matches no display size in the table, so the result shows whether the size
        // came from the record or from the display.
        record->data_ScreenWidth = 800;
        record->data_ScreenHeight = 600;
        SaveDataManager::Of(*game).SetVhSaveData(record);

        GameConfigurationManager& config = GameConfigurationManager::Of(*game);
        config.loadConfiguration();
        EXPECT_EQ(config.screenWidth, c.wantWidth);
        EXPECT_EQ(config.screenHeight, c.wantHeight);
        EXPECT_FLOAT_EQ(config.InGameOrthoSizeMax, c.orthoMax);
        EXPECT_FLOAT_EQ(config.InGameOrthoSizeMin, c.orthoMin);
        EXPECT_FLOAT_EQ(config.PointerMaxArea, c.pointer);
        // Expected for the unknown orientation too, so the flag does not depend on the limits
        // having been set.
        EXPECT_EQ(config.screenChanged, GameConfigurationManager::HasScreenChanged::Yes);
        EXPECT_FLOAT_EQ(config.MiniMapViewOrthoSize, 140.0f);
        EXPECT_FLOAT_EQ(config.TargetGroupWeightForLocalPlayers, 21.0f);
        if (c.orientation == 1)
        {
            EXPECT_EQ(game->Service<engine::Display>().Orientation(), engine::ScreenOrientation::Portrait);
        }
    }
}

// A second load must neither call the hooks again nor overwrite fields changed since the first.
TEST_F(ConfigurationFixture, LoaderRunsOncePerGameInstance)
{
    HookCalls& calls = InstallHooks();
    SaveSettings(1);
    Config().loadConfiguration();
    ASSERT_TRUE(Config().IsConfigurationLoaded());
    ASSERT_TRUE(Config().varnholtCtrl);
    ASSERT_TRUE(Config().lastInputManagerListener);

    // These settings differ from the loaded ones, so a repeated load would show: orientation 3
    // would raise the upper limit from 70 to 105. The value set by hand on the next line would
    // likewise reveal a reset to defaults.
    SaveSettings(3, 120);
    Config().InGameGroupFarmingSize = 0.5f;
    Config().loadConfiguration();
    Config().loadConfiguration();
    EXPECT_EQ(calls.actions, 1);
    EXPECT_EQ(calls.listeners, 1);
    EXPECT_EQ(Config().screenOrient, 1);
    EXPECT_FLOAT_EQ(Config().InGameOrthoSizeMax, 70.0f);
    EXPECT_FLOAT_EQ(Config().InGameGroupFarmingSize, 0.5f);
}

TEST_F(ConfigurationFixture, LoaderMarksItselfLoadedEvenWithoutInputHooks)
{
    SaveSettings(1);
    Config().loadConfiguration();
    EXPECT_FALSE(Config().varnholtCtrl);
    // Loading sets this flag to Yes, so clearing it by hand turns it into a probe: if it is still
    // No after the next call, the loader returned early.
    Config().screenChanged = GameConfigurationManager::HasScreenChanged::No;
    Config().loadConfiguration();
    EXPECT_EQ(Config().screenChanged, GameConfigurationManager::HasScreenChanged::No);
}

TEST_F(ConfigurationFixture, BindingDisplayNamesHoldSubmitThreeTimes)
{
    HookCalls& calls = InstallHooks();
    SaveSettings(1);
    Config().loadConfiguration();
    // Compared as a whole sequence, so order and repeats count: the Submit pair comes first and
    // then twice more after Back.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Submit", "Repair"}, {"Back", "Stack"}, {"Submit", "Repair"}, {"Submit", "Repair"}};
    EXPECT_EQ(calls.names, want);
}

TEST_F(ConfigurationFixture, DefaultHooksReachEveryNewConfiguration)
{
    int made = 0;
    GameConfigurationManager::InputHooks hooks;
    hooks.createInputActions = [&made]
    {
        ++made;
        return Opaque<game::VarnholtControls>();
    };
    // Defaults reach a configuration when it is created, not when it loads. Both configurations
    // are therefore created by Of before the defaults are cleared, and they keep their hooks for
    // the loading below. Clearing also stops the lambda, which refers to a local of this test,
    // from lingering in the shared defaults.
    GameConfigurationManager::SetDefaultInputHooks(hooks);
    auto first = MakeInstance(1, "first");
    auto second = MakeInstance(2, "second");
    GameConfigurationManager::Of(*first);
    GameConfigurationManager::Of(*second);
    GameConfigurationManager::SetDefaultInputHooks({});
    // Made after the reset: no hooks.
    auto third = MakeInstance(3, "third");
    EXPECT_FALSE(GameConfigurationManager::Of(*third).inputHooks.createInputActions);
    for (engine::GameInstance* game : {first.get(), second.get()})
    {
        engine::GameInstance::Scope scope(*game);
        // Runs inside the loop's scope so that record and configuration belong to the same game.
        // Two loads, one per instance, give the final count of 2.
        SaveDataManager::Of(*game).SetVhSaveData(SaveDataManager::Of(*game).FirstRunRecord());
        GameConfigurationManager::Of(*game).loadConfiguration();
        EXPECT_TRUE(GameConfigurationManager::Of(*game).varnholtCtrl);
    }
    EXPECT_EQ(made, 2);
}

TEST_F(ConfigurationFixture, DeviceTypeIsPcOnTheDesktopAndMobileOnATouchDeviceOrWhenForced)
{
    SaveSettings(1);
    Config().loadConfiguration();
    EXPECT_EQ(Config().appDevice, GameConfigurationManager::AppDeviceType::PC);

    auto phone = MakeInstance(3, "phone");
    {
        // The braces end this scope before the next instance is made, so the phone is not still
        // the current game there.
        engine::GameInstance::Scope scope(*phone);
        phone->Service<engine::Display>().SetMobile(true);
        GameConfigurationManager::Of(*phone).loadConfiguration();
        EXPECT_EQ(GameConfigurationManager::Of(*phone).appDevice, GameConfigurationManager::AppDeviceType::Mobile);
    }
    auto forced = MakeInstance(4, "forced");
    {
        engine::GameInstance::Scope scope(*forced);
        // This instance's display is never marked mobile, so the Mobile result can come only from
        // the settings. They are provided before the configuration is first fetched and loaded.
        auto settings = std::make_shared<engine::Settings>();
        settings->deviceType = engine::Settings::DEVICE_MOBILE;
        settings->launchType = "DevLocal";
        forced->ProvideService(settings);
        GameConfigurationManager& config = GameConfigurationManager::Of(*forced);
        config.loadConfiguration();
        EXPECT_EQ(config.appDevice, GameConfigurationManager::AppDeviceType::Mobile);
        EXPECT_EQ(config.appLaunchType, GameConfigurationManager::AppLaunchType::DevLocal);
    }
    // The fixture's own game was given no such settings here, so it shows that the forced launch
    // type stayed with the other instance.
    EXPECT_EQ(Config().appLaunchType, GameConfigurationManager::AppLaunchType::Release);
}

TEST_F(ConfigurationFixture, FrameRateKeepsThePlayersChoice)
{
    Screen().SetMobile(true);
    SaveSettings(1, 30);
    // Switched on beforehand so that the check after loading proves the loader turned it off,
    // rather than finding it off already.
    Screen().SetVSync(true);
    Config().loadConfiguration();
    EXPECT_EQ(Screen().TargetFrameRate(), 30);
    EXPECT_FALSE(Screen().VSync());
    // A later refresh after a settings change keeps it too, rather than forcing 60.
    Config().ReloadData();
    EXPECT_EQ(Screen().TargetFrameRate(), 30);
    // Saving new video settings is enough by itself: the 120 reaches both the display and the
    // configuration with no explicit reload.
    ASSERT_TRUE(SaveDataManager::Of(Game()).SaveVideoData(engine::FullScreenMode::Windowed, 800, 600, 120, 1, false));
    EXPECT_EQ(Screen().TargetFrameRate(), 120);
    EXPECT_EQ(Config().refreshRate, 120);
}

// ReloadData works here without a prior loadConfiguration. The three volumes have different values
// so that a mix-up between them would fail.
TEST_F(ConfigurationFixture, ReloadDataCopiesTheSettings)
{
    auto record = SaveDataManager::Of(Game()).FirstRunRecord();
    record->data_Fullscreen = 3;
    record->data_ScreenOrient = 3;
    record->data_NPCScale = 2;
    record->data_Bloom = true;
    record->data_RumbleMulti = 0.7f;
    record->data_Rumble = true;
    record->data_ControlsSet = 2;
    record->data_Music = 0.1f;
    record->data_FX = 0.2f;
    record->data_Voices = 0.3f;
    record->data_CaptName = "Morgane";
    record->data_TutoComplete = true;
    record->data_Langage = "French";
    record->data_CurrentRegion = "eu";
    SaveDataManager::Of(Game()).SetVhSaveData(record);
    Config().ReloadData();
    EXPECT_EQ(Config().screenMode, engine::FullScreenMode::Windowed);
    EXPECT_EQ(Config().screenOrient, 3);
    EXPECT_EQ(Config().NPCScale, 2);
    EXPECT_TRUE(Config().bloomState);
    EXPECT_FLOAT_EQ(Config().RumbleMultiplier, 0.7f);
    EXPECT_TRUE(Config().RumbleSetting);
    EXPECT_EQ(Config().controlsSet, 2);
    EXPECT_FLOAT_EQ(Config().MusicVolumeSetting, 0.1f);
    EXPECT_FLOAT_EQ(Config().SFXVolumeSetting, 0.2f);
    EXPECT_FLOAT_EQ(Config().VoicesVolumeSetting, 0.3f);
    EXPECT_EQ(Config().data_CaptName, "Morgane");
    EXPECT_TRUE(Config().data_TutoComplete);
    EXPECT_EQ(Config().data_Langage, "French");
    EXPECT_EQ(Config().currentRegion, "eu");
    // Reloading does more than copy fields: orientation 3 also brings the landscape limit of 105.
    EXPECT_FLOAT_EQ(Config().InGameOrthoSizeMax, 105.0f);
}

// Has no behaviour of its own; it exists because a routine needs a component to be started on.
class Host final : public engine::Component
{
};

// Adds labels to fade and a host to run the fades on.
class PanelFixture : public ConfigurationFixture
{
protected:
    engine::GameObject& Label(const char* name, engine::GameObject* parent)
    {
        engine::GameObject& object = GetScene().CreateObject(name, parent);
        object.AddComponent<engine::RectTransform>();
        auto& text = object.AddComponent<engine::Text>();
        // Red, green and blue all differ from the opaque alpha, so a fade that touched more than
        // alpha would be noticed. The outline is on because the tests check its alpha too.
        text.color = {0.2f, 0.4f, 0.6f, 1.0f};
        text.outline = true;
        return object;
    }
    Host& RoutineHost() { return GetScene().CreateObject("host").AddComponent<Host>(); }
};

TEST_F(PanelFixture, TextFadesInOneStepAfterTheDelayAndZeroWaitsOneFrame)
{
    engine::Text& text = *Label("line", nullptr).GetComponent<engine::Text>();
    Host& host = RoutineHost();
    // Arguments are the text, the target alpha and the delay in seconds. Even with no delay the
    // alpha is still 1 straight after the start and changes on the next step.
    host.StartRoutine(Config().PanelTextsDisappear(&text, 0.25f, 0.0f));
    EXPECT_EQ(text.color.a, 1.0f);
    Step(1);
    EXPECT_EQ(text.color.a, 0.25f);
    EXPECT_EQ(text.outlineColor.a, 0.25f);
    EXPECT_EQ(text.color.r, 0.2f);

    host.StartRoutine(Config().PanelTextsDisappear(&text, 0.0f, 1.0f));
    // Half a second into a one second delay the alpha has not moved, which rules out a gradual
    // fade. The next step brings the total to 1.1 seconds, past the delay, and the alpha drops
    // straight to 0.
    StepSeconds(0.5f);
    EXPECT_EQ(text.color.a, 0.25f);
    StepSeconds(0.6f);
    EXPECT_EQ(text.color.a, 0.0f);
}

TEST_F(PanelFixture, PanelFadeTouchesActiveElementsAndSurvivesARemovedText)
{
    engine::GameObject& panel = GetScene().CreateObject("panel");
    panel.AddComponent<engine::RectTransform>();
    auto& image = panel.AddComponent<engine::Image>();
    engine::GameObject& shown = Label("shown", &panel);
    engine::GameObject& hidden = Label("hidden", &panel);
    // Deactivated before the fade starts; it must keep its alpha of 1 while its active sibling
    // goes to 0.5.
    hidden.SetActive(false);
    Host& host = RoutineHost();
    host.StartRoutine(Config().PanelMobileDisappear(&panel, 0.5f, 0.2f));
    StepSeconds(0.3f);
    EXPECT_EQ(image.color.a, 0.5f);
    EXPECT_EQ(shown.GetComponent<engine::Text>()->color.a, 0.5f);
    EXPECT_EQ(shown.GetComponent<engine::Text>()->outlineColor.a, 0.5f);
    EXPECT_EQ(hidden.GetComponent<engine::Text>()->color.a, 1.0f);

    engine::GameObject& gone = Label("gone", nullptr);
    host.StartRoutine(Config().PanelTextsDisappear(gone.GetComponent<engine::Text>(), 0.0f, 0.2f));
    // Destroyed while the routine is still waiting out its 0.2 seconds, so the routine wakes with
    // its text gone.
    GetScene().Destroy(gone);
    StepSeconds(0.3f); // nothing left to fade, and nothing fails
}

// ---------------------------------------------------------------- rumble

class Tracker final : public engine::Component, public game::ControllerDeviceSource
{
public:
    // Answers from a plain flag, so a test can switch between keyboard and pad from one rumble to
    // the next.
    bool IsCurrentDeviceKeyboard() const override { return onKeyboard; }
    bool onKeyboard = false;
};

// Prepares a host and a multiplier of 0.5, so requested strengths are expected at half. Tracker
// and pad are left for each test to add, since their absence is itself a case.
class RumbleFixture : public ConfigurationFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the lines after it use the game, its configuration and the
        // scene.
        ConfigurationFixture::SetUp();
        SaveSettings(1);
        Config().RumbleMultiplier = 0.5f;
        host_ = &GetScene().CreateObject("host").AddComponent<Host>();
    }
    Tracker& AddTracker()
    {
        engine::GameObject& canvas = GetScene().CreateObject("Canvas");
        canvas.SetTag("Canvas");
        return canvas.AddComponent<Tracker>();
    }
    // Returns the fixture's live list, which goes on growing as the pad's callback records motor
    // calls.
    std::vector<engine::RumbleCall>& ConnectPad()
    {
        Game().Service<engine::InputDevices>().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox,
                                                                  [this](float l, float r) {
                                                                      motors_.push_back({l, r});
                                                                  });
        // One step lets the injected connection take effect; clearing afterwards drops motor calls
        // made while connecting, so the list holds just what the test causes.
        Step(1);
        motors_.clear();
        return motors_;
    }
    void Rumble(float left, float right, float seconds)
    {
        host_->StartRoutine(Config().PlayHaptics(left, right, seconds));
    }

private:
    Host* host_ = nullptr;
    std::vector<engine::RumbleCall> motors_;
};

// True if a recorded call matches both strengths exactly; an empty list gives false. Exact
// comparison works for these tests because halving a float loses nothing, so 0.8 times 0.5 equals
// 0.4 to the last bit.
bool Runs(const std::vector<engine::RumbleCall>& calls, float low, float high)
{
    for (const auto& c : calls)
        if (c.lowFrequency == low && c.highFrequency == high)
            return true;
    return false;
}

TEST_F(RumbleFixture, PadRumblesScaledForTheDurationThenStops)
{
    AddTracker();
    auto& motors = ConnectPad();
    // With the multiplier at 0.5, strengths 0.8 and 0.4 reach the motors as 0.4 and 0.2. The later
    // 0.6 second step outlasts the 0.5 second rumble, so both motors must be back at 0.
    Rumble(0.8f, 0.4f, 0.5f);
    Step(2);
    EXPECT_TRUE(Runs(motors, 0.4f, 0.2f));
    EXPECT_EQ(Game().Service<engine::InputDevices>().CurrentGamepad()->Motors().lowFrequency, 0.4f);
    StepSeconds(0.6f);
    EXPECT_EQ(Game().Service<engine::InputDevices>().CurrentGamepad()->Motors().lowFrequency, 0.0f);
    EXPECT_EQ(Game().Service<engine::InputDevices>().CurrentGamepad()->Motors().highFrequency, 0.0f);
}

TEST_F(RumbleFixture, NoMotorPhaseOnTheKeyboardWithoutATrackerOrWithoutAPad)
{
    Rumble(1.0f, 1.0f, 0.2f); // no pad at all: nothing fails
    Step(30);

    auto& motors = ConnectPad();
    Rumble(1.0f, 1.0f, 0.2f); // no tracker on the canvas
    Step(30);
    EXPECT_FALSE(Runs(motors, 0.5f, 0.5f));

    Tracker& tracker = AddTracker();
    tracker.onKeyboard = true;
    Rumble(1.0f, 1.0f, 0.2f);
    Step(30);
    EXPECT_FALSE(Runs(motors, 0.5f, 0.5f));

    tracker.onKeyboard = false;
    Rumble(1.0f, 1.0f, 0.2f);
    Step(30);
    EXPECT_TRUE(Runs(motors, 0.5f, 0.5f));
}

TEST_F(RumbleFixture, ZeroMultiplierDrivesTheMotorsAtZero)
{
    AddTracker();
    auto& motors = ConnectPad();
    // Replaces the fixture's 0.5. Motor calls may still arrive, but 1.0 times 0 means each must
    // carry zero for both motors.
    Config().RumbleMultiplier = 0.0f;
    Rumble(1.0f, 1.0f, 0.2f);
    Step(30);
    for (const auto& c : motors)
    {
        EXPECT_EQ(c.lowFrequency, 0.0f);
        EXPECT_EQ(c.highFrequency, 0.0f);
    }
}

// ---------------------------------------------------------------- two games at once

TEST_F(ConfigurationFixture, TwoGameInstancesKeepTheirOwnConfigurationAndSaveRecord)
{
    auto other = MakeInstance(99, "other");
    SaveSettings(1);
    Config().loadConfiguration();
    // Marks the first game with values the second must not see: level 9 against an expected 5, and
    // 500 gold against 0.
    Config().MaxLevelForShip = 9;
    Config().shipDefinitionList.push_back(std::make_shared<game::ShipDefinition>(100100301));
    SaveDataManager::Of(Game()).LoadDatas().data_GoldInLair = 500;

    {
        engine::GameInstance::Scope scope(*other);
        auto record = SaveDataManager::Of(*other).FirstRunRecord();
        record->data_ScreenOrient = 3;
        record->data_CaptName = "Bonny";
        SaveDataManager::Of(*other).SetVhSaveData(record);
        // Get takes no instance and answers for the game whose scope is current, which is why it
        // must return a different object from the fixture's configuration.
        GameConfigurationManager& config = GameConfigurationManager::Get();
        config.loadConfiguration();
        EXPECT_NE(&config, &Config());
        EXPECT_FLOAT_EQ(config.InGameOrthoSizeMax, 105.0f);
        EXPECT_EQ(config.MaxLevelForShip, 5);
        EXPECT_EQ(SaveDataManager::Get().LoadDatas().data_GoldInLair, 0);
        EXPECT_EQ(SaveDataManager::Get().LoadDatas().data_CaptName, "Bonny");
        EXPECT_TRUE(config.GetBddShipDefinitionById(100100201)); // its own, fallback-filled catalogue
        // Counted after the lookup above. In the first game, loading and then adding one ship
        // leaves a list of 1, so loading alone does not account for these 8.
        EXPECT_EQ(config.shipDefinitionList.size(), 8u);
    }
    // Back outside the other game's scope, the first game must still hold its own limit, list,
    // gold and name, untouched by the second load.
    EXPECT_FLOAT_EQ(Config().InGameOrthoSizeMax, 70.0f);
    EXPECT_EQ(Config().shipDefinitionList.size(), 1u);
    EXPECT_EQ(SaveDataManager::Of(Game()).LoadDatas().data_GoldInLair, 500);
    EXPECT_EQ(SaveDataManager::Of(Game()).LoadDatas().data_CaptName, "Morgane");
}

} // namespace
