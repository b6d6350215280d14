/*
 * Runs the lair, where the player opens a class of ship, browses it, and views, repairs, upgrades
 * or sails the selected one. OpenClass fills shipList and selectedShipDefinition, the state the
 * other actions share, and LoadShip redraws the main panel from both. The view, change and
 * set-sail panels disable the main buttons on opening; closing them enables these through
 * LairShipsMainButtonsState, which calls LoadShip so that the limits of the selected ship apply
 * again. A repair passes through OpenRepairPanel, ConfirmRepairShip and OnFleetAnswer, and gold
 * and condition change only in the last.
 */
#include "menu/LairController.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"
#include "menu/LairNames.h"
#include "menu/MenuManager.h"

namespace game
{

namespace
{

namespace names = lair;
using engine::GameObject;
using ShipType = ShipDefinition::ShipType;

constexpr const char* TAG = "lair";
constexpr engine::Color AFFORDABLE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color TOO_DEAR{1.0f, 0.0f, 0.0f, 1.0f};

// Accepts a null root and returns null when the object or its Text is absent, so callers can chain
// lookups and test once.
engine::Text* TextAt(GameObject* root, std::string_view path)
{
    GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

} // namespace

// Tries the path from this object first, then from each direct child, so a panel may sit one level
// deeper than its path says. The first match wins, and null means neither level has it.
GameObject* LairController::Find(std::string_view path) const
{
    if (GameObject* o = GetObject().FindChild(path))
        return o;
    for (GameObject* child : GetObject().Children())
        if (GameObject* o = child->FindChild(path))
            return o;
    return nullptr;
}

void LairController::OnCreate()
{
    isRunningInbackground = false;
    lairMainPanel = Find(names::MAIN_PANEL);
    lairShipsPanel = Find(names::SHIPS_PANEL);
    viewShipPanel = Find(names::VIEW_SHIP_PANEL);
    changeShipPanel = Find(names::CHANGE_SHIP_PANEL);
    engine::Resources& resources = Instance().GetResources();
    // Registered only if the name is still free, so a lair created later reuses the template. The
    // function captures nothing and so does not depend on the lair that registered it.
    if (!resources.HasTemplate(ICON_TEMPLATE))
        resources.RegisterTemplate(ICON_TEMPLATE,
                                   [](GameObject& root)
                                   {
                                       root.AddComponent<engine::RectTransform>();
                                       auto& frame = root.AddComponent<engine::Image>();
                                       frame.color = engine::Color{0.16f, 0.24f, 0.35f, 1.0f};
                                       auto& button = root.AddComponent<engine::Button>();
                                       // The button tints the outer frame, so a selected icon gets
                                       // a coloured border: the background on top is inset by 4 on
                                       // each side and leaves that edge visible.
                                       button.targetGraphic = &frame;
                                       button.colors.selectedColor = engine::Color{1.0f, 0.84f, 0.35f, 1.0f};
                                       GameObject& back = root.GetScene().CreateObject("Background", &root);
                                       back.AddComponent<engine::RectTransform>().Stretch(4, 4, 4, 4);
                                       // This layer and the ship picture ignore the pointer, so
                                       // that a click on them still reaches the button on the
                                       // root.
                                       back.AddComponent<engine::Image>().raycastTarget = false;
                                       GameObject& ship = root.GetScene().CreateObject("Image", &root);
                                       ship.AddComponent<engine::RectTransform>().Stretch(10, 10, 10, 10);
                                       auto& image = ship.AddComponent<engine::Image>();
                                       image.preserveAspect = true;
                                       image.raycastTarget = false;
                                   });
    setSailPanel = Find(names::SET_SAIL_PANEL);
    repairPanel = Find(names::REPAIR_PANEL);
    if (GameObject* ships = lairShipsPanel.Get())
    {
        categoryText = TextAt(ships, names::CATEGORY_TEXT);
        sloopBackground = ships->FindChild(names::SLOOP_BACKGROUND);
        corvetteBackground = ships->FindChild(names::CORVETTE_BACKGROUND);
        galleonBackground = ships->FindChild(names::GALLEON_BACKGROUND);
        auto button = [&](const char* name) -> engine::Button*
        {
            GameObject* o = ships->FindChild(name);
            return o ? o->GetComponent<engine::Button>() : nullptr;
        };
        viewShip = button(names::VIEW_SHIP);
        changeShip = button(names::CHANGE_SHIP);
        setSail = button(names::SET_SAIL);
        backToMenu = button(names::BACK_TO_MENU);
    }
    if (GameObject* canvas = GetScene().FindWithTag("Canvas"))
        menuManager = canvas->GetComponent<MenuManager>();
    // Here rather than on the first frame: the menu opens a class in the very call that first
    // shows the lair.
    HideLairShipsPanels();
}

// Leaves the main panel alone. ReturnToMainLair uses this too, to close whatever is open in one
// go.
void LairController::HideLairShipsPanels()
{
    for (GameObject* o :
         {lairShipsPanel.Get(), viewShipPanel.Get(), changeShipPanel.Get(), setSailPanel.Get(), repairPanel.Get()})
        SetShown(o, false);
}

GameObject* LairController::GridContent() const
{
    GameObject* panel = changeShipPanel.Get();
    return panel ? panel->FindChild("ChooseShipPanel/BoatGrid/Scroll View/Viewport/Content") : nullptr;
}

// OpenChangeShipPanel builds icons only into an empty grid, so this must run whenever shipList is
// about to change; otherwise the old class's icons would be kept.
void LairController::ClearGrid()
{
    if (GameObject* content = GridContent())
        for (GameObject* icon : content->Children())
            GetScene().Destroy(*icon);
}

// Rounds up without floating point: 7 icons in 3 columns give (7 + 2) / 3 = 3 rows, and 6 give 8 /
// 3 = 2. A count of zero or less yields 0, which also avoids dividing by zero.
int LairController::GridRows(int icons, int columns)
{
    return columns <= 0 || icons <= 0 ? 0 : (icons + columns - 1) / columns;
}

void LairController::OpenChangeShipPanel()
{
    GameObject* panel = changeShipPanel.Get();
    if (!selectedShipDefinition || !panel)
        return;
    // Kept because each pick in the grid changes the selection at once; CloseChangeShipPanel puts
    // this ship back.
    previousShipDefinition = selectedShipDefinition;
    LairShipsMainButtonsState("Disable");
    panel->SetActive(true);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = panel;
    GameObject* content = GridContent();
    // Icons from an earlier opening are reused as long as the class has not been opened again.
    if (content && content->Children().empty())
    {
        std::vector<engine::Button*> icons;
        // Icons follow the order of shipList, since LoadShipInformation pairs child i with
        // shipList[i] when it lights the picked one.
        for (std::size_t i = 0; i < shipList.size(); ++i)
        {
            GameObject* icon = GetScene().InstantiateAt(ICON_TEMPLATE, {}, content);
            if (!icon)
                continue;
            icon->SetName("OwnedShip" + std::to_string(i));
            icon->GetTransform().SetLocalScale({1.0f, 1.0f});
            if (GameObject* o = icon->FindChild("Image"))
                if (auto* image = o->GetComponent<engine::Image>())
                    image->sprite = FleetArt::ShipSprite(Instance(), *shipList[i], false);
            if (auto* button = icon->GetComponent<engine::Button>())
            {
                // The listener holds a handle and a weak pointer, so it neither keeps the ship
                // alive nor touches a lair that is gone. If either has vanished, the click does
                // nothing.
                engine::Handle<LairController> self(this);
                std::weak_ptr<UpgradableShipDefinition> ship = shipList[i];
                button->onClick.AddListener(
                    [self, ship]
                    {
                        if (LairController* lair = self.Get())
                            if (auto s = ship.lock())
                                lair->LoadShipInformation(s);
                    });
                icons.push_back(button);
            }
        }
        if (auto* grid = content->GetComponent<engine::GridLayoutGroup>())
        {
            // Navigation and height use the same column count. With 5 icons in 2 columns, cells
            // 100 high and a spacing of 10, the content becomes 110 * 3 = 330 high.
            GameGenericMethods::BuildButtonNavigation(icons, grid->constraintCount);
            // As many rows as the icons fill, none empty.
            if (auto* rect = content->GetComponent<engine::RectTransform>())
                rect->sizeDelta.y = (grid->cellSize.y + grid->spacing.y) *
                                    static_cast<float>(GridRows(static_cast<int>(icons.size()), grid->constraintCount));
        }
    }
    // Runs for a reused grid too, so the description and the lit icon match the current selection.
    LoadShipInformation(selectedShipDefinition);
}

// Selects the ship immediately, before the player confirms, and refreshes only the change panel.
// The main panel follows when LoadChosenShip closes the grid.
void LairController::LoadShipInformation(const std::shared_ptr<UpgradableShipDefinition>& ship)
{
    if (!ship)
        return;
    selectedShipDefinition = ship;
    GameObject* panel = changeShipPanel.Get();
    GameObject* about = panel ? panel->FindChild("ChooseShipPanel/SelectedShipDescription") : nullptr;
    if (about)
    {
        if (engine::Text* t = TextAt(about, "ShipName"))
            t->text = ship->EntityName();
        // Condition and tier go through helpers that LoadShipGeneralInformation also uses, so both
        // panels present them alike.
        ShowCondition(about->FindChild("Slider_BoatState"), ship->ConditionOfUse());
        ShowTier(TextAt(about, "TierImage/TierText"), ship->tierNumber, true);
    }
    // The picked ship's icon is lit, the others plain.
    if (GameObject* content = GridContent())
        for (std::size_t i = 0; i < content->Children().size(); ++i)
            if (GameObject* back = content->Children()[i]->FindChild("Background"))
                if (auto* image = back->GetComponent<engine::Image>())
                    image->color = i < shipList.size() && shipList[i]->EntityID() == ship->EntityID()
                                       ? engine::Color{0.5f, 0.7f, 0.5f, 1.0f}
                                       : engine::Color::White().WithAlpha(0.15f);
    // Focus jumps to the confirm button after each pick, so the choice can be accepted straight
    // away.
    if (panel)
        GameGenericMethods::SelectGameObject(panel->FindChild("ChooseShipPanel/Select_ShipButton"));
}

// Has nothing to store, as the pick is already in selectedShipDefinition. Enabling the main
// buttons calls LoadShip, which draws that ship on the main panel.
void LairController::LoadChosenShip()
{
    SetShown(changeShipPanel.Get(), false);
    LairShipsMainButtonsState("Enable");
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = lairShipsPanel;
    if (viewShip)
        Focus(&viewShip.Get()->GetObject());
}

void LairController::CloseChangeShipPanel()
{
    // Must come before LoadChosenShip, because the redraw in there reads the selection.
    selectedShipDefinition = previousShipDefinition;
    LoadChosenShip();
}

void LairController::Focus(GameObject* target)
{
    GameGenericMethods::SelectGameObject(target);
}

int LairController::LairGold() const
{
    return SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair;
}

void LairController::SwitchToOwnedSloops()
{
    OpenClass(ShipType::Sloop);
}

void LairController::SwitchToOwnedCorvettes()
{
    OpenClass(ShipType::Corvette);
}

void LairController::SwitchToOwnedGalleons()
{
    OpenClass(ShipType::Galleon);
}

// Replaces the list and the selection with those of one class. A caller that wants another ship
// than the first must select it afterwards and call LoadShip again, as SwitchToSelectedShip does.
void LairController::OpenClass(ShipType type)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    SetShown(lairMainPanel.Get(), false);
    SetShown(lairShipsPanel.Get(), true);
    // This already draws the previous selection once; the LoadShip further down draws again when
    // the new list and ship are in place.
    LairShipsMainButtonsState("Enable");
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = lairShipsPanel;
    const char* key = type == ShipType::Sloop      ? "Menu.CategorySloop"
                      : type == ShipType::Corvette ? "Menu.CategoryCorvette"
                                                   : "Menu.CategoryGalleon";
    if (engine::Text* t = categoryText.Get())
        t->text = Instance().Service<engine::Localisation>().Text(key);
    SetShown(sloopBackground.Get(), type == ShipType::Sloop);
    SetShown(corvetteBackground.Get(), type == ShipType::Corvette);
    SetShown(galleonBackground.Get(), type == ShipType::Galleon);
    ClearGrid(); // the grid is of the class shown, built again when asked for
    shipList = config.RetrieveOwnedShipDefinitionByType(type);
    if (type == ShipType::Sloop) // the tier-0 sloop is the always-available hull, not a lair ship
        std::erase_if(shipList, [](const auto& s) { return s->tierNumber <= 0; });
    // A class without ships leaves the selection null, which LoadShip turns into the empty text
    // and disabled buttons.
    selectedShipDefinition = shipList.empty() ? nullptr : shipList.front();
    LoadShip();
    if (viewShip)
        Focus(&viewShip.Get()->GetObject());
}

void LairController::SwitchToSelectedShip()
{
    // Copied first, because OpenClass overwrites the selection with the first ship of the class.
    // With no selection, or an id of zero or less, the current ship stands in.
    std::shared_ptr<UpgradableShipDefinition> ship = selectedShipDefinition;
    if (!ship || ship->EntityID() <= 0)
        ship = GameConfigurationManager::Of(Instance()).CurrentShip;
    if (!ship)
        return;
    OpenClass(ship->Type());
    // The same ship of the fleet's list, so a repair or an upgrade lands on the record sailed.
    for (const auto& s : shipList)
        if (s->EntityID() == ship->EntityID())
            ship = s;
    // If the list lacks the id, as with a tier-0 sloop that OpenClass removed, the ship found at
    // the start is selected all the same.
    selectedShipDefinition = ship;
    LoadShip();
}

// Steps to the next ship and wraps: with A, B and C, C leads back to A. Ships are compared by
// pointer, and a selection that is not in the list restarts at the first.
void LairController::ChangeShip()
{
    if (shipList.size() < 2 || !selectedShipDefinition)
        return;
    auto it = std::find(shipList.begin(), shipList.end(), selectedShipDefinition);
    selectedShipDefinition =
        (it == shipList.end() || std::next(it) == shipList.end()) ? shipList.front() : *std::next(it);
    LoadShip();
}

// Brings the main panel in line with selectedShipDefinition and shipList. It changes neither, so
// it can be called after any change to them.
void LairController::LoadShip()
{
    GameObject* ships = lairShipsPanel.Get();
    if (GameObject* o = ships ? ships->FindChild(names::PARKED_IMAGE) : nullptr)
        if (auto* image = o->GetComponent<engine::Image>())
        {
            image->sprite =
                selectedShipDefinition ? FleetArt::ShipSprite(Instance(), *selectedShipDefinition, true) : nullptr;
            // Without a ship the image is made transparent as well as emptied, so nothing is
            // painted at the berth.
            image->color = selectedShipDefinition ? engine::Color::White() : engine::Color::Clear();
        }
    SetShown(ships ? ships->FindChild(names::EMPTY_TEXT) : nullptr, !selectedShipDefinition);
    if (engine::Text* name = TextAt(ships, "ShipNameText"))
        name->text = selectedShipDefinition ? selectedShipDefinition->EntityName() : "";
    // A ship in pieces cannot put to sea; there is nothing to sail or view without a ship.
    const bool ship = static_cast<bool>(selectedShipDefinition);
    if (engine::Button* b = setSail.Get())
        b->SetInteractable(ship && selectedShipDefinition->ConditionOfUse() > 0);
    if (engine::Button* b = viewShip.Get())
        b->SetInteractable(ship);
    // Needs two ships at least, the same limit ChangeShip applies before it steps.
    if (engine::Button* b = changeShip.Get())
        b->SetInteractable(shipList.size() > 1);
}

// Only the exact word "Enable" switches the buttons on; any other text switches them off.
void LairController::LairShipsMainButtonsState(std::string_view state)
{
    const bool on = state == "Enable";
    for (engine::Button* b : {viewShip.Get(), changeShip.Get(), setSail.Get(), backToMenu.Get()})
        if (b)
            b->SetInteractable(on);
    // Switching everything on ignores the ship's state, so LoadShip runs last and disables again
    // what this ship does not allow, such as sailing at condition 0.
    if (on)
        LoadShip();
}

void LairController::OpenViewShipPanel()
{
    if (!selectedShipDefinition)
        return;
    LairShipsMainButtonsState("Disable");
    SetShown(viewShipPanel.Get(), true);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = viewShipPanel;
    GameObject* view = viewShipPanel.Get();
    Focus(view ? view->FindChild(names::UPGRADE_BUTTON) : nullptr);
    LoadShipGeneralInformation(*selectedShipDefinition);
    if (view)
    {
        LoadShipStackAvailable(view->FindChild(names::STACK_PANEL), *selectedShipDefinition,
                               GameConfigurationManager::Of(Instance()));
        LoadShipDefinitionStats(view->FindChild(names::STATS), *selectedShipDefinition);
        // The sliders are handled from the whole configuration rather than from this ship alone,
        // on the same stats object that was just filled.
        GetMaxValueSliders(view->FindChild(names::STATS), GameConfigurationManager::Of(Instance()), false);
    }
}

void LairController::CloseViewShipPanel()
{
    SetShown(viewShipPanel.Get(), false);
    LairShipsMainButtonsState("Enable");
    if (viewShip)
        Focus(&viewShip.Get()->GetObject());
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = lairShipsPanel;
}

void LairController::LoadShipDefinitionStats(GameObject* panel, const UpgradableShipDefinition& ship)
{
    const auto& loc = Instance().Service<engine::Localisation>();
    GetSlidersValue(panel, ship);
    GetIntValue(panel, ship, loc.Text("Stats.Knots"), loc.Text("Stats.Seconds"));
}

void LairController::LoadShipGeneralInformation(UpgradableShipDefinition& ship)
{
    GameObject* view = viewShipPanel.Get();
    GameObject* details = view ? view->FindChild(names::DETAILS) : nullptr;
    if (!details)
        return;
    if (engine::Text* t = TextAt(details, names::NAME_TEXT))
        t->text = ship.EntityName();
    if (engine::Text* t = TextAt(details, names::DESCRIPTION_TEXT))
        t->text = ship.EntityDescription();
    if (engine::Text* t = TextAt(details, names::LEVEL_TEXT))
        t->text = std::to_string(ship.Level());
    if (engine::Text* t = TextAt(details, names::XP_TEXT))
        t->text = std::to_string(ship.ExperienceGainForCurrentLevel()) + "/" +
                  std::to_string(ship.ExperienceForReachLevelRequired());
    if (GameObject* o = details->FindChild(names::XP_SLIDER))
        if (auto* s = o->GetComponent<engine::Slider>())
        {
            // The maximum is at least 1, so a level that requires 0 experience does not give the
            // slider an empty range. It is set before the value, which is then placed on the new
            // scale.
            s->SetMaxValue(static_cast<float>(std::max(1, ship.ExperienceForReachLevelRequired())));
            s->SetValueWithoutNotify(static_cast<float>(ship.ExperienceGainForCurrentLevel()));
        }
    ShowCondition(details->FindChild(names::CONDITION_SLIDER), ship.ConditionOfUse());
    const int cost = ship.GetRepairCost();
    const bool payable = CanPay(LairGold(), cost);
    if (engine::Text* t = TextAt(details, names::REPAIR_COST))
    {
        t->text = std::to_string(cost);
        // A cost of zero or less is shown in the plain colour whatever CanPay says, so red is kept
        // for a real price the lair cannot meet. The button below follows CanPay alone.
        t->color = cost <= 0 || payable ? AFFORDABLE : TOO_DEAR;
    }
    if (GameObject* o = details->FindChild(names::REPAIR_BUTTON))
        if (auto* b = o->GetComponent<engine::Button>())
            b->SetInteractable(payable);
    ShowTier(TextAt(details, names::TIER_TEXT), ship.tierNumber, true);
}

// Applies the same test as the repair button, so the confirmation cannot open for a cost that
// CanPay rejects. Nothing is charged here.
void LairController::OpenRepairPanel()
{
    if (!selectedShipDefinition || !CanPay(LairGold(), selectedShipDefinition->GetRepairCost()))
        return;
    SetShown(repairPanel.Get(), true);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = repairPanel;
    GameObject* buy = repairPanel ? repairPanel.Get()->FindChild(names::REPAIR_BUY) : nullptr;
    Focus(buy);
    if (MenuManager* menu = menuManager.Get())
        menu->lastObjectSelected = buy;
}

// Also the first step of ConfirmRepairShip, so it only closes the panel and moves the focus,
// leaving the selection alone.
void LairController::CancelRepairShip()
{
    SetShown(repairPanel.Get(), false);
    GameObject* view = viewShipPanel.Get();
    Focus(view ? view->FindChild(names::UPGRADE_BUTTON) : nullptr);
    // The view panel becomes the active one only while it is really visible, so a hidden panel is
    // not recorded as current.
    if (MenuManager* menu = menuManager.Get(); menu && view && view->ActiveInHierarchy())
        menu->currentActivePanel = viewShipPanel;
}

void LairController::ConfirmRepairShip()
{
    // Closed first, so the panel goes away even when one of the checks below stops the repair.
    CancelRepairShip();
    if (!selectedShipDefinition || RequestStatus() != 0)
        return;
    // Cost and gold are read again, as either may have changed since the panel opened.
    const int cost = selectedShipDefinition->GetRepairCost();
    if (!CanPay(LairGold(), cost))
        return;
    lairControllerStatus = LairControllerStatus::waitingForReparationResponse;
    // Cost and ship id are kept for OnFleetAnswer: by then another ship may be selected, and the
    // answer may carry no amount.
    pendingRepairCost_ = cost;
    pendingRepairShip_ = selectedShipDefinition->EntityID();
    SendShopAction("RepairShip", {{"EntityID", std::to_string(pendingRepairShip_)}, {"GoldCost", std::to_string(cost)}},
                   true);
}

void LairController::OnFleetAnswer()
{
    lairControllerStatus = LairControllerStatus::standBy;
    SetShown(repairPanel.Get(), false);
    // A refusal ends here, before gold or condition is touched, so the player can ask again.
    if (!statusRequest)
    {
        engine::Log::Info(TAG, "repair refused: " + informationRequest);
        return;
    }
    // The ship the request was for, even if the player has looked at another one meanwhile.
    auto ship = GameConfigurationManager::Of(Instance()).GetOwnedShipDefinitionById(pendingRepairShip_);
    SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    // The backend says what it charged; the asked cost stands in for an answer without it.
    record.data_GoldInLair -= IntegerValue > 0 ? IntegerValue : pendingRepairCost_;
    if (ship)
    {
        ship->SetConditionOfUse(100);
        // The details are redrawn only if the open view shows the repaired ship; otherwise they
        // would be replaced by those of a ship the player is not looking at.
        if (viewShipPanel && viewShipPanel.Get()->ActiveInHierarchy() && ship == selectedShipDefinition)
            LoadShipGeneralInformation(*ship);
    }
    // A ship repaired from condition 0 may sail again, and this call updates that button.
    LoadShip();
}

void LairController::UpgradeChosenShip()
{
    if (!selectedShipDefinition)
        return;
    // Only the id is handed to the upgrade shop.
    const int id = selectedShipDefinition->EntityID();
    ReturnToMainLair();
    if (MenuManager* menu = menuManager.Get())
    {
        menu->LairToUpgradeShop(id);
        if (GameObject* tab = menu->btn_UpgradeShop.Get())
        {
            // Comes after ReturnToMainLair, which puts the focus on the lair's own tab; the later
            // call decides where it ends up.
            Focus(tab);
            menu->lastObjectSelected = tab;
        }
    }
}

void LairController::GoToShipsShop()
{
    if (MenuManager* menu = menuManager.Get())
    {
        menu->LairToShipShop();
        Focus(menu->btn_ShipShop.Get());
    }
    // Dropped so that the items shop, which adopts the lair's selection when its switcher has no
    // ship, does not pick up this one.
    selectedShipDefinition = nullptr;
}

// Checks only that a ship is selected; its condition is tested in SetSail, whichever mode is
// chosen.
void LairController::OpenSetSailPanel()
{
    if (!selectedShipDefinition)
        return;
    LairShipsMainButtonsState("Disable");
    SetShown(setSailPanel.Get(), true);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = setSailPanel;
    Focus(setSailPanel ? setSailPanel.Get()->FindChild(names::FREE_SAIL) : nullptr);
}

void LairController::CloseSetSailPanel()
{
    // Enabling also runs LoadShip, so the main panel is up to date before the focus returns to it.
    LairShipsMainButtonsState("Enable");
    SetShown(setSailPanel.Get(), false);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = lairShipsPanel;
    if (viewShip)
        Focus(&viewShip.Get()->GetObject());
}

void LairController::ChooseShipToLobby()
{
    SetSail("OnlineLobby");
}

void LairController::FreeSail()
{
    SetSail("FreeMode");
}

void LairController::SetSail(const char* mode)
{
    // A local copy of the pointer keeps the ship at hand through PlayMode, whatever happens to the
    // selection meanwhile.
    std::shared_ptr<UpgradableShipDefinition> ship = selectedShipDefinition;
    // Repeats the limit LoadShip puts on the button: at condition 0 nothing is sent and no mode
    // starts.
    if (!ship || ship->ConditionOfUse() <= 0)
        return;
    engine::GameInstance& instance = Instance();
    // Sent through the game's own client, not this screen's: the menu is left at once, and the
    // backend must still learn which ship sails.
    const std::string url =
        BuildRequestUrl(instance, ShopTransactionSuffix, "ChooseCurrentShip",
                        {{"AccountEmail", GameConfigurationManager::Of(instance).appUserLoginName}});
    // Only a logged-in account reports its ship. The result is ignored, so a failed send does not
    // hold up the departure.
    if (GameConfigurationManager::Of(instance).appUserType == GameConfigurationManager::AppUserType::Login)
        (void)SendForm(instance, url, {{"EntityID", std::to_string(ship->EntityID())}});
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    // Both records are set before PlayMode, so the mode starts with the chosen ship already in
    // place.
    config.CurrentShip = ship;
    config.CurrentShipInGame = ship;
    if (MenuManager* menu = menuManager.Get())
        menu->PlayMode(mode);
    selectedShipDefinition = nullptr;
}

void LairController::ToCategories()
{
    // Runs before ReturnToMainLair because it makes the ships panel active and focuses its view
    // button; the second call then moves both to the main lair.
    CloseSetSailPanel();
    ReturnToMainLair();
}

// Keeps the selection, so SwitchToSelectedShip can come back to the same ship. The grid is emptied
// and will be built anew.
void LairController::ReturnToMainLair()
{
    ClearGrid();
    SetShown(lairMainPanel.Get(), true);
    HideLairShipsPanels();
    if (MenuManager* menu = menuManager.Get())
    {
        Focus(menu->btn_Lair.Get());
        menu->lastObjectSelected = menu->btn_Lair;
        menu->currentActivePanel = lairMainPanel;
    }
}

void LairController::ReturnToMainMenu()
{
    // Unlike a return to the main lair, leaving for the menu forgets the ship, so
    // SwitchToSelectedShip would then start from the current one.
    selectedShipDefinition = nullptr;
    ReturnToMainLair();
    if (MenuManager* menu = menuManager.Get())
        menu->Back(4);
}

} // namespace game
