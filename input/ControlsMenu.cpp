/*
 * Runs the page where the player changes keyboard keys: it collects the rows, shows a bubble
 * beside the row that waits, locks the others and asks before two rows trade keys. The swap fields
 * are read here but never filled, so they must be set before OpenChangesPanel builds its question
 * or ConfirmChange acts on it. Both answers end in CancelChange, which closes the panel and then
 * ends the wait of the asking row. OnCreate has to come first, because the other methods reach the
 * rows and the panel through the handles it stores.
 */
#include "input/ControlsMenu.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/StringExtensions.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextHelpers.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/ControlsManager.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "input";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* CATEGORIES_NAME = "ControlsCategories";
constexpr const char* KEYBOARD_PANEL_NAME = "Keyboard";
constexpr const char* BUBBLE_TEXT_KEY = "Menu.InputInfoBulle";
constexpr const char* CANCEL_PLACEHOLDER = "*CancelBtn*";
constexpr const char* CONFIRM_TEXT_KEY = "Menu.ConfirmNewInput";
constexpr const char* NEW_INPUT_PLACEHOLDER = "#newInput#";
constexpr const char* COMMAND_PLACEHOLDER = "#command#";
constexpr float BUBBLE_OFFSET_X = 25.0f;
constexpr engine::Color WAITING_ROW{1.0f, 0.75f, 0.0f, 1.0f};
constexpr float IDLE_ROW_GREY = 0.4150943f;

using engine::text::ReplaceAll;

// The picture to tint sits two levels above the button. If either level or the image is missing,
// nothing changes; the image's own alpha is kept, so a faded row stays faded.
void SetRowColour(engine::Button& button, float r, float g, float b)
{
    engine::GameObject* parent = button.GetObject().Parent();
    engine::GameObject* grandparent = parent ? parent->Parent() : nullptr;
    if (engine::Image* image = grandparent ? grandparent->GetComponent<engine::Image>() : nullptr)
        image->color = engine::Color{r, g, b, image->color.a};
}

} // namespace

void ControlsMenu::OnCreate()
{
    engine::Scene& scene = GetScene();
    if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
        menuManager = canvas->GetComponent<MenuHost>();
    categories_ = scene.Find(CATEGORIES_NAME);
    keyboardPanel_ = GetObject().FindChild(KEYBOARD_PANEL_NAME);

    // Emptied first, so that running this again does not list a row twice, which would make the
    // loops below handle it twice.
    controlCodes.clear();
    if (engine::GameObject* content = GetObject().FindChild(ROWS_PATH))
        for (ControlsManager* row : content->GetComponentsInChildren<ControlsManager>())
            controlCodes.emplace_back(row);
    else
        engine::Log::Warning(LOG_TAG, std::string("the controls page has no ") + ROWS_PATH);

    confirmPanel = GetObject().FindChild(CONFIRM_PANEL);
    // Hidden from the start: IsChangesPanelOpen reads the active flag and would otherwise report a
    // question nobody asked.
    if (engine::GameObject* panel = confirmPanel.Get())
        panel->SetActive(false);
}

void ControlsMenu::OnDisable()
{
    // When the object itself is being destroyed, the full clean-up is skipped, since it would
    // reactivate panels and move the focus. OnDestroy then releases just the dispatch's lock.
    if (!GetObject().IsDestroyed())
        EndEverything();
}

void ControlsMenu::OnDestroy(engine::DestroyReason /*reason*/)
{
    // The rows end their own waits; only the lock of the dispatch must not outlive the page.
    for (const engine::Handle<ControlsManager>& handle : controlCodes)
        if (const ControlsManager* row = handle.Get(); row && row->rebindInProgress)
            if (auto* dispatch = InputManagerListener::FindInstance(Instance()))
                dispatch->rebindInProgress = false;
}

void ControlsMenu::EndEverything()
{
    // The page closing while a row waits or the swap panel asks ends both, so the menu is
    // never left locked.
    for (const engine::Handle<ControlsManager>& handle : controlCodes)
        if (ControlsManager* row = handle.Get(); row && row->rebindInProgress)
            row->CancelRebind();
    // Tested apart from the rows, so a panel left open without a waiting row is closed as well.
    if (IsChangesPanelOpen())
        CloseChangesPanel();
}

void ControlsMenu::ToggleGameObjectState(engine::GameObject* parent, int newState)
{
    if (newState == 1)
    {
        // A destroyed object can still be reached for the rest of its frame, hence the second test
        // before destroying it.
        if (engine::GameObject* bubble = inputListener.Get(); bubble && !bubble->IsDestroyed())
            GetScene().Destroy(*bubble);
        inputListener = nullptr;
        inputExists = false;
        return;
    }
    // An unknown state or a missing parent returns here and leaves a bubble that is already shown
    // in place.
    if (newState != 0 || !parent)
        return;
    if (engine::GameObject* old = inputListener.Get(); old && !old->IsDestroyed())
        GetScene().Destroy(*old); // one bubble at a time
    // Emptied before the template is checked, so a failure further down leaves no handle to the
    // bubble just removed.
    inputListener = nullptr;
    if (listeningForInputObject.empty() || !Instance().GetResources().HasTemplate(listeningForInputObject))
    {
        engine::Log::Warning(LOG_TAG, "no bubble template \"" + listeningForInputObject + "\" for the waiting row");
        return;
    }
    engine::GameObject* bubble = GetScene().Instantiate(listeningForInputObject, {}, 0.0f, parent);
    if (!bubble)
        return;
    bubble->SetParent(parent, false);
    bubble->GetTransform().SetLocalScale({1.0f, 1.0f});
    if (auto* rect = bubble->GetComponent<engine::RectTransform>())
    {
        const auto* parentRect = parent->GetComponent<engine::RectTransform>();
        // Both anchors go to one point, the parent's pivot, so the bubble does not stretch with
        // the row. For a pivot of {0.5, 0.5} its anchored position is 25 units to the right of the
        // row's middle. A parent without a RectTransform is treated as having that pivot.
        const engine::Vec2 pivot = parentRect ? parentRect->pivot : engine::Vec2{0.5f, 0.5f};
        rect->anchorMin = pivot;
        rect->anchorMax = pivot;
        rect->anchoredPosition = {BUBBLE_OFFSET_X, 0.0f};
    }
    else
        bubble->GetTransform().SetLocalPosition({BUBBLE_OFFSET_X, 0.0f});
    inputListener = bubble;

    if (engine::Text* text = bubble->GetComponentInChildren<engine::Text>(true))
    {
        std::string line = StringExtensions::Localize(BUBBLE_TEXT_KEY);
        // Stays empty when there are no controls; the placeholder is then replaced by nothing
        // instead of appearing raw on screen.
        std::string cancelKey;
        if (const auto& controls = InputManagerListener::Of(Instance()).varnholtCtrl)
            cancelKey = controls->Gameplay().Cancel().GetBindingDisplayString(ControlsManager::KEYBOARD_GROUP);
        line = ReplaceAll(std::move(line), CANCEL_PLACEHOLDER, cancelKey);
        text->text = line;
    }
}

// With rows A, B and C and B as the current control, "Deactivate" leaves only B clickable and
// highlights it; "Activate" makes all three clickable and turns B grey. The same control must be
// passed both times, or the highlight stays on the first one.
void ControlsMenu::ButtonState(const std::string& state, engine::GameObject* currentControl)
{
    if (!currentControl || (state != "Deactivate" && state != "Activate"))
        return;
    const bool deactivate = state == "Deactivate";
    for (const engine::Handle<ControlsManager>& handle : controlCodes)
    {
        ControlsManager* row = handle.Get();
        engine::Button* button = row ? row->GetObject().GetComponentInChildren<engine::Button>(true) : nullptr;
        if (!button)
            continue;
        // Rows are told apart by the name of their button object, so those names must differ: two
        // equal names would both count as current.
        const bool current = button->GetObject().Name() == currentControl->Name();
        if (deactivate)
        {
            button->SetInteractable(current);
            if (current)
                SetRowColour(*button, WAITING_ROW.r, WAITING_ROW.g, WAITING_ROW.b);
        }
        else
        {
            button->SetInteractable(true);
            if (current)
                SetRowColour(*button, IDLE_ROW_GREY, IDLE_ROW_GREY, IDLE_ROW_GREY);
        }
    }
}

void ControlsMenu::OpenChangesPanel()
{
    engine::GameObject* panel = confirmPanel.Get();
    // Leaves before anything is hidden, so a page without the panel stays usable.
    if (!panel)
    {
        engine::Log::Warning(LOG_TAG, "the controls page has no swap panel; the key is not swapped");
        return;
    }
    // The panel must be active before the rows are hidden. A row that gets disabled ends its wait
    // unless the panel is asking about it, and IsChangesPanelOpen answers from this flag.
    panel->SetActive(true);
    if (engine::GameObject* categories = Categories())
        categories->SetActive(false);
    if (engine::GameObject* keyboard = KeyboardPanel())
        keyboard->SetActive(false);
    if (engine::GameObject* changes = panel->FindChild(CHANGES_TEXT))
        if (engine::Text* text = changes->GetComponentInChildren<engine::Text>(true))
        {
            std::string line = StringExtensions::Localize(CONFIRM_TEXT_KEY);
            std::string command;
            // The command's name is taken from the label of the row that holds the key. With
            // swapKey2 "A" and a holder labelled "Reload", the two placeholders become "A" and
            // "Reload"; if the holder is gone, the command is left blank.
            if (ControlsManager* other = swapButton2.Get())
                if (const engine::Text* label = other->GetObject().GetComponentInChildren<engine::Text>(true))
                    command = label->text;
            line = ReplaceAll(std::move(line), NEW_INPUT_PLACEHOLDER, swapKey2);
            line = ReplaceAll(std::move(line), COMMAND_PLACEHOLDER, command);
            text->text = line;
        }
    // The rows are hidden now: the focus goes to the panel's answers.
    GameGenericMethods::SelectGameObject(panel);
}

void ControlsMenu::ConfirmChange()
{
    // The wait may have ended meanwhile; then there is nothing left to swap.
    if (swapButton1 && swapButton2)
        SwapInputs();
    // Runs after a swap too: despite its name it is the common ending that closes the panel and
    // stops the wait.
    CancelChange();
}

void ControlsMenu::SwapInputs()
{
    ControlsManager* changing = swapButton1.Get();
    ControlsManager* holder = swapButton2.Get();
    // Both rows and both key names are required; otherwise neither row changes, so a swap is not
    // begun with half its data.
    if (!changing || !holder || swapKeyName1.empty() || swapKeyName2.empty())
        return;
    // Copied before the first call, so the second row still gets the right key if SetNewCommand
    // alters these fields. With "q" on the asking row and "e" on the holder, the first gets "e"
    // and the second "q".
    const std::string taken = swapKeyName2;
    const std::string given = swapKeyName1;
    changing->SetNewCommand(taken);
    holder->SetNewCommand(given);
}

void ControlsMenu::CancelChange()
{
    // The page comes back first, so the row is no longer hidden by the panel when its wait ends.
    CloseChangesPanel();
    if (ControlsManager* changing = swapButton1.Get())
        changing->CancelRebind();
}

void ControlsMenu::CloseChangesPanel()
{
    if (engine::GameObject* panel = confirmPanel.Get())
        panel->SetActive(false);
    if (engine::GameObject* categories = Categories())
        categories->SetActive(true);
    if (engine::GameObject* keyboard = KeyboardPanel())
        keyboard->SetActive(true);
    // Without the menu's tab button, the focus goes back to the row that asked.
    const MenuHost* host = menuManager.Get();
    engine::GameObject* target = host ? host->KeyboardScreenButton() : nullptr;
    if (!target && swapButton1)
        target = &swapButton1->GetObject();
    GameGenericMethods::SelectGameObject(target);
}

bool ControlsMenu::IsChangesPanelOpen() const
{
    // Looks at the panel's own flag, not at that of its parents, so OnDisable can still find it
    // open while the whole page is being hidden.
    const engine::GameObject* panel = confirmPanel.Get();
    return panel && panel->ActiveSelf() && !panel->IsDestroyed();
}

engine::GameObject* ControlsMenu::Categories() const
{
    // A host's answer is final even when it is null; the object found in OnCreate is used only
    // when there is no host. KeyboardPanel follows the same rule.
    if (const MenuHost* host = menuManager.Get())
        return host->ControlsCategories();
    return categories_.Get();
}

engine::GameObject* ControlsMenu::KeyboardPanel() const
{
    if (const MenuHost* host = menuManager.Get())
        return host->KeyboardPanel();
    return keyboardPanel_.Get();
}

} // namespace game
