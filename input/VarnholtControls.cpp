/*
 * Parses the JSON action description into an engine asset and looks up the "Gameplay" map and its
 * 18 actions by name once, so that later access is a plain pointer dereference. Load is the gate:
 * it hands out an object only when each of those pointers is set, and the other methods rely on
 * that without null tests. The asset owns the maps, actions and bindings; the pointers kept here
 * only borrow from it. Callback routing keeps a list of event and id pairs, which SetCallbacks
 * fills and which SetCallbacks, Dispose and the destructor empty through RemoveCallbacks.
 */
#include "input/VarnholtControls.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"

#include <array>
#include <utility>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "input";
// Must equal the "name" of the map in the JSON below, because Load finds the map by this text.
// Renaming one without the other makes Load return null.
constexpr const char* MAP_NAME = "Gameplay";

// The binding ids are the keys of the players' stored rebinds: never change one once released.
constexpr const char* DESCRIPTION = R"json(
{ "name": "VarnholtControls",
  "maps": [ { "name": "Gameplay", "id": "75df960d-dae5-4a26-9b1b-fa8c78c770e7",
    "actions": [
      { "name": "NavigationUI", "type": "PassThrough", "id": "37e6a85b-7826-4bc6-aceb-fb74a23a86b9", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "MoveKeyboardHorizontal", "type": "Value", "id": "2d526a0b-0bef-4ea1-91b7-97f720fbf1fb", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": true },
      { "name": "MoveDPadHorizontal", "type": "Value", "id": "fea09518-88ad-4332-9891-cf4a74e02bbb", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": true },
      { "name": "MoveJoystickHorizontal", "type": "PassThrough", "id": "e3cbe8a9-768e-49e3-93c2-c2154f6e2353", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Submit", "type": "Button", "id": "b9bf88a7-0cfd-472a-89f6-0eb7f5ad607f", "expectedControlType": "Button", "interactions": "Press(pressPoint=0.9,behavior=1)", "processors": "", "initialStateCheck": false },
      { "name": "Cancel", "type": "Button", "id": "d9c5094e-54bc-4bb2-b198-1d1e6db9b164", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Left Click", "type": "PassThrough", "id": "39755e09-4c61-4b9d-a824-9ffd79631d2a", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "LeftFire", "type": "Button", "id": "59c16e19-c545-4bbb-9252-a6aefe8b9673", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "RightFire", "type": "Button", "id": "2e08b505-856e-42f5-af9f-1c30288bfc35", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Reload", "type": "Button", "id": "f15f75cb-4b13-4633-9007-60f02f5153ae", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Inventory", "type": "Button", "id": "37364652-307f-4485-afef-adc271e319c0", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Options", "type": "Button", "id": "9da8418d-b35e-48b1-8b2a-dff708e21ef4", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Map", "type": "Button", "id": "8cfb35af-e26f-4b41-b230-fbd17c3de721", "expectedControlType": "Button", "interactions": "Press(behavior=1)", "processors": "", "initialStateCheck": false },
      { "name": "Score", "type": "Button", "id": "d4008e93-cc61-4552-bfc2-2efb68539fbf", "expectedControlType": "Button", "interactions": "Press(behavior=1)", "processors": "", "initialStateCheck": false },
      { "name": "Talk", "type": "Button", "id": "52dcfaa3-551a-447f-8dee-8a68d5541277", "expectedControlType": "Button", "interactions": "Press(behavior=1)", "processors": "", "initialStateCheck": false },
      { "name": "MousePosition", "type": "PassThrough", "id": "cbd39b79-dcc5-406e-8001-a0a416f8a800", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Point", "type": "PassThrough", "id": "e931db84-92ea-4a6a-907d-8927743a2707", "expectedControlType": "Vector2", "interactions": "", "processors": "", "initialStateCheck": false },
      { "name": "Stop", "type": "Button", "id": "a12fd610-a8a0-472d-9390-4231158e204e", "expectedControlType": "Button", "interactions": "", "processors": "", "initialStateCheck": false }
    ],
    "bindings": [
      { "name": "", "id": "5e49f28e-23f3-4dba-94a6-1da112a1c69b", "path": "<Keyboard>/#(E)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "RightFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b272357b-0ebc-49e9-8589-a598cc78bbb9", "path": "<Gamepad>/rightShoulder", "interactions": "", "processors": "", "groups": "Gamepad", "action": "RightFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "040e8768-03c7-49a9-a68e-528a72921c4e", "path": "<Gamepad>/rightTrigger", "interactions": "", "processors": "", "groups": "Gamepad", "action": "RightFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "7ede13a2-1030-4bf1-8410-05906bdbeef8", "path": "<Keyboard>/#(R)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Reload", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "f97832a5-eb01-49ae-952f-7e8e7cb7d004", "path": "<Gamepad>/buttonSouth", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Reload", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "247d7870-fc1f-4829-a5ac-926b96a0c7be", "path": "<Keyboard>/#(F)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Inventory", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "04b6a5fd-8bef-4a20-9c0b-5cd4420487df", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Inventory", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "96b05680-b595-4223-b320-277f063adf0b", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Options", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "6a4d14d6-5975-406d-b112-64b70515b16d", "path": "<Gamepad>/start", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Options", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "611323bc-beb9-4b1b-a0dd-edf88b6ea25d", "path": "<Gamepad>/buttonNorth", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Map", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "171b6ffa-7f58-4534-b14c-6c10f8c0a179", "path": "<Keyboard>/#(V)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Map", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "d08bd047-d455-4fae-b721-f08e7acbbdf4", "path": "<Keyboard>/tab", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Score", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "99981ac2-c5ac-4867-ac10-164e8083be0c", "path": "<Gamepad>/select", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Score", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "961f1711-0008-41ba-9138-609c35c12f2f", "path": "<DualShockGamepad>/touchpadButton", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Score", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "34864f9c-e2a6-41f2-b9ec-bd6ed19f0fc8", "path": "<Keyboard>/#(T)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Talk", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "8c2b019f-cbcf-4425-bc5a-6af0cfa7caa5", "path": "<Gamepad>/rightStickPress", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Talk", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "3f96598f-da18-43c3-907b-f12ac0f4298c", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "Keyboard&Mouse;Keyboard", "action": "MousePosition", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b784491f-2a1c-4e7d-93c3-545809fe7ffe", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "Keyboard&Mouse;Keyboard", "action": "Point", "isComposite": false, "isPartOfComposite": false },
      { "name": "Keyboard", "id": "fc601ad4-1f4a-4a3e-959e-c4790b269c82", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "NavigationUI", "isComposite": true, "isPartOfComposite": false },
      { "name": "up", "id": "139d10c2-f58f-4db9-bca1-ecc499e19f28", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": "Keyboard", "action": "NavigationUI", "isComposite": false, "isPartOfComposite": true },
      { "name": "down", "id": "3576538f-731d-465d-bdc8-dce4a17cf177", "path": "<Keyboard>/#(S)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "NavigationUI", "isComposite": false, "isPartOfComposite": true },
      { "name": "left", "id": "77ea4586-a01a-4642-afe2-dd625f89dd91", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "Keyboard", "action": "NavigationUI", "isComposite": false, "isPartOfComposite": true },
      { "name": "right", "id": "893d7100-cad2-45df-bf7b-a571b1598d07", "path": "<Keyboard>/#(D)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "NavigationUI", "isComposite": false, "isPartOfComposite": true },
      { "name": "", "id": "2fa82494-e871-4169-8f29-864d6a754849", "path": "<Gamepad>/dpad", "interactions": "", "processors": "", "groups": "Gamepad", "action": "NavigationUI", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "1e841f31-96ed-4c40-8f93-5454a55e632c", "path": "<Keyboard>/q", "interactions": "", "processors": "", "groups": "Keyboard", "action": "LeftFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "4737c05a-03f9-481b-9fd3-383844f0bfb2", "path": "<Gamepad>/leftShoulder", "interactions": "", "processors": "", "groups": "Gamepad", "action": "LeftFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "1cd0c1e6-9879-4011-8d49-032c14fdcd28", "path": "<Gamepad>/leftTrigger", "interactions": "", "processors": "", "groups": "Gamepad", "action": "LeftFire", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "8312e5da-f352-40a7-87b5-4183a223462e", "path": "<Keyboard>/enter", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Submit", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "a4476c35-3841-4b09-a7ef-3031dfbd8799", "path": "<Gamepad>/buttonSouth", "interactions": "Press(behavior=2)", "processors": "", "groups": "Gamepad", "action": "Submit", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "88be78b9-2e44-464f-be9d-1d8a2a61ce7b", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Cancel", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b2960e30-2bb9-4922-917e-da40c0dbabc8", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Cancel", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "4f09c1b8-2644-44ad-bfc2-4832bfde5c8b", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Left Click", "isComposite": false, "isPartOfComposite": false },
      { "name": "Horizontal (KeyBoard)", "id": "03c3e386-6477-4e36-9618-bb59a287be49", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "MoveKeyboardHorizontal", "isComposite": true, "isPartOfComposite": false },
      { "name": "Negative", "id": "6376191b-17e2-4f44-8003-a03217c3d6f9", "path": "<Keyboard>/#(Q)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "MoveKeyboardHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "Positive", "id": "ed2f9a91-d935-4751-ba5f-0d962b810ce1", "path": "<Keyboard>/#(D)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "MoveKeyboardHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "Horizontal (KeyBoard)", "id": "ee22adf2-08ea-47ed-a3bb-ec9585ef877e", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "MoveKeyboardHorizontal", "isComposite": true, "isPartOfComposite": false },
      { "name": "Negative", "id": "7ef45758-82a5-4b7e-8bef-98f302f76511", "path": "<Keyboard>/leftArrow", "interactions": "", "processors": "", "groups": "Keyboard", "action": "MoveKeyboardHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "Positive", "id": "6382d6a5-1204-4b72-b8d4-48b0a08bf355", "path": "<Keyboard>/rightArrow", "interactions": "", "processors": "", "groups": "Keyboard", "action": "MoveKeyboardHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "Horizontal (Gamepad)", "id": "19273a87-e8a5-44eb-85bb-4ed3744a3add", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "MoveJoystickHorizontal", "isComposite": true, "isPartOfComposite": false },
      { "name": "negative", "id": "3e795c99-1b7c-4ea1-82fc-bd6fe418fe32", "path": "<Gamepad>/leftStick/left", "interactions": "", "processors": "", "groups": "Gamepad", "action": "MoveJoystickHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "positive", "id": "92f6b55b-e687-4123-b927-199b343895aa", "path": "<Gamepad>/leftStick/right", "interactions": "", "processors": "", "groups": "Gamepad", "action": "MoveJoystickHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "1D Axis (D-Pad)", "id": "74d2cab6-8c6f-4a49-92d4-30e4888320f8", "path": "1DAxis", "interactions": "Press", "processors": "NormalizeVector2", "groups": "", "action": "MoveDPadHorizontal", "isComposite": true, "isPartOfComposite": false },
      { "name": "Negative", "id": "dfab63c0-7878-4da2-a5bc-fb74ac0caef3", "path": "<Gamepad>/dpad/left", "interactions": "", "processors": "StickDeadzone", "groups": "Gamepad", "action": "MoveDPadHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "Positive", "id": "38aa20af-d6ba-44e0-a505-c08e3f66c57d", "path": "<Gamepad>/dpad/right", "interactions": "", "processors": "", "groups": "Gamepad", "action": "MoveDPadHorizontal", "isComposite": false, "isPartOfComposite": true },
      { "name": "", "id": "772e1417-114a-476e-a228-e28bf1045892", "path": "<Touchscreen>/touch*/press", "interactions": "", "processors": "", "groups": "Keyboard;Gamepad", "action": "Left Click", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "2a7d619a-b054-4484-9f16-167dce272f11", "path": "<Touchscreen>/touch*/position", "interactions": "", "processors": "", "groups": "Keyboard;Gamepad", "action": "Point", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "62bd0d35-70cb-407e-8f1d-bb9a8a80251b", "path": "<Keyboard>/#(X)", "interactions": "", "processors": "", "groups": "Keyboard", "action": "Stop", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "cf3ccb51-3164-4f67-9782-59d6e3d32204", "path": "<Gamepad>/buttonWest", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Stop", "isComposite": false, "isPartOfComposite": false }
    ] } ],
  "controlSchemes": [
    { "name": "Keyboard", "bindingGroup": "Keyboard",
      "devices": [ { "devicePath": "<Keyboard>", "isOptional": false }, { "devicePath": "<Mouse>", "isOptional": false } ] },
    { "name": "Gamepad", "bindingGroup": "Gamepad",
      "devices": [ { "devicePath": "<Gamepad>", "isOptional": false } ] } ] }
)json";

} // namespace

// The view points at a string literal, which lives as long as the program, so callers may keep it
// without copying the text.
std::string_view VarnholtControls::Description()
{
    return DESCRIPTION;
}

// Passes no error string, so a failure of the built-in text shows up only in the log and as a null
// result, which the caller has to test.
std::unique_ptr<VarnholtControls> VarnholtControls::Create(engine::GameInstance& instance)
{
    return Load(instance, Description());
}

// Works in stages, each needing the one before: parse the text, find the map, wrap the asset, then
// fill the action pointers. A failure at any stage returns null, and the unique_ptr locals free
// whatever was built up to then.
std::unique_ptr<VarnholtControls> VarnholtControls::Load(engine::GameInstance& instance, std::string_view description,
                                                         std::string* error)
{
    // Shared exit for the failures below. The reason is logged first because the move into error
    // empties it. The caller's string gets the bare reason, without the "VarnholtControls: "
    // prefix that the log line carries. When loading succeeds, error is left untouched.
    auto fail = [error](std::string reason) -> std::unique_ptr<VarnholtControls>
    {
        engine::Log::Error(LOG_TAG, "VarnholtControls: " + reason);
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    std::string loadError;
    std::unique_ptr<engine::InputActionAsset> loaded =
        engine::InputActionAsset::FromJson(instance, description, &loadError);
    if (!loaded)
        return fail("the actions description does not load: " + loadError);
    // A borrowed pointer into the asset. It stays valid when loaded is moved below, since moving a
    // unique_ptr hands over ownership without relocating the object it owns.
    engine::InputActionMap* map = loaded->FindMap(MAP_NAME);
    if (!map)
        return fail(std::string("the action map \"") + MAP_NAME + "\" is missing");

    // make_unique needs a public constructor, and the Token argument keeps that constructor out of
    // reach of other code, as only this class can make one. From here on loaded is empty, so the
    // lookups below go through map.
    auto controls = std::make_unique<VarnholtControls>(Token{}, std::move(loaded));
    controls->m_Gameplay = map;
    // Pairs each action name with the address of the member that receives its pointer. Names must
    // match the JSON exactly: "Left Click" has a space although its member has none. The size must
    // equal the number of rows, because a missing row would be filled with null pointers, which
    // the loop below would dereference. A new action needs a row here, a row in SetCallbacks, a
    // member and an accessor.
    const std::array<std::pair<const char*, engine::InputAction**>, 18> actions = {{
        {"NavigationUI", &controls->m_Gameplay_NavigationUI},
        {"MoveKeyboardHorizontal", &controls->m_Gameplay_MoveKeyboardHorizontal},
        {"MoveDPadHorizontal", &controls->m_Gameplay_MoveDPadHorizontal},
        {"MoveJoystickHorizontal", &controls->m_Gameplay_MoveJoystickHorizontal},
        {"Submit", &controls->m_Gameplay_Submit},
        {"Cancel", &controls->m_Gameplay_Cancel},
        {"Left Click", &controls->m_Gameplay_LeftClick},
        {"LeftFire", &controls->m_Gameplay_LeftFire},
        {"RightFire", &controls->m_Gameplay_RightFire},
        {"Reload", &controls->m_Gameplay_Reload},
        {"Inventory", &controls->m_Gameplay_Inventory},
        {"Options", &controls->m_Gameplay_Options},
        {"Map", &controls->m_Gameplay_Map},
        {"Score", &controls->m_Gameplay_Score},
        {"Talk", &controls->m_Gameplay_Talk},
        {"MousePosition", &controls->m_Gameplay_MousePosition},
        {"Point", &controls->m_Gameplay_Point},
        {"Stop", &controls->m_Gameplay_Stop},
    }};
    // Stops at the first name not found, so the reason names one action even when several are
    // absent. For example, a description without "Score" and "Talk" reports "Score", which comes
    // first in the table.
    for (const auto& [name, slot] : actions)
    {
        *slot = map->FindAction(name);
        // Returning here destroys the half-filled controls object together with its asset, so no
        // caller ever sees one with a null action. The accessors in GameplayActions return
        // references and depend on this.
        if (!*slot)
            return fail(std::string("the action \"") + name + "\" is missing from the map \"" + MAP_NAME + "\"");
    }
    return controls;
}

// Takes over the asset and leaves the rest to the member initialisers: null map and action
// pointers, and scheme indices of -1. The object is not usable until Load has filled those
// pointers.
VarnholtControls::VarnholtControls(Token, std::unique_ptr<engine::InputActionAsset> loaded) : asset_(std::move(loaded))
{
}

// The body runs before the members are destroyed, so the events that the subscriptions point to
// still exist inside asset_ when the handlers are removed.
VarnholtControls::~VarnholtControls()
{
    RemoveCallbacks();
}

// The handlers go first, so an event raised while the asset is being disabled would find none of
// them. The asset and the action pointers are kept, which leaves the accessors valid afterwards.
// Callbacks do not return with a later Enable; they need another SetCallbacks.
void VarnholtControls::Dispose()
{
    RemoveCallbacks();
    // RemoveCallbacks leaves this handle alone, since SetCallbacks replaces it itself, so it has
    // to be reset here.
    m_GameplayActionsCallbackInterface.Reset();
    asset_->Disable();
}

// Compares addresses, not names or ids: a "Submit" action that belongs to a second
// VarnholtControls gives false here. The search covers each map of the asset, not just "Gameplay".
bool VarnholtControls::Contains(const engine::InputAction& action) const
{
    for (const auto& map : asset_->Maps())
        for (const auto& a : map->Actions())
            if (a.get() == &action)
                return true;
    return false;
}

// Builds a new vector on each call, so changing it does not affect the asset. The pointers in it
// are borrowed and must not be deleted or used after this object is gone. With the built-in
// description it holds 18 entries.
std::vector<engine::InputAction*> VarnholtControls::GetEnumerator() const
{
    std::vector<engine::InputAction*> out;
    for (const auto& map : asset_->Maps())
        for (const auto& a : map->Actions())
            out.push_back(a.get());
    return out;
}

// The lookup is left to the asset, so it spans its maps and not only "Gameplay". The flag changes
// just the logging; the result is null on a miss either way, and the caller has to test it.
engine::InputAction* VarnholtControls::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const
{
    engine::InputAction* action = asset_->FindAction(actionNameOrId);
    // The view is copied into a string for the message because string concatenation with + does
    // not take a string_view directly. That copy is made only on a logged miss.
    if (!action && throwIfNotFound)
        engine::Log::Error(LOG_TAG, "VarnholtControls: no action \"" + std::string(actionNameOrId) + "\"");
    return action;
}

// A linear search in which the first match wins, so a loose mask depends on the order of the
// bindings. With the built-in bindings in their written order and no rebinds, the path
// "<Gamepad>/buttonSouth" alone gives index 4, a Reload binding. Adding the action "Submit" to the
// mask skips that row and gives 28. A mask with no field set gives index 0 if there is any
// binding.
std::optional<std::size_t> VarnholtControls::FindBinding(const engine::InputBinding& bindingMask,
                                                         engine::InputAction*& action) const
{
    // An empty wanted text accepts anything; otherwise the whole text must be equal, including
    // case. A mask with groups "Keyboard" therefore does not match a binding whose groups read
    // "Keyboard&Mouse;Keyboard".
    auto matches = [](const std::string& want, const std::string& have) { return want.empty() || want == have; };
    // Only the "Gameplay" map is searched. It is the same list that bindings() returns, so the
    // resulting index can be used directly on that. Composite rows and their parts are entries of
    // their own and count towards the index.
    const std::vector<engine::InputBinding>& all = m_Gameplay->Bindings();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        const engine::InputBinding& b = all[i];
        // The path is tested against EffectivePath(), while the other four fields are tested
        // against the stored text. The fields are joined by "and", so each one that is set narrows
        // the result further.
        if (matches(bindingMask.id, b.id) && matches(bindingMask.path, b.EffectivePath()) &&
            matches(bindingMask.groups, b.groups) && matches(bindingMask.name, b.name) &&
            matches(bindingMask.action, b.action))
        {
            // The binding refers to its action by text, which is resolved here in the same map. If
            // that text names no action of the map, the index is still returned but action is
            // null.
            action = m_Gameplay->FindAction(b.action);
            return i;
        }
    }
    // Overwrites whatever the caller's pointer held, so a miss cannot leave the action of an
    // earlier search in it.
    action = nullptr;
    return std::nullopt;
}

// The text must match a "name" under "controlSchemes" in the description. The method is not const
// because the first successful lookup stores its position in the index member.
const engine::InputControlScheme& VarnholtControls::KeyboardScheme()
{
    return SchemeAt(m_KeyboardSchemeIndex, "Keyboard");
}

const engine::InputControlScheme& VarnholtControls::GamepadScheme()
{
    return SchemeAt(m_GamepadSchemeIndex, "Gamepad");
}

// Finds a scheme by name and remembers its position through index, where a negative value means
// not found yet. With the two built-in schemes in their written order, "Keyboard" stores 0 and
// "Gamepad" stores 1, and later calls skip the search. The reference returned points into the
// asset's list, so it must not outlive this object.
const engine::InputControlScheme& VarnholtControls::SchemeAt(int& index, const char* name)
{
    const std::vector<engine::InputControlScheme>& schemes = asset_->ControlSchemes();
    // The loop runs to the end, so if two schemes share a name the last one is taken. When none
    // matches, index stays -1 and the next call searches again.
    if (index < 0)
        for (std::size_t i = 0; i < schemes.size(); ++i)
            if (schemes[i].name == name)
                index = static_cast<int>(i);
    // The sign is tested before the cast, because -1 converted to size_t would become a huge
    // number. The upper bound also covers a remembered index that no longer fits the list.
    if (index >= 0 && static_cast<std::size_t>(index) < schemes.size())
        return schemes[static_cast<std::size_t>(index)];
    // Only a hand-made description can lack a scheme; an empty one keeps callers safe.
    static const engine::InputControlScheme NONE{};
    // Since a miss is not remembered, this is logged on each call that fails, so a caller asking
    // every frame would fill the log.
    engine::Log::Error(LOG_TAG, std::string("VarnholtControls: no control scheme \"") + name + "\"");
    return NONE;
}

// Removes only the handlers added by SetCallbacks, because each stored id belongs to one of them;
// other listeners on the same events stay. It must run while asset_ is alive, as the stored event
// pointers lead into its actions.
void VarnholtControls::RemoveCallbacks()
{
    for (const Subscription& s : callbackSubscriptions_)
        s.event->Remove(s.id);
    // Clearing the list makes a second call do nothing, which happens when Dispose is followed by
    // the destructor. Without it, the same ids would be removed twice.
    callbackSubscriptions_.clear();
}

// The view is const, yet this changes the wrapper it points to, so every copy of the view is
// affected. One callback object is served at a time: a new one replaces the old.
void VarnholtControls::GameplayActions::SetCallbacks(IGameplayActions* instance) const
{
    VarnholtControls& w = *m_Wrapper;
    // Comes first because each old handler carries its own handle to the previous object and would
    // go on calling it. It also keeps a repeated call with the same object from doubling the
    // handlers: there are 54 after the second call, not 108.
    w.RemoveCallbacks();
    w.m_GameplayActionsCallbackInterface = engine::Handle<IGameplayActions>(instance);
    // For a null instance the work ends here, with the old handlers gone, no new ones added and
    // the stored handle empty.
    if (!w.m_GameplayActionsCallbackInterface)
        return;
    using Method = void (IGameplayActions::*)(const engine::InputActionContext&);
    // Pairs each action with the interface method that receives its events. The methods are
    // virtual, so a call through these pointers reaches the override in the callback object. As
    // with the table in Load, the size must equal the number of rows: a missing row would hold a
    // null action, which the loop below dereferences.
    const std::array<std::pair<engine::InputAction*, Method>, 18> routes = {{
        {w.m_Gameplay_NavigationUI, &IGameplayActions::OnNavigationUI},
        {w.m_Gameplay_MoveKeyboardHorizontal, &IGameplayActions::OnMoveKeyboardHorizontal},
        {w.m_Gameplay_MoveDPadHorizontal, &IGameplayActions::OnMoveDPadHorizontal},
        {w.m_Gameplay_MoveJoystickHorizontal, &IGameplayActions::OnMoveJoystickHorizontal},
        {w.m_Gameplay_Submit, &IGameplayActions::OnSubmit},
        {w.m_Gameplay_Cancel, &IGameplayActions::OnCancel},
        {w.m_Gameplay_LeftClick, &IGameplayActions::OnLeftClick},
        {w.m_Gameplay_LeftFire, &IGameplayActions::OnLeftFire},
        {w.m_Gameplay_RightFire, &IGameplayActions::OnRightFire},
        {w.m_Gameplay_Reload, &IGameplayActions::OnReload},
        {w.m_Gameplay_Inventory, &IGameplayActions::OnInventory},
        {w.m_Gameplay_Options, &IGameplayActions::OnOptions},
        {w.m_Gameplay_Map, &IGameplayActions::OnMap},
        {w.m_Gameplay_Score, &IGameplayActions::OnScore},
        {w.m_Gameplay_Talk, &IGameplayActions::OnTalk},
        {w.m_Gameplay_MousePosition, &IGameplayActions::OnMousePosition},
        {w.m_Gameplay_Point, &IGameplayActions::OnPoint},
        {w.m_Gameplay_Stop, &IGameplayActions::OnStop},
    }};
    // Subscribes to three events for each of the 18 actions, 54 handlers in all. The three events
    // of an action lead to the same method, so pressing and releasing a button can call OnSubmit
    // more than once, and an implementation has to expect that.
    for (const auto& [action, method] : routes)
        for (engine::InputAction::Event* event : {&action->started, &action->performed, &action->canceled})
        {
            // Resolved at each event: the callback object may be gone by then.
            auto target = w.m_GameplayActionsCallbackInterface;
            // The handler captures the handle and the method pointer by value. It must not refer
            // to routes or to the loop variables, which are gone when this function returns, while
            // the handler lives until it is removed.
            const auto id = event->Add(
                [target, method](const engine::InputActionContext& context)
                {
                    // If the callback object has been destroyed, the event is dropped silently.
                    // The dead handler stays subscribed until the next RemoveCallbacks.
                    if (IGameplayActions* t = target.Get())
                        (t->*method)(context);
                });
            // The event is stored beside the id because removal is asked of the event that issued
            // it. A handler not recorded here could not be removed by RemoveCallbacks.
            w.callbackSubscriptions_.push_back({event, id});
        }
}

} // namespace game
