/*
 * Shows the ships of one class that the player can still buy, steps through them and carries a
 * purchase from the confirm panel to the backend's answer. Opening a class rebuilds shipList and
 * shows its first ship, which fills the texts, image, price button and statistics. Buying swaps
 * this screen for the confirm panel, confirming sends the request and keeps the id in
 * pendingShip_, and a granted answer takes the gold, adds the ship to the owned list and drops it
 * from shipList. While RequestStatus() is not 0, changing class, stepping and buying do nothing.
 */
#include "menu/ShipShopController.h"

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
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"
#include "menu/MenuManager.h"
#include "menu/SwitchShopController.h"

#include <algorithm>

namespace game
{

namespace
{

using engine::GameObject;
using ShipType = ShipDefinition::ShipType;

constexpr const char* TAG = "shipshop";
constexpr engine::Color SHOWN{1.0f, 1.0f, 1.0f, 1.0f};
// The same white as SHOWN with no alpha, so a faded text keeps its place in the layout and its
// object stays active.
constexpr engine::Color FADED{1.0f, 1.0f, 1.0f, 0.0f};
constexpr engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* LEVEL_KEY = "Menu.LvlRequired";

void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

// Several objects may share a name, so callers get every match and update them all. A null root
// gives an empty list, and the callers' loops then do nothing.
template <class T> std::vector<T*> Named(GameObject* root, std::string_view name)
{
    std::vector<T*> found;
    if (root)
        for (T* c : root->GetComponentsInChildren<T>(true))
            if (c->GetObject().Name() == name)
                found.push_back(c);
    return found;
}

} // namespace

// The parts are found by their names and paths in the scene, so renaming an object there leaves
// its handle empty. SetShown and Named accept an empty one.
void ShipShopController::OnCreate()
{
    isRunningInbackground = false;
    GameObject& self = GetObject();
    leftMenu = self.FindChild("LeftMenu");
    centralMenu = self.FindChild("CentralMenu");
    rightMenu = self.FindChild("RightMenu");
    leftArrow = self.FindChild("CentralMenu/ChosenShip/LeftArrow");
    rightArrow = self.FindChild("CentralMenu/ChosenShip/RightArrow");
    noBoatsRemaining = self.FindChild("NoMoreBoatsText");
    if (GameObject* o = self.FindChild("LeftMenu/CategoryText"))
        categoryText = o->GetComponent<engine::Text>();
    tryButton = self.FindChild("CentralMenu/ChosenShip/ShipPlacement/FXChosenBoat/ShipImage/TryShip");
    // The confirm panel is a sibling of this screen, not a child, so it can stay visible while
    // BuyShip deactivates the screen.
    if (GameObject* parent = self.Parent())
        buyPanel = parent->FindChild("Ship_ConfirmBuy");
    SetShown(buyPanel.Get(), false);
    SetShown(noBoatsRemaining.Get(), false);
    if (GameObject* canvas = GetScene().FindWithTag("Canvas"))
        menuManager = canvas->GetComponent<MenuManager>();
    GetMaxValueSliders(rightMenu.Get(), GameConfigurationManager::Of(Instance()), true);
}

void ShipShopController::Focus(GameObject* target)
{
    GameGenericMethods::SelectGameObject(target);
}

// Reads the state NoMoreShips last set on the text object, not shipList, so the two can differ
// until NoMoreShips runs again. A missing text object counts as not empty.
bool ShipShopController::IsEmptyShown() const
{
    const GameObject* empty = noBoatsRemaining.Get();
    return empty && empty->ActiveSelf();
}

// Price, gold and level must all pass. A ship at 500 gold unlocked at level 3 can be bought with
// 500 gold at level 3, but not with 499 gold or at level 2; one priced at 1 is refused whatever
// the gold.
bool ShipShopController::CanBuy(const ShipDefinition& ship, int gold, int level)
{
    // Exactly the price in the lair is enough.
    return ship.goldCost >= MIN_PRICE && gold >= ship.goldCost && level >= ship.levelUnlocked;
}

void ShipShopController::SwitchToSloopShip()
{
    OpenClass(ShipType::Sloop);
}

void ShipShopController::SwitchToCorvetteShip()
{
    OpenClass(ShipType::Corvette);
}

void ShipShopController::SwitchToGalleonShip()
{
    OpenClass(ShipType::Galleon);
}

// The step starts from currentClass, which OpenClass changes only once past its request check, so
// presses during a purchase do not skip classes.
void ShipShopController::SwitchToNextShipType()
{
    OpenClass(currentClass == ShipType::Sloop      ? ShipType::Corvette
              : currentClass == ShipType::Corvette ? ShipType::Galleon
                                                   : ShipType::Sloop);
}

void ShipShopController::SwitchToLastShipType()
{
    OpenClass(currentClass == ShipType::Sloop      ? ShipType::Galleon
              : currentClass == ShipType::Corvette ? ShipType::Sloop
                                                   : ShipType::Corvette);
}

void ShipShopController::OpenClass(ShipType type)
{
    // Browsing waits while a purchase is answered, so the answer lands on the ship it was for.
    if (RequestStatus() != 0)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const char* key = type == ShipType::Sloop      ? "Menu.CategorySloop"
                      : type == ShipType::Corvette ? "Menu.CategoryCorvette"
                                                   : "Menu.CategoryGalleon";
    if (engine::Text* t = categoryText.Get())
        t->text = Instance().Service<engine::Localisation>().Text(key);
    shipList = type == ShipType::Sloop      ? config.RetrieveLockedSloopShipDefinitionForPlayer()
               : type == ShipType::Corvette ? config.RetrieveLockedCorvetteShipDefinitionForPlayer()
                                            : config.RetrieveLockedGalleonShipDefinitionForPlayer();
    // A ship already in the fleet is not for sale again, whatever the catalogue's lock says.
    std::erase_if(shipList, [&](const auto& s) { return config.GetOwnedShipDefinitionById(s->EntityID()) != nullptr; });
    currentClass = type;
    // The names must stay in the order of the ShipType values, because the index is compared with
    // the enum value to tint the open class's button.
    const char* buttons[] = {"SloopCategory", "CorvettesCategory", "GalleonsCategory"};
    if (GameObject* menu = leftMenu.Get())
        for (int i = 0; i < 3; ++i)
            if (GameObject* b = menu->FindChild(std::string("CategoriesMenu/") + buttons[i]))
                if (auto* image = b->GetComponent<engine::Image>())
                    image->color =
                        i == static_cast<int>(type) ? engine::Color{1.0f, 0.84f, 0.35f, 1.0f} : engine::Color::White();
    // Clearing the current ship makes BuyShip, ConfirmBuyShip and TryShip do nothing while the
    // class is empty.
    if (shipList.empty())
    {
        NoMoreShips("Empty");
        currentShipDefinition = nullptr;
        return;
    }
    // This has to come before Show: LoadShipDefinitionStats returns early while the empty text is
    // active, so after an empty class the new ship would get no statistics.
    NoMoreShips("Remain");
    Show(shipList.front());
}

// The ship must not be null, as it is dereferenced at once. The arrows are hidden for a single
// ship, where a step would only show it again.
void ShipShopController::Show(const std::shared_ptr<ShipDefinition>& ship)
{
    currentShipDefinition = ship;
    Focus(tryButton.Get());
    LoadShipGeneralInformation(*ship);
    LoadShipDefinitionStats(*ship);
    SetShown(leftArrow.Get(), shipList.size() >= 2);
    SetShown(rightArrow.Get(), shipList.size() >= 2);
}

// Only the exact text "Remain" shows the ship parts; any other state counts as empty.
void ShipShopController::NoMoreShips(std::string_view state)
{
    const bool remain = state == "Remain";
    // The glows behind the name and description keep their own tint; only their alpha follows.
    for (const char* name : {"FXName", "FXDescription"})
        for (engine::Image* image : Named<engine::Image>(leftMenu.Get(), name))
        {
            // The alpha is remembered once, before it is first overwritten. Saving it on each call
            // would store the 0 of an empty class, and the glow would not come back: 0.6 is saved,
            // goes to 0, then returns to 0.6.
            if (fxAlpha_.count(image) == 0)
                fxAlpha_[image] = image->color.a;
            image->color.a = remain ? fxAlpha_[image] : 0.0f;
        }
    // The left menu also holds the class buttons and must stay active in an empty class, so its
    // ship texts are faded instead of being hidden with the menu.
    for (const char* name : {"ShipName", "ShipDescription"})
        for (engine::Text* text : Named<engine::Text>(leftMenu.Get(), name))
        {
            text->color = remain ? SHOWN : FADED;
            if (std::string_view(name) == "ShipName")
                text->outline = remain;
        }
    SetShown(centralMenu.Get(), remain);
    SetShown(rightMenu.Get(), remain);
    SetShown(noBoatsRemaining.Get(), !remain);
}

void ShipShopController::Step(int direction)
{
    if (IsEmptyShown() || shipList.empty() || RequestStatus() != 0)
        return;
    // Ships are matched by id, not by pointer. If the current ship is not in the list, the step
    // counts from index 0.
    auto it = std::find_if(shipList.begin(), shipList.end(),
                           [&](const auto& s)
                           { return currentShipDefinition && s->EntityID() == currentShipDefinition->EntityID(); });
    const auto n = static_cast<long>(shipList.size());
    const long at = it == shipList.end() ? 0 : std::distance(shipList.begin(), it);
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. With three ships, stepping back from 0 gives -1, then 2; stepping on from 2 gives
    // 0.
    Show(shipList[static_cast<std::size_t>(((at + direction) % n + n) % n)]);
}

void ShipShopController::SwitchNextShip()
{
    Step(1);
}

void ShipShopController::SwitchLastShip()
{
    Step(-1);
}

// Checks before each step, at most once per ship in the list. Every step is a full Show, and
// during a request the steps have no effect, so the ship shown stays.
void ShipShopController::LoadShipById(int entityID)
{
    for (std::size_t i = 0; i < shipList.size(); ++i)
    {
        if (currentShipDefinition && currentShipDefinition->EntityID() == entityID)
            return;
        SwitchNextShip();
    }
}

void ShipShopController::LoadShipGeneralInformation(ShipDefinition& ship)
{
    for (engine::Text* t : Named<engine::Text>(leftMenu.Get(), "ShipName"))
        t->text = ship.EntityName();
    for (engine::Text* t : Named<engine::Text>(leftMenu.Get(), "ShipDescription"))
        t->text = ship.EntityDescription();
    GameObject* placement = centralMenu ? centralMenu.Get()->FindChild("ChosenShip/ShipPlacement") : nullptr;
    for (engine::Image* image : Named<engine::Image>(placement, "ShipImage"))
    {
        image->sprite = FleetArt::ShipSprite(Instance(), ship, false);
        image->preserveAspect = true;
    }
    const SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    const bool levelTooLow = record.data_PlayerLvl < ship.levelUnlocked;
    // The price button is reached through its text: the button and its image sit on the parent of
    // each "GoldAmount" object, and either may be missing.
    for (engine::Text* t : Named<engine::Text>(centralMenu.Get(), "GoldAmount"))
    {
        GameObject* parent = t->GetObject().Parent();
        auto* button = parent ? parent->GetComponent<engine::Button>() : nullptr;
        auto* image = parent ? parent->GetComponent<engine::Image>() : nullptr;
        if (levelTooLow)
        {
            std::string required = Instance().Service<engine::Localisation>().Text(LEVEL_KEY);
            const std::string placeholder = "#lvlRequired#";
            // The first placeholder is replaced by the level, so a ship at 500 gold for level 4
            // shows "500" and below it the translated line with 4. A translation without the
            // placeholder is shown as it is.
            if (auto at = required.find(placeholder); at != std::string::npos)
                required.replace(at, placeholder.size(), std::to_string(ship.levelUnlocked));
            t->text = std::to_string(ship.goldCost) + "\n" + required;
            t->color = RED;
            if (button)
            {
                button->SetInteractable(false);
                button->SetEnabled(false);
            }
            // With the image off as well, only the red price and the required level remain
            // visible.
            if (image)
                image->SetEnabled(false);
        }
        else
        {
            t->text = std::to_string(ship.goldCost);
            t->color = SHOWN;
            if (button)
            {
                // The previous ship may have switched the button off for its level, so it is
                // enabled again here. Too little gold only makes it non-interactable; the price
                // stays in white.
                button->SetEnabled(true);
                button->SetInteractable(CanBuy(ship, record.data_GoldInLair, record.data_PlayerLvl));
            }
            if (image)
                image->SetEnabled(true);
        }
    }
    for (engine::Text* t : Named<engine::Text>(centralMenu.Get(), "TierText"))
        ShowTier(t, ship.tierNumber, false);
}

void ShipShopController::LoadShipDefinitionStats(ShipDefinition& ship)
{
    // NoMoreShips has hidden the right menu in this state, so there are no statistics to fill.
    if (IsEmptyShown())
        return;
    const auto& loc = Instance().Service<engine::Localisation>();
    GetMaxValueSliders(rightMenu.Get(), GameConfigurationManager::Of(Instance()), true);
    GetSlidersValue(rightMenu.Get(), ship);
    GetIntValue(rightMenu.Get(), ship, loc.Text("Stats.Knots"), loc.Text("Stats.Seconds"));
}

void ShipShopController::BuyShip()
{
    if (!currentShipDefinition || RequestStatus() != 0)
        return;
    const SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    // Checked again although the button already follows the same rule, because the gold or level
    // in the record may have changed since the ship was shown.
    if (!CanBuy(*currentShipDefinition, record.data_GoldInLair, record.data_PlayerLvl))
        return;
    GetObject().SetActive(false);
    SetShown(buyPanel.Get(), true);
    if (GameObject* panel = buyPanel.Get())
    {
        if (GameObject* o = panel->FindChild("Background/PriceShip"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = std::to_string(currentShipDefinition->goldCost);
        Focus(panel->FindChild("Background/Buy"));
    }
    // The menu has to know which panel is open now; CancelBuyShip points it back to this screen.
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = buyPanel;
}

// Also the first step of a confirmed purchase, since both ways out of the panel return to the
// shop. The try button lies inside this screen, so the screen is activated before the focus moves
// to it.
void ShipShopController::CancelBuyShip()
{
    GetObject().SetActive(true);
    SetShown(buyPanel.Get(), false);
    Focus(tryButton.Get());
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = &GetObject();
}

void ShipShopController::ConfirmBuyShip()
{
    CancelBuyShip();
    // Checked after the panel is closed, so confirming during another request still returns to the
    // shop but sends nothing.
    if (!currentShipDefinition || RequestStatus() != 0)
        return;
    shipShopControllerStatus = ShipShopControllerStatus::waitingForBuyShipResponse;
    // OnFleetAnswer works from this id and not from the ship on display.
    pendingShip_ = currentShipDefinition->EntityID();
    SendShopAction("BuyShip", {{"EntityID", std::to_string(pendingShip_)}}, true);
}

void ShipShopController::OnFleetAnswer()
{
    // Reset before the result is looked at, so a refusal also ends the waiting state.
    shipShopControllerStatus = ShipShopControllerStatus::standBy;
    SetShown(buyPanel.Get(), false);
    // A refusal leaves the gold, the owned fleet and the list on display as they were.
    if (!statusRequest)
    {
        engine::Log::Info(TAG, "purchase refused: " + informationRequest);
        return;
    }
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    auto bought = config.GetBddShipDefinitionById(pendingShip_);
    SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    // A positive IntegerValue is the amount taken, otherwise the catalogue price: 480 against a
    // price of 500 takes 480, while 0 takes 500. If the catalogue does not know the ship either,
    // nothing is taken.
    record.data_GoldInLair -= IntegerValue > 0 ? IntegerValue : (bought ? bought->goldCost : 0);
    if (bought)
        bought->lockedInSaveData = false;
    // An owned ship at its first level until the fleet is read again (a rent copy would carry a
    // tenth of the price and the rent's rules).
    if (!config.GetOwnedShipDefinitionById(pendingShip_))
        config.ownedShipDefinitionList.push_back(
            std::make_shared<UpgradableShipDefinition>(pendingShip_, 0, 0, 100, 100102100, 100102200, 100102300,
                                                       100102400, 100102500, 100102600, 100102700, 100102800));
    if (MenuManager* menu = menuManager.Get())
        menu->StartRoutine(menu->DownloadFleet());
    // shipList was built before the purchase, so the ship is taken out here; OpenClass would
    // filter it only the next time a class is opened.
    std::erase_if(shipList, [&](const auto& s) { return s->EntityID() == pendingShip_; });
    if (IsEmptyShown())
        return;
    // The last ship of the class was bought, so the screen changes to its empty state as in
    // OpenClass.
    if (shipList.empty())
    {
        NoMoreShips("Empty");
        currentShipDefinition = nullptr;
        return;
    }
    NoMoreShips("Remain");
    // The gold was lowered above, so showing the next ship also sets its buy button by what is
    // left.
    Show(shipList.front());
}

// A trial needs neither gold nor level. The ship is stored before PlayMode is called, so it is
// already in place when the mode starts.
void ShipShopController::TryShip()
{
    if (!currentShipDefinition)
        return;
    GameConfigurationManager::Of(Instance()).CurrentTryShip = currentShipDefinition;
    if (MenuManager* menu = menuManager.Get())
        menu->PlayMode("TryShip");
}

} // namespace game
