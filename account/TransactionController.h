#pragma once
// The ingots panel of the main menu's top bar: ingots converted into gold at a fixed rate, and the
// ingot packs. The backend makes every change; a desktop has no store, so the packs are granted
// only by a development backend, as their buttons say.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game
{
class TopMenuController;

class TransactionController final : public engine::Component
{
public:
    static constexpr int GOLD_PER_INGOT = 10000;
    // The pack buttons, by the ids the backend's pack table knows.
    static constexpr int PACK_IDS[] = {1, 2, 3, 4};

    void OnCreate() override;
    void OnStart() override;

    void OpenMainPanel();
    void CloseMainPanel();
    // number: 1 the gold category, 2 the ingot category.
    void SwitchTransactionCategory(int number);
    void SwitchToNextPage();
    void SwitchToPreviousPage();
    void OpenGoldTransactionPanel();
    void ChangeIngots();
    void AddIngots();
    void RemoveIngots();
    void Convert();
    void ConfirmConvert();
    void CancelConvert();
    void OpenIngotTransactionPanel();
    void BuyIngot(int EntityID);
    void ConfirmBuyIngot();
    void CancelBuyIngot();
    void HidePanels();

    static int GetIngotToGoldValue(int ingots) { return ingots * GOLD_PER_INGOT; }

    engine::Handle<engine::GameObject> categories;
    engine::Handle<engine::GameObject> GoldTransactionPanel;
    engine::Handle<engine::GameObject> ConfirmTransactionPanel;
    engine::Handle<engine::GameObject> IngotTransactionPanel;
    engine::Handle<engine::GameObject> ConfirmIngotBuyPanel;
    engine::Handle<engine::Slider> convertSlider;
    engine::Handle<engine::Text> ingotText;
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Text> goldInfo;
    engine::Handle<engine::Text> ingotsInfo;
    int currentIngotEntitytID = 0;
    int CurrentTransactionPageIndex = 1;
    int CurrentTransactionPageMaxIndex = 2;
    // Opened from the player panel: closing goes back there.
    bool openedFromPlayerPanel = false;

private:
    TopMenuController* TopMenu() const;
    void ShowChosen(int ingots);
    void ShowHeld();
};

} // namespace game
