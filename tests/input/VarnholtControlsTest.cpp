/*
 * Checks the built-in input description against tables written out by hand, then drives the same
 * controls with injected device events. The first tests compare actions, bindings, schemes and ids
 * field by field; the later ones inject keys or pad buttons, advance the game with Step and only
 * then read the actions or the recorded callbacks. All of them use the controls that the fixture
 * creates and enables anew for each test, so no rebind, callback or held key carries over. Binding
 * numbers in the tests are positions in the binding table, counted from zero.
 */
#include "input/VarnholtControls.h"

#include "engine/core/Component.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"
#include "tests/input/DispatchFixture.h"
#include "tests/support/HeadlessFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using engine::GamepadButton;
using engine::Key;
using game::VarnholtControls;

// FNV-1a over the map id, the action ids and the binding ids of the built-in description.
constexpr uint64_t PINNED_ID_SUM = 14274685254315518922ull;

// Owns the controls under test. They are made from the running game, so they may exist only
// between the base class's set-up and its tear-down.
class VarnholtControlsFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because Create is given Game().
        HeadlessFixture::SetUp();
        controls = VarnholtControls::Create(Game());
        // A failed assertion here leaves SetUp before Enable can go through a null pointer, and
        // GoogleTest then skips the test body but still calls TearDown.
        ASSERT_TRUE(controls);
        controls->Enable();
    }
    void TearDown() override
    {
        // The controls go before the game they were created from; the other order would leave them
        // holding on to a game that is already torn down.
        controls.reset();
        HeadlessFixture::TearDown();
    }
    engine::InputDevices& Devices() { return Game().Service<engine::InputDevices>(); }

    // The built-in description with one text replaced everywhere.
    static std::string DescriptionWith(const std::string& from, const std::string& to)
    {
        std::string text(VarnholtControls::Description());
        // The search resumes behind the inserted text, so a replacement that contains the searched
        // text is not replaced again. Turning "a" into "aa" would otherwise never end. The
        // searched text must not be empty, and if it does not occur, the description comes back
        // unchanged.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    std::unique_ptr<VarnholtControls> controls;
};

TEST_F(VarnholtControlsFixture, ActionsInTableOrderWithTheirTypesAndInteractions)
{
    // One action as the description must define it. The field expected holds the name of the
    // control type, not a value to read, and an empty interactions text means that the action
    // itself has none.
    struct Row
    {
        const char* name;
        engine::InputActionType type;
        const char* expected;
        const char* interactions;
        bool initialStateCheck;
    };
    using T = engine::InputActionType;
    // The order is part of the test: row i is compared with action i, and the accessor list
    // further down follows the same order. A new action needs a row and an accessor at the same
    // position in both.
    const Row rows[] = {
        {"NavigationUI", T::PassThrough, "Vector2", "", false},
        {"MoveKeyboardHorizontal", T::Value, "Vector2", "", true},
        {"MoveDPadHorizontal", T::Value, "Vector2", "", true},
        {"MoveJoystickHorizontal", T::PassThrough, "Vector2", "", false},
        {"Submit", T::Button, "Button", "Press(pressPoint=0.9,behavior=1)", false},
        {"Cancel", T::Button, "Button", "", false},
        {"Left Click", T::PassThrough, "Button", "", false},
        {"LeftFire", T::Button, "Button", "", false},
        {"RightFire", T::Button, "Button", "", false},
        {"Reload", T::Button, "Button", "", false},
        {"Inventory", T::Button, "Button", "", false},
        {"Options", T::Button, "Button", "", false},
        {"Map", T::Button, "Button", "Press(behavior=1)", false},
        {"Score", T::Button, "Button", "Press(behavior=1)", false},
        {"Talk", T::Button, "Button", "Press(behavior=1)", false},
        {"MousePosition", T::PassThrough, "Vector2", "", false},
        {"Point", T::PassThrough, "Vector2", "", false},
        {"Stop", T::Button, "Button", "", false},
    };
    const std::vector<engine::InputAction*> actions = controls->GetEnumerator();
    // Must be fatal, since the loops below run to actions.size() and use the same index for rows
    // and accessors.
    ASSERT_EQ(actions.size(), std::size(rows));
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        const engine::InputActionDef& def = actions[i]->Def();
        EXPECT_EQ(def.name, rows[i].name);
        EXPECT_EQ(def.type, rows[i].type);
        EXPECT_EQ(def.expectedControlType, rows[i].expected);
        EXPECT_EQ(def.interactions, rows[i].interactions);
        // No action has a processor of its own. The two in use, NormalizeVector2 and
        // StickDeadzone, sit on bindings of MoveDPadHorizontal and are checked with the bindings.
        EXPECT_EQ(def.processors, "");
        // True for the two Value actions alone; the PassThrough and Button rows all expect false.
        EXPECT_EQ(def.initialStateCheck, rows[i].initialStateCheck);
        EXPECT_TRUE(controls->Contains(*actions[i]));
    }
    // Accessors reach the same actions; "Left Click" keeps its blank and is LeftClick in code.
    VarnholtControls::GameplayActions g = controls->Gameplay();
    // Addresses are collected rather than names, so the comparison proves that an accessor gives
    // the very object the enumeration gives, not a copy or another action with equal fields.
    const engine::InputAction* accessors[] = {&g.NavigationUI(),
                                              &g.MoveKeyboardHorizontal(),
                                              &g.MoveDPadHorizontal(),
                                              &g.MoveJoystickHorizontal(),
                                              &g.Submit(),
                                              &g.Cancel(),
                                              &g.LeftClick(),
                                              &g.LeftFire(),
                                              &g.RightFire(),
                                              &g.Reload(),
                                              &g.Inventory(),
                                              &g.Options(),
                                              &g.Map(),
                                              &g.Score(),
                                              &g.Talk(),
                                              &g.MousePosition(),
                                              &g.Point(),
                                              &g.Stop()};
    for (std::size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(accessors[i], actions[i]) << rows[i].name;
    // An action can be looked up by its plain name, by map and name with a slash, or by its id.
    // The spelling used in code, without the blank, is not a name and must find nothing.
    EXPECT_EQ(controls->FindAction("Left Click"), &g.LeftClick());
    EXPECT_EQ(controls->FindAction("Gameplay/Left Click"), &g.LeftClick());
    EXPECT_EQ(controls->FindAction(g.Stop().Id()), &g.Stop());
    EXPECT_EQ(controls->FindAction("LeftClick"), nullptr);
    EXPECT_EQ(&g.Get(), controls->asset().FindMap("Gameplay"));
}

// Compares every binding in order and then its id. Order counts because a composite is followed by
// its parts, and because FindBinding answers with positions in this list.
TEST_F(VarnholtControlsFixture, BindingsInTableOrder)
{
    // The flags isComposite and isPartOfComposite are folded into kind, so a row cannot claim
    // both. For a composite, path holds the composite's type, such as 1DAxis, and groups is empty,
    // as its parts carry the groups.
    struct Row
    {
        const char* action;
        const char* name;
        const char* path;
        const char* groups;
        const char* interactions;
        const char* processors;
        char kind; // '-' control, 'c' composite, 'p' part
    };
    // Texts are compared exactly, including case: the keyboard and D-pad parts are "Negative" and
    // "Positive", the stick's are "negative" and "positive". MoveKeyboardHorizontal has two
    // composites with the same name, one for letters and one for arrows, so only position and id
    // tell them apart.
    const Row rows[] = {
        {"RightFire", "", "<Keyboard>/#(E)", "Keyboard", "", "", '-'},
        {"RightFire", "", "<Gamepad>/rightShoulder", "Gamepad", "", "", '-'},
        {"RightFire", "", "<Gamepad>/rightTrigger", "Gamepad", "", "", '-'},
        {"Reload", "", "<Keyboard>/#(R)", "Keyboard", "", "", '-'},
        {"Reload", "", "<Gamepad>/buttonSouth", "Gamepad", "", "", '-'},
        {"Inventory", "", "<Keyboard>/#(F)", "Keyboard", "", "", '-'},
        {"Inventory", "", "<Gamepad>/buttonEast", "Gamepad", "", "", '-'},
        {"Options", "", "<Keyboard>/escape", "Keyboard", "", "", '-'},
        {"Options", "", "<Gamepad>/start", "Gamepad", "", "", '-'},
        {"Map", "", "<Gamepad>/buttonNorth", "Gamepad", "", "", '-'},
        {"Map", "", "<Keyboard>/#(V)", "Keyboard", "", "", '-'},
        {"Score", "", "<Keyboard>/tab", "Keyboard", "", "", '-'},
        {"Score", "", "<Gamepad>/select", "Gamepad", "", "", '-'},
        {"Score", "", "<DualShockGamepad>/touchpadButton", "Gamepad", "", "", '-'},
        {"Talk", "", "<Keyboard>/#(T)", "Keyboard", "", "", '-'},
        {"Talk", "", "<Gamepad>/rightStickPress", "Gamepad", "", "", '-'},
        {"MousePosition", "", "<Mouse>/position", "Keyboard&Mouse;Keyboard", "", "", '-'},
        {"Point", "", "<Mouse>/position", "Keyboard&Mouse;Keyboard", "", "", '-'},
        {"NavigationUI", "Keyboard", "2DVector", "", "", "", 'c'},
        {"NavigationUI", "up", "<Keyboard>/w", "Keyboard", "", "", 'p'},
        {"NavigationUI", "down", "<Keyboard>/#(S)", "Keyboard", "", "", 'p'},
        {"NavigationUI", "left", "<Keyboard>/a", "Keyboard", "", "", 'p'},
        {"NavigationUI", "right", "<Keyboard>/#(D)", "Keyboard", "", "", 'p'},
        {"NavigationUI", "", "<Gamepad>/dpad", "Gamepad", "", "", '-'},
        {"LeftFire", "", "<Keyboard>/q", "Keyboard", "", "", '-'},
        {"LeftFire", "", "<Gamepad>/leftShoulder", "Gamepad", "", "", '-'},
        {"LeftFire", "", "<Gamepad>/leftTrigger", "Gamepad", "", "", '-'},
        {"Submit", "", "<Keyboard>/enter", "Keyboard", "", "", '-'},
        {"Submit", "", "<Gamepad>/buttonSouth", "Gamepad", "Press(behavior=2)", "", '-'},
        {"Cancel", "", "<Keyboard>/escape", "Keyboard", "", "", '-'},
        {"Cancel", "", "<Gamepad>/buttonEast", "Gamepad", "", "", '-'},
        {"Left Click", "", "<Mouse>/leftButton", "Keyboard", "", "", '-'},
        {"MoveKeyboardHorizontal", "Horizontal (KeyBoard)", "1DAxis", "", "", "", 'c'},
        {"MoveKeyboardHorizontal", "Negative", "<Keyboard>/#(Q)", "Keyboard", "", "", 'p'},
        {"MoveKeyboardHorizontal", "Positive", "<Keyboard>/#(D)", "Keyboard", "", "", 'p'},
        {"MoveKeyboardHorizontal", "Horizontal (KeyBoard)", "1DAxis", "", "", "", 'c'},
        {"MoveKeyboardHorizontal", "Negative", "<Keyboard>/leftArrow", "Keyboard", "", "", 'p'},
        {"MoveKeyboardHorizontal", "Positive", "<Keyboard>/rightArrow", "Keyboard", "", "", 'p'},
        {"MoveJoystickHorizontal", "Horizontal (Gamepad)", "1DAxis", "", "", "", 'c'},
        {"MoveJoystickHorizontal", "negative", "<Gamepad>/leftStick/left", "Gamepad", "", "", 'p'},
        {"MoveJoystickHorizontal", "positive", "<Gamepad>/leftStick/right", "Gamepad", "", "", 'p'},
        {"MoveDPadHorizontal", "1D Axis (D-Pad)", "1DAxis", "", "Press", "NormalizeVector2", 'c'},
        {"MoveDPadHorizontal", "Negative", "<Gamepad>/dpad/left", "Gamepad", "", "StickDeadzone", 'p'},
        {"MoveDPadHorizontal", "Positive", "<Gamepad>/dpad/right", "Gamepad", "", "", 'p'},
        {"Left Click", "", "<Touchscreen>/touch*/press", "Keyboard;Gamepad", "", "", '-'},
        {"Point", "", "<Touchscreen>/touch*/position", "Keyboard;Gamepad", "", "", '-'},
        {"Stop", "", "<Keyboard>/#(X)", "Keyboard", "", "", '-'},
        {"Stop", "", "<Gamepad>/buttonWest", "Gamepad", "", "", '-'},
    };
    const std::vector<engine::InputBinding>& bindings = controls->bindings();
    // Fatal for the same reason as in the action test: rows is indexed by the binding's position.
    ASSERT_EQ(bindings.size(), std::size(rows));
    std::set<std::string> ids;
    // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12. regex_match needs the whole id
    // to fit, so extra characters at either end fail as well.
    const std::regex GUID("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        // Rows are named from 1 in a failure message, while the indexes in the code count from 0:
        // "row 45" is bindings[44].
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const engine::InputBinding& b = bindings[i];
        const Row& r = rows[i];
        EXPECT_EQ(b.action, r.action);
        EXPECT_EQ(b.name, r.name);
        EXPECT_EQ(b.path, r.path);
        EXPECT_EQ(b.groups, r.groups);
        EXPECT_EQ(b.interactions, r.interactions);
        EXPECT_EQ(b.processors, r.processors);
        EXPECT_EQ(b.isComposite, r.kind == 'c');
        EXPECT_EQ(b.isPartOfComposite, r.kind == 'p');
        // Newly created controls carry no rebind, so the path compared above is the built-in one.
        EXPECT_FALSE(b.HasOverride());
        // insert reports false in second when the id is already in the set, which catches two
        // bindings sharing an id.
        EXPECT_TRUE(ids.insert(b.id).second) << "duplicate id " << b.id;
        EXPECT_TRUE(std::regex_match(b.id, GUID)) << b.id;
    }
    // The touch bindings belong to both schemes.
    EXPECT_TRUE(bindings[44].InGroup("Keyboard") && bindings[44].InGroup("Gamepad"));
}

// Checks the devices each scheme asks for. The Keyboard scheme needs a mouse too, and no device is
// marked optional.
TEST_F(VarnholtControlsFixture, ControlSchemesNeedEachOfTheirDevices)
{
    const engine::InputControlScheme& keyboard = controls->KeyboardScheme();
    EXPECT_EQ(keyboard.name, "Keyboard");
    EXPECT_EQ(keyboard.bindingGroup, "Keyboard");
    // Fatal, because the next lines index both devices; the Gamepad scheme below is guarded in the
    // same way.
    ASSERT_EQ(keyboard.devices.size(), 2u);
    EXPECT_EQ(keyboard.devices[0].devicePath, "<Keyboard>");
    EXPECT_EQ(keyboard.devices[1].devicePath, "<Mouse>");
    // Fails if either of the two is optional.
    EXPECT_FALSE(keyboard.devices[0].isOptional || keyboard.devices[1].isOptional);
    const engine::InputControlScheme& gamepad = controls->GamepadScheme();
    EXPECT_EQ(gamepad.name, "Gamepad");
    ASSERT_EQ(gamepad.devices.size(), 1u);
    EXPECT_EQ(gamepad.devices[0].devicePath, "<Gamepad>");
    EXPECT_FALSE(gamepad.devices[0].isOptional);
    EXPECT_EQ(&controls->KeyboardScheme(), &keyboard); // found once, then kept
    EXPECT_EQ(controls->controlSchemes().size(), 2u);
}

// Stored rebinds are filed under binding ids: these must never change once players have them.
TEST_F(VarnholtControlsFixture, BindingIdsStayAsReleased)
{
    // The rows of the controls page, in their preset order.
    const std::pair<const char*, const char*> rebindable[] = {
        {"6376191b-17e2-4f44-8003-a03217c3d6f9", "<Keyboard>/#(Q)"},
        {"ed2f9a91-d935-4751-ba5f-0d962b810ce1", "<Keyboard>/#(D)"},
        {"1e841f31-96ed-4c40-8f93-5454a55e632c", "<Keyboard>/q"},
        {"5e49f28e-23f3-4dba-94a6-1da112a1c69b", "<Keyboard>/#(E)"},
        {"7ede13a2-1030-4bf1-8410-05906bdbeef8", "<Keyboard>/#(R)"},
        {"171b6ffa-7f58-4534-b14c-6c10f8c0a179", "<Keyboard>/#(V)"},
        {"62bd0d35-70cb-407e-8f1d-bb9a8a80251b", "<Keyboard>/#(X)"},
        {"247d7870-fc1f-4829-a5ac-926b96a0c7be", "<Keyboard>/#(F)"},
        {"96b05680-b595-4223-b320-277f063adf0b", "<Keyboard>/escape"},
        {"d08bd047-d455-4fae-b721-f08e7acbbdf4", "<Keyboard>/tab"},
        {"34864f9c-e2a6-41f2-b9ec-bd6ed19f0fc8", "<Keyboard>/#(T)"},
    };
    // Looks each id up and checks that it still leads to the expected key. The path alone does not
    // identify a binding: "<Keyboard>/#(D)" stands at 22 and 34, and "<Keyboard>/escape" at 7 and
    // 29.
    for (const auto& [id, path] : rebindable)
    {
        const std::optional<engine::InputActionAsset::BindingRef> ref = controls->asset().FindBinding(id);
        // Ends the test on a missing id, since the next line reads through the optional.
        ASSERT_TRUE(ref.has_value()) << id;
        EXPECT_EQ(ref->map->Bindings()[ref->index].path, path) << id;
    }
    // Every id, map and actions included, summed up: a changed id changes the sum.
    uint64_t sum = 1469598103934665603ull;
    // Mixes one text into the running sum, byte by byte, so the order of the texts matters as well
    // as their content. The semicolon marks where a text ends: "ab" and "c" give "ab;c;", while
    // "a" and "bc" give "a;bc;". The cast keeps a negative char from spreading its sign over the
    // upper bits, and the unsigned product wraps around by definition.
    auto add = [&sum](const std::string& text)
    {
        for (const char c : text + ";")
            sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    };
    // Map first, then actions, then bindings. The pinned number holds for this order only.
    add(controls->Gameplay().Get().Id());
    for (const engine::InputAction* a : controls->GetEnumerator())
        add(a->Id());
    for (const engine::InputBinding& b : controls->bindings())
        add(b.id);
    // Adding, removing or reordering an action or binding changes the sum too, so an intended
    // change of that kind needs a new pinned number, while the ids already present stay as they
    // are.
    EXPECT_EQ(sum, PINNED_ID_SUM);
}

// Holds two keys and two pad buttons at once. Escape serves Options and Cancel, D serves
// MoveKeyboardHorizontal and NavigationUI, the south button Reload and Submit, the east button
// Inventory and Cancel; none of them may take the input away from the other.
TEST_F(VarnholtControlsFixture, SharedKeysDriveEachOfTheirActions)
{
    VarnholtControls::GameplayActions g = controls->Gameplay();
    // The pad is announced first, so that the button events below name a pad that is already
    // connected.
    Devices().InjectPadConnected(input_testing::PAD, "pad", engine::GamepadFamily::Xbox);
    Devices().InjectKeyDown(Key::Escape);
    Devices().InjectKeyDown(Key::D);
    Devices().InjectPadButton(input_testing::PAD, GamepadButton::ButtonSouth, true);
    Devices().InjectPadButton(input_testing::PAD, GamepadButton::ButtonEast, true);
    // One step handles all four events together.
    Game().Step();
    EXPECT_TRUE(g.Options().IsPressed());
    EXPECT_TRUE(g.Cancel().IsPressed());
    EXPECT_TRUE(g.Reload().IsPressed());
    // Submit has Press interactions on the action and on its pad binding. Its value is read
    // instead of its pressed state, which asks only whether the button reaches the action.
    EXPECT_GT(g.Submit().ReadValue<float>(), 0.0f);
    EXPECT_TRUE(g.Inventory().IsPressed());
    // D is the positive part and nothing holds the negative one, so the axis stands at its full
    // positive end.
    EXPECT_FLOAT_EQ(g.MoveKeyboardHorizontal().ReadValue<float>(), 1.0f);
    // The same D is the right part of the 2DVector composite, and without a held left part x is 1.
    EXPECT_FLOAT_EQ(g.NavigationUI().ReadValue<engine::Vec2>().x, 1.0f);
    // Display strings the hints and rebinding rows show.
    EXPECT_EQ(g.Cancel().GetBindingDisplayString("Keyboard"), "Escape");
    EXPECT_EQ(g.LeftFire().GetBindingDisplayString("Keyboard"), "Q");
    EXPECT_EQ(g.Score().GetBindingDisplayString("Keyboard"), "Tab");
}

// Narrows one mask step by step. Fields left empty do not restrict the search, and the first
// binding that fits all the filled ones wins.
TEST_F(VarnholtControlsFixture, FindBindingMatchesEveryFieldGiven)
{
    engine::InputAction* action = nullptr;
    engine::InputBinding mask;
    mask.path = "<Keyboard>/escape";
    // Escape is bound at 7 for Options and at 29 for Cancel; with the path alone the earlier one
    // is found.
    EXPECT_EQ(controls->FindBinding(mask, action), std::optional<std::size_t>(7));
    EXPECT_EQ(action, &controls->Gameplay().Options());
    // The path stays in the mask, so the search now passes over 7 and stops at 29.
    mask.action = "Cancel";
    EXPECT_EQ(controls->FindBinding(mask, action), std::optional<std::size_t>(29));
    EXPECT_EQ(action, &controls->Gameplay().Cancel());
    // Cancel's Escape binding belongs to the group Keyboard, so no binding fits all three fields.
    mask.groups = "Gamepad";
    EXPECT_EQ(controls->FindBinding(mask, action), std::nullopt);
    // action still pointed to Cancel from the call before; a failed search has to clear it.
    EXPECT_EQ(action, nullptr);
}

// Loads damaged copies of the description. Each must give no controls and an error text that names
// the cause.
TEST_F(VarnholtControlsFixture, AFaultyCopyFailsNamingWhatIsMissing)
{
    ExpectErrors("input");
    // mustName is a piece of text the error has to contain, not the whole message.
    struct Case
    {
        const char* name;
        std::string description;
        const char* mustName;
    };
    // The quotes belong to the searched text, so only complete strings are replaced and longer
    // names that merely contain the word stay whole. The last case drops the colon after "maps",
    // which makes the text invalid JSON.
    const Case cases[] = {
        {"an action renamed", DescriptionWith("\"Stop\"", "\"Halt\""), "\"Stop\""},
        {"the blank of Left Click lost", DescriptionWith("\"Left Click\"", "\"LeftClick\""), "\"Left Click\""},
        {"the map renamed", DescriptionWith("\"Gameplay\"", "\"Play\""), "\"Gameplay\""},
        {"an unknown processor", DescriptionWith("\"StickDeadzone\"", "\"Wobble\""), "Wobble"},
        {"not JSON", DescriptionWith("\"maps\":", "\"maps\""), "does not load"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        // The error text is filled through the pointer, and the result is null instead of
        // half-built controls.
        EXPECT_EQ(VarnholtControls::Load(Game(), c.description, &error), nullptr);
        EXPECT_NE(error.find(c.mustName), std::string::npos) << error;
    }
}

// Gets every event of every action; nothing in the game uses this, so one check is enough.
class CallbackRecorder final : public engine::Component, public VarnholtControls::IGameplayActions
{
public:
    // Stores the event as text, for example "Stop:started". A phase other than Started or
    // Performed is written as canceled.
    void Note(const char* action, const engine::InputActionContext& c)
    {
        const char* phase = c.phase == engine::InputActionPhase::Started     ? "started"
                            : c.phase == engine::InputActionPhase::Performed ? "performed"
                                                                             : "canceled";
        events->push_back(std::string(action) + ":" + phase);
    }
    void OnNavigationUI(const engine::InputActionContext& c) override { Note("NavigationUI", c); }
    void OnMoveKeyboardHorizontal(const engine::InputActionContext& c) override { Note("MoveKeyboardHorizontal", c); }
    void OnMoveDPadHorizontal(const engine::InputActionContext& c) override { Note("MoveDPadHorizontal", c); }
    void OnMoveJoystickHorizontal(const engine::InputActionContext& c) override { Note("MoveJoystickHorizontal", c); }
    void OnSubmit(const engine::InputActionContext& c) override { Note("Submit", c); }
    void OnCancel(const engine::InputActionContext& c) override { Note("Cancel", c); }
    // Recorded under the handler's spelling, without the blank that the action's own name has.
    void OnLeftClick(const engine::InputActionContext& c) override { Note("LeftClick", c); }
    void OnLeftFire(const engine::InputActionContext& c) override { Note("LeftFire", c); }
    void OnRightFire(const engine::InputActionContext& c) override { Note("RightFire", c); }
    void OnReload(const engine::InputActionContext& c) override { Note("Reload", c); }
    void OnInventory(const engine::InputActionContext& c) override { Note("Inventory", c); }
    void OnOptions(const engine::InputActionContext& c) override { Note("Options", c); }
    void OnMap(const engine::InputActionContext& c) override { Note("Map", c); }
    void OnScore(const engine::InputActionContext& c) override { Note("Score", c); }
    void OnTalk(const engine::InputActionContext& c) override { Note("Talk", c); }
    void OnMousePosition(const engine::InputActionContext& c) override { Note("MousePosition", c); }
    void OnPoint(const engine::InputActionContext& c) override { Note("Point", c); }
    void OnStop(const engine::InputActionContext& c) override { Note("Stop", c); }

    // Shared, so that a test can keep the list and read it after the component has been destroyed.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// Follows one key through four states of the callbacks: set to the first object, moved to the
// second, the second destroyed, and none set.
TEST_F(VarnholtControlsFixture, CallbacksMoveToTheLastObjectSetAndEndWithIt)
{
    auto& first = GetScene().CreateObject("First").AddComponent<CallbackRecorder>();
    auto& second = GetScene().CreateObject("Second").AddComponent<CallbackRecorder>();
    VarnholtControls::GameplayActions g = controls->Gameplay();
    g.SetCallbacks(&first);
    Devices().InjectKeyDown(Key::X);
    Game().Step();
    // One press gives both events within a single step.
    EXPECT_EQ(*first.events, (std::vector<std::string>{"Stop:started", "Stop:performed"}));

    // The change happens while X is still held. The release therefore goes to the second recorder,
    // which gets a canceled without ever having seen the started, and the first stays at its two
    // events.
    g.SetCallbacks(&second);
    Devices().InjectKeyUp(Key::X);
    Game().Step();
    EXPECT_EQ(first.events->size(), 2u);
    EXPECT_EQ(*second.events, (std::vector<std::string>{"Stop:canceled"}));

    // Takes a share in the list before the object goes; the reference second must not be used once
    // the object is destroyed.
    const auto secondEvents = second.events;
    GetScene().Destroy(second.GetObject());
    Game().Step();
    Devices().InjectKeyDown(Key::X);
    Game().Step(); // the object is gone: its handlers are skipped, nothing breaks
    // Still just the "Stop:canceled" from before, although X was pressed again.
    EXPECT_EQ(secondEvents->size(), 1u);

    g.SetCallbacks(nullptr);
    Devices().InjectKeyUp(Key::X);
    Game().Step();
    // The first recorder is still alive, so an event would show here if clearing the callbacks had
    // brought it back.
    EXPECT_EQ(first.events->size(), 2u);
}

// After Dispose the accessors can still be called, but the map is off and its actions no longer
// react. TearDown destroys the controls afterwards, so destruction has to work after Dispose too.
TEST_F(VarnholtControlsFixture, DisposeStopsTheMap)
{
    controls->Dispose();
    EXPECT_FALSE(controls->Gameplay().enabled());
    // E is the keyboard binding of RightFire, so the action would be pressed if the map were still
    // on.
    Devices().InjectKeyDown(Key::E);
    Game().Step();
    EXPECT_FALSE(controls->Gameplay().RightFire().IsPressed());
}

} // namespace
