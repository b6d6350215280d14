// The main menu as the scene's input listener: tabs and pages by the focused panel, shop
// shortcuts, back actions, ship browsing and the pad on the on-screen keyboard.
#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "input/CheckControllerType.h"
#include "input/InputManagerListener.h"
#include "input/KeyboardScript.h"
#include "menu/ItemsShopController.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuHubServices.h"
#include "menu/MenuManager.h"
#include "menu/ShipShopController.h"
#include "menu/SwitchShopController.h"
#include "menu/UpgradeShopController.h"
#include "menu/VideoOptions.h"

#include <array>

namespace game
{

namespace
{

namespace names = main_menu;
using engine::GameObject;

constexpr const char* TAG = "menu";

void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

// A null object matches nothing, so a handle's Get() can be passed in unchecked. The match is a
// case-sensitive substring anywhere in the name: "Control" also accepts a panel called
// "ControlsMenu".
bool Contains(const GameObject* o, std::string_view part)
{
    return o && o->Name().find(part) != std::string::npos;
}

} // namespace

// ---------------------------------------------------------------- listener

bool MenuManager::IsAnyButtonActionAvailable()
{
    // With no listener there can be no rebind, so actions count as available. The options screen
    // also raises this flag while its layout chooser is open, which blocks actions in the same
    // way.
    const auto& dispatch = GameConfigurationManager::Of(Instance()).lastInputManagerListener;
    return !(dispatch && dispatch->rebindInProgress);
}

// Without a tracker the answer is false, so the input is treated as not coming from the keyboard:
// OptionsButtonUp then stops before its back actions.
bool MenuManager::KeyboardInUse() const
{
    CheckControllerType* tracker = controlType.Get();
    if (!tracker)
        return false;
    // The dispatch may forward a press before the tracker's own step has seen this frame's keys.
    tracker->CheckControlType();
    return tracker->IsCurrentDeviceKeyboard();
}

// True when the pad types on the top bar's on-screen keyboard now.
bool MenuManager::OnScreenKeyboardByPad()
{
    // A true result also promises that Hub() and its Keyboard() are not null. The callers below
    // rely on that and use both without a check of their own.
    MenuHubServices* hub = Hub();
    return hub && !KeyboardInUse() && CheckControllerType::IsGamepadPresent(Instance()) && hub->IsVirtualKeyboardOn() &&
           hub->Keyboard();
}

// The "previous" direction; FireTwoButtonUp is its mirror. The tests are separate ifs against the
// panel read at the start, so a panel change made by one branch does not redirect the later ones.
void MenuManager::FireOneButtonUp()
{
    GameObject* panel = currentActivePanel.Get();
    MenuHubServices* hub = Hub();
    const auto& dispatch = GameConfigurationManager::Of(Instance()).lastInputManagerListener;
    const bool rebinding = dispatch && dispatch->rebindInProgress;
    if (Contains(panel, "Video"))
    {
        if (auto* video = GetComponent<VideoOptions>())
            video->ScreenSettingsPanel();
        else
        {
            SetShown(Find(names::GRAPHICS_MENU), false);
            SetShown(Find(names::SCREEN_MENU), true);
        }
    }
    if (Contains(panel, "Mails") && hub)
        hub->SwitchPage("Mails", false);
    if (Contains(panel, "FriendsList") && hub)
        hub->SwitchPage("Friends", false);
    if (Contains(panel, "Category") && hub)
        hub->SwitchPage("Transactions", false);
    // The flag is up during a rebind and while the layout chooser is open; swapping the tabs then
    // would hide the rows being worked on.
    if (Contains(panel, "Control") && !rebinding)
    {
        SetShown(Find(names::GAMEPAD_TAB), false);
        SetShown(keyboardPanel.Get(), true);
    }
    if (ShipShopController* shop = shipShop.Get(); shop && panel == shipPanel.Get())
        shop->SwitchToLastShipType();
    if (UpgradeShopController* shop = upgradeShop.Get(); shop && panel == upgradesPanel.Get())
        shop->SwitchLastShip();
    if (ItemsShopController* shop = itemsShop.Get(); shop && panel == itemsPanel.Get())
        shop->SwitchLastShip();
    if (!OnScreenKeyboardByPad())
        return;
    KeyboardScript* keyboard = hub->Keyboard();
    const engine::Gamepad* pad = Instance().Service<engine::InputDevices>().CurrentGamepad();
    GameObject* symbols = keyboard->SymbLayout.Get();
    const bool symbolsShown = symbols && symbols->ActiveSelf();
    // The call does not say which button was released, so the pad is asked. The shoulder toggles
    // between letters and symbols, while the trigger presses shift and does nothing as long as the
    // symbols are up.
    if (pad && pad->WasReleasedThisFrame(engine::GamepadButton::LeftShoulder))
    {
        if (symbolsShown)
            keyboard->ToLetters();
        else
            keyboard->ShowLayout(symbols);
    }
    else if (pad && pad->WasReleasedThisFrame(engine::GamepadButton::LeftTrigger) && !symbolsShown)
    {
        GameObject* layout = keyboard->currentLayout.Get();
        if (layout && (Contains(layout, "English_") || Contains(layout, "French_")))
            Press(layout->FindChild("Key_Shift"));
    }
}

// The "next" direction. Unlike FireOneButtonUp, its on-screen keyboard part does not ask the pad
// which button it was: a release that gets that far switches between the English and French
// layouts.
void MenuManager::FireTwoButtonUp()
{
    GameObject* panel = currentActivePanel.Get();
    MenuHubServices* hub = Hub();
    const auto& dispatch = GameConfigurationManager::Of(Instance()).lastInputManagerListener;
    const bool rebinding = dispatch && dispatch->rebindInProgress;
    if (Contains(panel, "Video"))
    {
        if (auto* video = GetComponent<VideoOptions>())
            video->GraphicsSettingsPanel();
        else
        {
            SetShown(Find(names::SCREEN_MENU), false);
            SetShown(Find(names::GRAPHICS_MENU), true);
        }
    }
    if (Contains(panel, "Mails") && hub)
        hub->SwitchPage("Mails", true);
    if (Contains(panel, "FriendsList") && hub)
        hub->SwitchPage("Friends", true);
    if (Contains(panel, "Category") && hub)
        hub->SwitchPage("Transactions", true);
    if (Contains(panel, "Control") && !rebinding)
    {
        SetShown(keyboardPanel.Get(), false);
        SetShown(Find(names::GAMEPAD_TAB), true);
    }
    if (ShipShopController* shop = shipShop.Get(); shop && panel == shipPanel.Get())
        shop->SwitchToNextShipType();
    if (UpgradeShopController* shop = upgradeShop.Get(); shop && panel == upgradesPanel.Get())
        shop->SwitchNextShip();
    if (ItemsShopController* shop = itemsShop.Get(); shop && panel == itemsPanel.Get())
        shop->SwitchNextShip();
    if (!OnScreenKeyboardByPad())
        return;
    KeyboardScript* keyboard = hub->Keyboard();
    GameObject* symbols = keyboard->SymbLayout.Get();
    // The symbols have no language to switch, so the letter layout behind them stays as it is.
    if (symbols && symbols->ActiveSelf())
        return;
    GameObject* layout = keyboard->currentLayout.Get();
    // Contains turns a null layout away, so FindChild is reached only on a real one.
    if (Contains(layout, "English_"))
        Press(layout->FindChild("Key_ToFR"));
    else if (Contains(layout, "French_"))
        Press(layout->FindChild("Key_ToENG"));
}

bool MenuManager::IsShop(const GameObject* panel) const
{
    // The null test comes first because an unset shop handle also gives null, and no panel at all
    // would otherwise count as a shop.
    return panel && (panel == shipPanel.Get() || panel == upgradesPanel.Get() || panel == itemsPanel.Get());
}

// For a shop this is the parent, so a search for buttons also covers what sits beside the panel.
// Another panel is returned itself, and null stays null.
GameObject* MenuManager::ActiveShopParent() const
{
    GameObject* panel = currentActivePanel.Get();
    return IsShop(panel) ? panel->Parent() : panel;
}

// Stops at the first match: a press can change the hierarchy, so the list is not walked any
// further after it.
void MenuManager::PressFirstUnder(GameObject* root, std::string_view part)
{
    if (!root)
        return;
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>())
        if (Contains(&s->GetObject(), part))
        {
            Press(&s->GetObject());
            return;
        }
}

void MenuManager::MiniMapButtonUp()
{
    engine::Log::Info(TAG, "MiniMapButtonUp");
    GameObject* shops = shopPanel.Get();
    if (shops && shops->ActiveInHierarchy())
        PressFirstUnder(shops, "Lair_");
    MenuHubServices* hub = Hub();
    // An open shop takes the button for itself, even if the on-screen keyboard is up as well.
    if (!OnScreenKeyboardByPad() || (shops && shops->ActiveInHierarchy()))
        return;
    // A search needs at least three characters: a length of 2 is ignored, 3 goes through.
    if (hub->IsFriendSearchActive() && hub->FriendSearchLength() > 2)
    {
        hub->SetVirtualKeyboardOn(false);
        KeyboardScript* keyboard = hub->Keyboard();
        // The focus moves to the text field before the keyboard is deactivated, so the selection
        // is not left on one of its keys.
        if (engine::InputField* field = keyboard->TextField.Get())
            Focus(&field->GetObject());
        keyboard->DisplayOnScreenKeyboard("Deactivate", nullptr);
        hub->CheckNameLength();
    }
}

void MenuManager::StopButtonUp()
{
    // IsShop is false for null, so the panel can be used for Parent() here without another check.
    if (IsShop(currentActivePanel.Get()))
        PressFirstUnder(currentActivePanel.Get()->Parent(), "SwitchShop");
    if (OnScreenKeyboardByPad())
        Hub()->Keyboard()->BackSpace();
}

void MenuManager::SelectPadButtonUp()
{
    StartRoutine(RefreshBack());
    MenuHubServices* hub = Hub();
    if (OnScreenKeyboardByPad())
        hub->Keyboard()->ShiftCaretPosition("Previous");
    if (hub && hub->IsFriendSearchActive())
        hub->CancelFriendSearch();
    if (!hub)
        return;
    const std::array<std::pair<const char*, int>, 3> shortcuts = {{{"LairMain", 1}, {"LairShips", 2}, {"Shop", 3}}};
    for (const auto& [part, index] : shortcuts)
        if (Contains(currentActivePanel.Get(), part) && hub->IsIngotMarkerShown(index))
        {
            // The panel is remembered before the main panels are hidden, because the steps that
            // follow may change which one is active.
            currentMainPanel = currentActivePanel;
            hub->HideMainPanels();
            hub->OpenIngotTransactionPanel();
            if (index == 3)
                return;
        }
}

// Works from the innermost level outwards: shop switcher, open sub-panel, friend search, then the
// panel's own back button. Each level that acts ends the call, so one Escape undoes one level.
void MenuManager::OptionsButtonUp()
{
    engine::Log::Warning(TAG, "OptionsButtonUp");
    MenuHubServices* hub = Hub();
    if (OnScreenKeyboardByPad())
        hub->Keyboard()->ShiftCaretPosition("Next");
    // A pad goes no further than moving the caret. The frame comparison below covers a switcher
    // closed earlier in this same frame: its panel is already hidden, and without the comparison
    // one press would leave the shop as well.
    if (!KeyboardInUse())
        return;
    // With the switcher open, Escape goes back to the shop (the switcher's own cancel), not out.
    if (SwitchShopController* switcher = switchShop.Get())
        if ((switchShopPanel && switchShopPanel.Get()->ActiveInHierarchy()) ||
            switcher->closedFrame == Instance().GetTime().frameCount)
            return;
    if (hub && hub->CloseOpenSubPanel())
        return;
    if (hub && hub->IsFriendSearchActive())
    {
        hub->CancelFriendSearch();
        return;
    }
    GameObject* root = ActiveShopParent();
    if (!root)
        return;
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>())
    {
        GameObject& o = s->GetObject();
        engine::Log::Debug(TAG, "Selectable name " + o.Name());
        // "Back" and "No" match inside longer names, while "Disconnect" must be the whole name.
        // The first match is pressed, so names and order under the root decide which button Escape
        // uses.
        if (Contains(&o, "Back") || Contains(&o, "No") || o.Name() == "Disconnect")
        {
            Press(&o);
            // The same flag stops JoysticLeft and JoysticRight, so a back action also holds off
            // ship changes until it is cleared.
            backCompleted = true;
            return;
        }
    }
}

void MenuManager::JoysticLeft()
{
    // Once a change has set backCompleted, later calls return here until the flag is cleared, so a
    // held stick does not race through the ships.
    GameObject* ships = shipPanel.Get();
    if (!ships || !ships->ActiveInHierarchy() || backCompleted)
        return;
    StartRoutine(RefreshBack());
    ShipShopController* shop = shipShop.Get();
    // The ship changes only while the arrow is visible, so the stick cannot do what the screen
    // does not offer. The flag is set only after a real change.
    if (shop && currentActivePanel.Get() == ships && shop->leftArrow && shop->leftArrow.Get()->ActiveInHierarchy())
    {
        shop->SwitchLastShip();
        backCompleted = true;
    }
}

// Mirrors JoysticLeft and shares its flag, so a change to one side also holds off a change to the
// other.
void MenuManager::JoysticRight()
{
    GameObject* ships = shipPanel.Get();
    if (!ships || !ships->ActiveInHierarchy() || backCompleted)
        return;
    StartRoutine(RefreshBack());
    ShipShopController* shop = shipShop.Get();
    if (shop && currentActivePanel.Get() == ships && shop->rightArrow && shop->rightArrow.Get()->ActiveInHierarchy())
    {
        shop->SwitchNextShip();
        backCompleted = true;
    }
}

} // namespace game
