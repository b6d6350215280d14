#pragma once
// The merchant's shop of the gold run, on the HUD canvas: the question on entering its zone,
// the upgrades and items tabs, their statistic sliders and explanations, and the purchases paid
// from the gold banked this run.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameInstance;
class GameObject;
class Scene;
class Text;
} // namespace engine

namespace game
{
class GoldTracker;
class StoreItemInfo;
class UpgradableShipDefinition;

class StoreManager final : public engine::Component
{
public:
    // Preference keys of the ship's base speed and turn rate, read back when a pillage ends.
    static constexpr const char* SPEED_KEY = "Vitesse_Base";
    static constexpr const char* TURN_KEY = "Rotation_Base";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // The shop of the scene, or null.
    static StoreManager* Find(engine::Scene& scene);
    // Starts a run's base values from the ship being sailed, so a purchase of an earlier run or
    // ship never carries over. Saves the store.
    static void ResetBasePreferences(engine::GameInstance& game, float shipSpeed, float turnRate);

    // Called by the ship when it enters "StoreZone": freezes the game and asks "Enter".
    void OfferShop();
    void EnterShop();
    void NoEnterShop();
    void SwitchToUpgrades();
    void SwitchToItems();
    void SwitchMenus();
    // Bound to the rows with their explain name; an unknown name changes nothing.
    void BonusExplain(const std::string& name);
    void Buy();
    void ConfirmBuy();
    void CancelBuy();
    void Back();
    void LoadShipStackAvailable(UpgradableShipDefinition& ship);
    void CheckInteractiblity(UpgradableShipDefinition& ship);
    void GetMaxValueSliders(engine::GameObject& root);
    void GetSlidersValue(engine::GameObject& root);
    engine::Routine ActivateShop();

    engine::Handle<engine::GameObject> shopPanel;
    engine::Handle<engine::GameObject> shopEnterPanel;
    engine::Handle<engine::GameObject> shopZone;
    engine::Handle<engine::GameObject> upgradesPanel;
    engine::Handle<engine::GameObject> itemsPanel;
    engine::Handle<engine::GameObject> upgradeConfirm;
    engine::Handle<engine::GameObject> itemsConfirm;
    engine::Handle<engine::GameObject> stacks;
    engine::Handle<engine::GameObject> buyButton;
    engine::Handle<engine::Button> upgradeButton;
    engine::Handle<engine::Button> itemsButton;
    engine::SpritePtr selected;
    engine::SpritePtr unselected;
    engine::Handle<engine::Text> charaName;
    engine::Handle<engine::Text> charaText;
    engine::Handle<engine::Text> goldLairText;
    std::array<std::string, 4> MerchantTexts;
    std::string lastID;
    bool isStoreActive = false;
    std::vector<engine::AudioClipPtr> welcomeClips;
    std::vector<engine::AudioClipPtr> byeClips;
    engine::Handle<StoreItemInfo> itemInfo;

private:
    void PickGreeting();
    void ResumeGame();
    std::shared_ptr<UpgradableShipDefinition> SailedShip() const;
    StoreItemInfo* RowById(std::string_view id) const;
    bool OnUpgradesTab() const;
    bool HpRowOneBelowMax() const;

    bool basePrefsReset_ = false;
};

} // namespace game
