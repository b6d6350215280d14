#pragma once
// The lair: the player's own fleet by class, the parked ship, its details (statistics,
// experience, condition, storage, tier, repair cost), a paid repair through the backend, the way
// to the upgrade and ship shops, and setting sail with the chosen ship.
#include "core/ShipDefinition.h"
#include "engine/core/Handle.h"
#include "menu/FleetScreen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game
{
class MenuManager;
class UpgradableShipDefinition;

class LairController final : public FleetScreen
{
public:
    enum class LairControllerStatus
    {
        standBy = 0,
        waitingForReparationResponse = 1
    };
    static constexpr float SELECT_DELAY = 0.3f; // seconds before the focus lands after a choice

    void OnCreate() override;

    // ---- classes and the selected ship ----
    void SwitchToOwnedSloops();
    void SwitchToOwnedCorvettes();
    void SwitchToOwnedGalleons();
    // Reopens on selectedShipDefinition, else on the current ship; nothing without either.
    void SwitchToSelectedShip();
    // The next owned ship of the open class (wrapping).
    void ChangeShip();
    // The grid of the class's ships to choose another one from.
    void OpenChangeShipPanel();
    // Shows a ship's details beside the grid and makes it the one picked.
    void LoadShipInformation(const std::shared_ptr<UpgradableShipDefinition>& ship);
    void LoadChosenShip();
    void CloseChangeShipPanel();
    // Rows of a grid of that many icons in that many columns.
    static int GridRows(int icons, int columns);
    static constexpr const char* ICON_TEMPLATE = "BoatLairPrefab";
    // "Enable" or "Disable" the ships panel's four buttons.
    void LairShipsMainButtonsState(std::string_view state);

    // ---- details and repair ----
    void OpenViewShipPanel();
    void CloseViewShipPanel();
    void LoadShipGeneralInformation(UpgradableShipDefinition& ship);
    void LoadShipDefinitionStats(engine::GameObject* panel, const UpgradableShipDefinition& ship);
    void OpenRepairPanel();
    void ConfirmRepairShip();
    void CancelRepairShip();

    // ---- other screens and setting sail ----
    void UpgradeChosenShip();
    void GoToShipsShop();
    void OpenSetSailPanel();
    void CloseSetSailPanel();
    void ChooseShipToLobby();
    void FreeSail();
    void ToCategories();
    void ReturnToMainLair();
    void ReturnToMainMenu();

    // Lair gold from the cached save record.
    int LairGold() const;
    // Whether the gold pays a cost: equal is enough.
    static bool CanPay(int gold, int cost) { return cost > 0 && gold >= cost; }

    engine::Handle<engine::GameObject> lairMainPanel;
    engine::Handle<engine::GameObject> lairShipsPanel;
    engine::Handle<engine::GameObject> viewShipPanel;
    engine::Handle<engine::GameObject> changeShipPanel;
    engine::Handle<engine::GameObject> setSailPanel;
    engine::Handle<engine::GameObject> repairPanel;
    engine::Handle<engine::Text> categoryText;
    engine::Handle<engine::GameObject> sloopBackground;
    engine::Handle<engine::GameObject> corvetteBackground;
    engine::Handle<engine::GameObject> galleonBackground;
    engine::Handle<engine::Button> viewShip;
    engine::Handle<engine::Button> changeShip;
    engine::Handle<engine::Button> setSail;
    engine::Handle<engine::Button> backToMenu;
    engine::Handle<MenuManager> menuManager;
    std::vector<std::shared_ptr<UpgradableShipDefinition>> shipList;
    std::shared_ptr<UpgradableShipDefinition> selectedShipDefinition;
    std::shared_ptr<UpgradableShipDefinition> previousShipDefinition;
    // One per lair: a visit never inherits the last visit's wait.
    LairControllerStatus lairControllerStatus = LairControllerStatus::standBy;

protected:
    void OnFleetAnswer() override;

private:
    void OpenClass(ShipDefinition::ShipType type);
    void LoadShip();
    void SetSail(const char* mode);
    void HideLairShipsPanels();
    void ClearGrid();
    engine::GameObject* GridContent() const;
    void Focus(engine::GameObject* target);
    engine::GameObject* Find(std::string_view path) const;
    // The repair cost the request asked for, kept for its answer.
    int pendingRepairCost_ = 0;
    int pendingRepairShip_ = 0;
};

} // namespace game
