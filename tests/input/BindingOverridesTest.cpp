/*
 * Exercises how InputManagerListener keeps key rebinds: an ordered list with a JSON form, a value
 * in Preferences and the bindings of the live action map. Text that a test wants loaded is stored
 * first, because fetching the dispatch is what reads and applies it. After that
 * AddControlOverrides changes the list and the preferences, LoadControlOverrides brings the map in
 * line, and ResetKeybindings clears all of them. Results are read from outside: the calls a
 * recording listener gets for injected keys, the stored text, two diagnostic files in the data
 * folder and the number of input warnings.
 */
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Preferences.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"
#include "tests/input/DispatchFixture.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using engine::Key;
using game::InputManagerListener;
using input_testing::RecordingListener;
using Calls = std::vector<std::string>;
using Binding = InputManagerListener::BindingSerializable;

constexpr const char* RIGHT_FIRE = input_testing::RIGHT_FIRE_KEY_ID;
constexpr const char* RELOAD = input_testing::RELOAD_KEY_ID;
// Has the shape of a GUID but matches no binding, so its entry is kept; an id of another shape
// counts as damage and is dropped.
constexpr const char* UNKNOWN_ID = "00000000-1111-2222-3333-444444444444";
// An entry under this id is dropped by the load, although the path it carries is one that other
// rows accept.
constexpr const char* AXIS_COMPOSITE_ID = "03c3e386-6477-4e36-9618-bb59a287be49";

// Uses the production serializer, so a comparison with its result checks content and order but not
// the JSON syntax. StoredFormRoundTrips pins the syntax with literal strings.
std::string Stored(const std::vector<Binding>& entries)
{
    InputManagerListener::BindingWrapperClass wrapper;
    wrapper.bindingList = entries;
    return wrapper.ToJson();
}

TEST(BindingWrapperClass, AddOrReplaceKeepsFirstOverrideOrder)
{
    InputManagerListener::BindingWrapperClass list;
    list.AddOrReplace({"a", "<Keyboard>/k"});
    list.AddOrReplace({"b", "<Keyboard>/j"});
    list.AddOrReplace({"c", "<Keyboard>/h"});
    list.AddOrReplace({"a", "<Keyboard>/l"}); // rebound again: same place, latest key
    list.AddOrReplace({"B", "<Keyboard>/m"}); // ids compare exactly
    // Five calls leave four entries: the second "a" overwrites the path in the first slot, while
    // "B" does not match "b" and goes to the end.
    EXPECT_EQ(list.bindingList,
              (std::vector<Binding>{
                  {"a", "<Keyboard>/l"}, {"b", "<Keyboard>/j"}, {"c", "<Keyboard>/h"}, {"B", "<Keyboard>/m"}}));
}

TEST(BindingWrapperClass, StoredFormRoundTrips)
{
    // The literals fix the exact text, with no spaces and id before path. An empty list still
    // writes its member, which keeps it distinct from the empty string that the load treats as
    // damage.
    EXPECT_EQ(Stored({}), R"({"bindingList":[]})");
    EXPECT_EQ(Stored({{"a", "<Keyboard>/k"}, {"b", "<Keyboard>/j"}}),
              R"({"bindingList":[{"id":"a","path":"<Keyboard>/k"},{"id":"b","path":"<Keyboard>/j"}]})");
    // Odd characters survive the trip.
    const std::vector<Binding> odd = {{"q\"uo\\te", "<Keyboard>/\xc3\xa9\n"}};
    // The id holds a quote and a backslash, the path a two-byte UTF-8 character and a line feed,
    // so escaping and raw bytes are both tested.
    const auto back = InputManagerListener::BindingWrapperClass::FromJson(Stored(odd));
    // The result is an optional, so the test has to stop here before back is dereferenced.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bindingList, odd);
    // Whitespace, escapes and member order of another writer are read too.
    const auto spaced = InputManagerListener::BindingWrapperClass::FromJson(
        " { \"bindingList\" : [ { \"path\" : \"<Keyboard>\\/k\", \"id\" : \"\\u0061\" } ] } ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced->bindingList, (std::vector<Binding>{{"a", "<Keyboard>/k"}}));
}

// The preferences are written before the dispatch starts, as a previous run left them.
class BindingOverridesFixture : public testing_support::HeadlessFixture
{
protected:
    engine::Preferences& Prefs() { return Game().Service<engine::Preferences>(); }
    engine::InputDevices& Devices() { return Game().Service<engine::InputDevices>(); }

    // Has to run before Start, which loads the stored text. A failed assertion in here marks the
    // test as failed but returns from this helper alone.
    void StoreBeforeStart(const std::string& text)
    {
        Prefs().SetString(InputManagerListener::CONTROL_OVERRIDES_KEY, text);
        ASSERT_TRUE(Prefs().Save());
    }

    // Press and EffectivePath use the pointers filled here, which are null until then, so call
    // this first.
    InputManagerListener& Start()
    {
        dispatch = &InputManagerListener::Of(Game());
        listener = &GetScene().CreateObject("Ship").AddComponent<RecordingListener>();
        listener->driveDispatch = false;
        dispatch->SetCurrentInputListener(listener);
        return *dispatch;
    }

    // What pressing and releasing the key tells the listener.
    Calls Press(Key key)
    {
        // Press and release get a frame each, so both are handled as separate events. TakeCalls
        // also empties the recording, and an empty result means the key reached no action the
        // listener is told about.
        Devices().InjectKeyDown(key);
        Step();
        Devices().InjectKeyUp(key);
        Step();
        return listener->TakeCalls();
    }

    std::filesystem::path File(const char* name) { return Game().DataFolder() / name; }
    std::optional<std::string> Read(const char* name)
    {
        std::error_code ec;
        // An empty file reads as an empty string, not as a missing value; the reset tests rely on
        // this to see that the copy was written.
        return engine::ReadFile(File(name), ec);
    }
    std::string EffectivePath(const char* id)
    {
        const engine::InputActionMap& map = dispatch->varnholtCtrl->Gameplay().Get();
        // The lookup result is dereferenced without a check, so the id must belong to a binding of
        // this map.
        return map.Bindings()[*map.FindBindingIndex(id)].EffectivePath();
    }
    // A running total since the log began, so tests that start several games compare it with an
    // earlier count.
    std::size_t InputWarnings() { return Logs().Count(engine::LogLevel::Warning, "input"); }

    InputManagerListener* dispatch = nullptr;
    RecordingListener* listener = nullptr;
};

// A rebind takes two steps: adding it updates the list and the saved preferences, while the live
// map follows at the next load.
TEST_F(BindingOverridesFixture, RebindIsStoredAndSavedButAppliedOnlyOnLoad)
{
    Start();
    dispatch->AddControlOverrides(RIGHT_FIRE, "<Keyboard>/k");
    dispatch->AddControlOverrides(RELOAD, "<Keyboard>/j");
    dispatch->AddControlOverrides(RIGHT_FIRE, "<Keyboard>/l");
    EXPECT_TRUE(Logs().Contains(std::string("id ") + RIGHT_FIRE + "// path <Keyboard>/l"));

    // Three calls leave two entries: the second rebind of RIGHT_FIRE turns k into l and keeps its
    // place ahead of RELOAD.
    const std::string want = std::string(R"({"bindingList":[{"id":")") + RIGHT_FIRE +
                             R"(","path":"<Keyboard>/l"},{"id":")" + RELOAD + R"(","path":"<Keyboard>/j"}]})";
    EXPECT_EQ(Prefs().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY), want);
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
    // A second Preferences object opened on the same file shows that the text reached the disk and
    // not just the memory of the first.
    EXPECT_EQ(engine::Preferences(Prefs().File()).GetString(InputManagerListener::CONTROL_OVERRIDES_KEY), want);

    // The caller applies it.
    EXPECT_EQ(Press(Key::E), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    dispatch->LoadControlOverrides();
    EXPECT_TRUE(Press(Key::E).empty());
    EXPECT_EQ(Press(Key::L), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    // RELOAD acts on release: pressing and releasing J gives one call, RepairButtonUp, and nothing
    // for the press.
    EXPECT_EQ(Press(Key::J), Calls{"RepairButtonUp"});
    EXPECT_EQ(Read(InputManagerListener::CONTROL_OVERRIDES_FILE), want);
}

// No LoadControlOverrides call is made here, so the list, the map and both diagnostic files must
// be filled by the dispatch as it starts.
TEST_F(BindingOverridesFixture, StoredRebindsApplyAtStartAndAreCopiedForDiagnosis)
{
    const std::string stored = Stored({{RIGHT_FIRE, "<Keyboard>/k"}});
    StoreBeforeStart(stored);
    Start();
    EXPECT_EQ(dispatch->bindingList.bindingList, (std::vector<Binding>{{RIGHT_FIRE, "<Keyboard>/k"}}));
    EXPECT_EQ(Press(Key::K), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    EXPECT_TRUE(Press(Key::E).empty());
    // The description itself stays as written; the override shows beside the path.
    EXPECT_NE(dispatch->json.find(R"x("path":"<Keyboard>/#(E)")x"), std::string::npos);
    EXPECT_EQ(Read(InputManagerListener::CONTROL_OVERRIDES_FILE), stored);
    // This second file describes the action map with its override paths instead of repeating the
    // stored text, so it is searched for fragments.
    const std::optional<std::string> applied = Read(InputManagerListener::LOAD_CONTROL_OVERRIDES_FILE);
    ASSERT_TRUE(applied.has_value());
    EXPECT_NE(applied->find(R"("overridePath":"<Keyboard>/k")"), std::string::npos);
    EXPECT_NE(applied->find(R"("name":"Gameplay")"), std::string::npos);
    // Valid text must load silently; the damage test below takes a new warning as the sign that
    // something was wrong.
    EXPECT_EQ(InputWarnings(), 0u);
}

TEST_F(BindingOverridesFixture, WithoutStoredRebindsNothingIsAppliedOrWritten)
{
    Start();
    EXPECT_TRUE(dispatch->bindingList.bindingList.empty());
    EXPECT_FALSE(std::filesystem::exists(File(InputManagerListener::CONTROL_OVERRIDES_FILE)));
    EXPECT_FALSE(std::filesystem::exists(File(InputManagerListener::LOAD_CONTROL_OVERRIDES_FILE)));
    // A reset then writes only the empty copy.
    dispatch->ResetKeybindings();
    // Empty means no characters at all here, not the {"bindingList":[]} that an empty list
    // serializes to.
    EXPECT_EQ(Read(InputManagerListener::CONTROL_OVERRIDES_FILE), "");
    EXPECT_FALSE(std::filesystem::exists(File(InputManagerListener::LOAD_CONTROL_OVERRIDES_FILE)));
}

// The reset has to clear the key in memory and on disk, the list and the live map together. A list
// left behind would be stored again with the next rebind and bring the old keys back.
TEST_F(BindingOverridesFixture, ResetRestoresTheDescriptionAndForgetsEveryRebind)
{
    StoreBeforeStart(Stored({{RIGHT_FIRE, "<Keyboard>/k"}, {RELOAD, "<Keyboard>/j"}}));
    Start();
    dispatch->ResetKeybindings();
    EXPECT_FALSE(Prefs().HasKey(InputManagerListener::CONTROL_OVERRIDES_KEY));
    EXPECT_FALSE(engine::Preferences(Prefs().File()).HasKey(InputManagerListener::CONTROL_OVERRIDES_KEY));
    EXPECT_TRUE(dispatch->bindingList.bindingList.empty());
    EXPECT_EQ(EffectivePath(RIGHT_FIRE), "<Keyboard>/#(E)");
    EXPECT_EQ(Press(Key::E), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    EXPECT_TRUE(Press(Key::K).empty());
    EXPECT_EQ(Read(InputManagerListener::CONTROL_OVERRIDES_FILE), "");

    // One new rebind after the reset is the only one stored and applied.
    dispatch->AddControlOverrides(RIGHT_FIRE, "<Keyboard>/g");
    dispatch->LoadControlOverrides();
    EXPECT_EQ(Prefs().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY), Stored({{RIGHT_FIRE, "<Keyboard>/g"}}));
    // RELOAD was on J before the reset, so finding R again after a load shows that nothing of the
    // earlier list came back.
    EXPECT_EQ(EffectivePath(RELOAD), "<Keyboard>/#(R)");
    EXPECT_EQ(Press(Key::G), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    EXPECT_EQ(Press(Key::R), Calls{"RepairButtonUp"});
}

TEST_F(BindingOverridesFixture, UnknownIdsAreKeptAndChangeNothing)
{
    const std::string stored = Stored({{UNKNOWN_ID, "<Keyboard>/k"}, {RELOAD, "<Keyboard>/j"}});
    StoreBeforeStart(stored);
    Start();
    EXPECT_EQ(dispatch->bindingList.bindingList.size(), 2u);
    EXPECT_EQ(Prefs().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY), stored);
    // Goes through the whole map, because a wrong match would put the override on some other
    // binding.
    for (const engine::InputBinding& b : dispatch->varnholtCtrl->bindings())
        EXPECT_EQ(b.HasOverride(), b.id == RELOAD) << b.id;
    EXPECT_TRUE(Press(Key::K).empty());
    EXPECT_EQ(InputWarnings(), 0u);

    // Stored again with the next rebind.
    dispatch->AddControlOverrides(RIGHT_FIRE, "<Keyboard>/l");
    // The unknown entry keeps its first place and the new one goes to the end, as AddOrReplace
    // orders them.
    EXPECT_EQ(Prefs().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY),
              Stored({{UNKNOWN_ID, "<Keyboard>/k"}, {RELOAD, "<Keyboard>/j"}, {RIGHT_FIRE, "<Keyboard>/l"}}));
}

// Damage from outside the game (a hand edit, a disk fault) never costs the player the controls:
// a warning, the default bindings for what cannot be read, the rest applied, and the next start clean.
TEST_F(BindingOverridesFixture, DamagedStoredTextKeepsTheControlsWorking)
{
    // Two outcomes are told apart by keptAfter: text that cannot be read as a whole loses its key,
    // while a readable list is stored again without its bad entries.
    struct Case
    {
        // Also names the data folder of the case, so it must be unique and usable as a directory
        // name.
        const char* name;
        std::string text;
        std::optional<std::string> keptAfter; // the stored value left; nullopt: the key is gone
        Key firesRight;                       // the key that fires the right broadside afterwards
    };
    // Balanced brackets, 100000 arrays deep. A reader that recurses without a limit could run out
    // of stack on this, so it has to be refused like other unreadable text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A number as id makes the whole text unreadable, but a text id that is no GUID costs just its
    // own entry. The composite row loses its one entry and leaves an empty list, not a missing
    // key. E fires in all cases because none leaves a usable override for RIGHT_FIRE.
    const Case cases[] = {
        {"not JSON", "{\"bindingList\":[{\"id\":", std::nullopt, Key::E},
        {"empty text", "", std::nullopt, Key::E},
        {"a number", "42", std::nullopt, Key::E},
        {"no list", R"({"bindings":[]})", std::nullopt, Key::E},
        {"a list of the wrong type", R"({"bindingList":5})", std::nullopt, Key::E},
        {"an entry without text", R"({"bindingList":[{"id":5,"path":"<Keyboard>/k"}]})", std::nullopt, Key::E},
        {"text after the value", Stored({{RIGHT_FIRE, "<Keyboard>/k"}}) + "x", std::nullopt, Key::E},
        {"nested beyond reason", deep, std::nullopt, Key::E},
        {"an id that is no GUID", Stored({{"right-fire", "<Keyboard>/k"}, {RELOAD, "<Keyboard>/j"}}),
         Stored({{RELOAD, "<Keyboard>/j"}}), Key::E},
        {"a path the game does not know", Stored({{RIGHT_FIRE, "<Nowhere>/k"}, {RELOAD, "<Keyboard>/j"}}),
         Stored({{RELOAD, "<Keyboard>/j"}}), Key::E},
        {"a composite row", Stored({{AXIS_COMPOSITE_ID, "<Keyboard>/k"}}), Stored({}), Key::E},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t warningsBefore = InputWarnings();
        {
            // This block ends the first game before a second one is started on the same folder.
            engine::GameInstanceDef def;
            def.dataFolder = DataFolder() / c.name;
            engine::GameInstance game(def);
            auto& prefs = game.Service<engine::Preferences>();
            prefs.SetString(InputManagerListener::CONTROL_OVERRIDES_KEY, c.text);
            ASSERT_TRUE(prefs.Save());

            InputManagerListener& d = InputManagerListener::Of(game);
            // Fetching the dispatch loads and repairs in one go, so the warning, the trimmed value
            // and the copy set aside are checked before a single step.
            EXPECT_GT(InputWarnings(), warningsBefore);
            EXPECT_EQ(prefs.HasKey(InputManagerListener::CONTROL_OVERRIDES_KEY), c.keptAfter.has_value());
            if (c.keptAfter)
            {
                EXPECT_EQ(prefs.GetString(InputManagerListener::CONTROL_OVERRIDES_KEY), *c.keptAfter);
            }
            // Nothing is lost: the damaged text is set aside whole.
            EXPECT_EQ(prefs.GetString(InputManagerListener::DAMAGED_OVERRIDES_KEY), c.text);
            // The repair must save by itself, or the next start would read the damaged text again.
            EXPECT_FALSE(prefs.HasUnsavedChanges());

            auto& ship = game.GetScene().CreateObject("Ship").AddComponent<RecordingListener>();
            ship.driveDispatch = false;
            d.SetCurrentInputListener(&ship);
            auto& devices = game.Service<engine::InputDevices>();
            devices.InjectKeyDown(c.firesRight);
            // J goes down in the same frame because some cases keep RELOAD on it. RELOAD reports
            // its release alone, so the first call must still be the fire button.
            devices.InjectKeyDown(Key::J);
            game.Step();
            EXPECT_EQ(ship.TakeCalls().front(), "FireTwoButtonDown");
        }
        // The next start neither warns again nor applies what was set aside.
        const std::size_t warningsAfterFirst = InputWarnings();
        engine::GameInstanceDef def;
        def.dataFolder = DataFolder() / c.name;
        engine::GameInstance again(def);
        // Called for its effect: fetching the dispatch is what loads the overrides.
        InputManagerListener::Of(again);
        EXPECT_EQ(InputWarnings(), warningsAfterFirst);
    }
}

// Upper case and braces are another spelling of the same GUID, so matching a binding ignores them.
// AddOrReplace is stricter and treats "b" and "B" as two ids.
TEST_F(BindingOverridesFixture, GuidIdsMatchWhateverTheirCase)
{
    std::string upper = RIGHT_FIRE;
    // std::toupper takes its argument as an unsigned char value; a negative char would be
    // undefined behaviour, hence the inner cast.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    StoreBeforeStart(Stored({{"{" + upper + "}", "<Keyboard>/k"}}));
    Start();
    EXPECT_EQ(Press(Key::K), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));
    EXPECT_EQ(InputWarnings(), 0u);
}

TEST_F(BindingOverridesFixture, UnwritableDiagnosticFilesAbortNothing)
{
    // A folder where the copies go: they cannot be written.
    std::filesystem::create_directories(File(InputManagerListener::CONTROL_OVERRIDES_FILE));
    std::filesystem::create_directories(File(InputManagerListener::LOAD_CONTROL_OVERRIDES_FILE));
    StoreBeforeStart(Stored({{RIGHT_FIRE, "<Keyboard>/k"}}));
    Start();
    // One warning for each copy that could not be written; the rebind itself still reaches the
    // map.
    EXPECT_EQ(InputWarnings(), 2u);
    EXPECT_EQ(Press(Key::K), (Calls{"FireTwoButtonDown", "FireTwoButtonUp"}));

    // The files stay blocked for the rebind, load and reset that follow, and the map and
    // preferences must change all the same.
    dispatch->AddControlOverrides(RELOAD, "<Keyboard>/j");
    dispatch->LoadControlOverrides();
    EXPECT_EQ(Press(Key::J), Calls{"RepairButtonUp"});
    EXPECT_EQ(Prefs().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY),
              Stored({{RIGHT_FIRE, "<Keyboard>/k"}, {RELOAD, "<Keyboard>/j"}}));
    dispatch->ResetKeybindings();
    EXPECT_FALSE(Prefs().HasKey(InputManagerListener::CONTROL_OVERRIDES_KEY));
}

TEST_F(BindingOverridesFixture, RebindingAHeldKeyLeavesNoBroadsideCharging)
{
    Start();
    Devices().InjectKeyDown(Key::E);
    Step();
    EXPECT_EQ(listener->TakeCalls(), Calls{"FireTwoButtonDown"});
    // E is still down while its action moves to K. The load has to end that press itself, because
    // the later release of E no longer belongs to the action.
    dispatch->AddControlOverrides(RIGHT_FIRE, "<Keyboard>/k");
    dispatch->LoadControlOverrides();
    Step();
    EXPECT_EQ(listener->TakeCalls(), Calls{"FireTwoButtonUp"});
    EXPECT_FALSE(dispatch->varnholtCtrl->Gameplay().RightFire().IsPressed());
    // The real release must stay silent, or the listener would get a second FireTwoButtonUp for
    // one press.
    Devices().InjectKeyUp(Key::E);
    Step();
    EXPECT_TRUE(listener->TakeCalls().empty());
}

} // namespace
