/*
 * Drives the merchant's shop as a player would: gold is put in the lair, the ship sails into the
 * zone, the question is answered and rows are bought through their confirm panels. Purchases are
 * then read back from the lair's gold, the ship, its hull, its hold and the stored preferences.
 * OpenShopWith has to come before BuyRow, which presses buttons of the open shop. One test leaves
 * the shop closed and checks only how the HUD's stack buttons are wired.
 */
#include "solo/StoreManager.h"

#include "core/ConsumableDefinition.h"
#include "core/UIController.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Slider.h"
#include "solo/StoreItemInfo.h"
#include "tests/solo/GoldRunFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{

// The HUD's item use, counted.
class CountingHud final : public game::UIController
{
public:
    // Records the id instead of using the item, so a test sees both which item was asked for and
    // how many times.
    void ActivateBonus(int entityID) override { used.push_back(entityID); }
    std::vector<int> used;
};

class StoreManagerTest : public GoldRunFixture
{
protected:
    void SetUp() override
    {
        GoldRunFixture::SetUp();
        StartRun();
    }

    // Runs again whenever the scene is loaded, which is how a changed shipSpeed reaches a new run.
    // The base build goes first because it creates the tagged player that is looked up here.
    void Build(engine::Scene& scene) override
    {
        GoldRunFixture::Build(scene);
        if (auto* health = scene.FindWithTag("Player")->GetComponent<game::HealthController>())
            health->ShipSpeed = shipSpeed;
    }

    game::StoreItemInfo& Row(const char* id)
    {
        for (auto* row : GetScene().FindObjectsOfType<game::StoreItemInfo>(true))
            if (row->ID == id)
                return *row;
        // Throwing ends the test with the missing id in the message, so callers can use the
        // returned reference without a check.
        throw std::runtime_error(std::string("no row ") + id);
    }

    // Banks gold and sails into the merchant's zone, then opens the shop.
    void OpenShopWith(int banked)
    {
        Tracker().goldLair = banked;
        Step();
        // The ship is given a target and sails there over many steps, so the zone is entered by
        // movement, with up to 900 steps allowed.
        Ship().target = STORE;
        // A failed ASSERT returns from this helper only, which is why the helper has to stay void.
        ASSERT_TRUE(StepUntil([this] { return IsActive("Enter"); }, 900)) << "the shop's question never showed";
        Press("Enter/YesButton");
        ASSERT_TRUE(IsActive("Store"));
    }

    // Explains a row, then buys it through the confirm panel when one opens.
    bool BuyRow(const char* explainName, const char* confirm)
    {
        // The explain name selects the row and need not match its ID: the row "Armor" is explained
        // as "ArmorUp".
        Store().BonusExplain(explainName);
        Press("Store/BuyButton");
        // No confirm panel means the shop refused. A true result says only that Buy was pressed,
        // so tests check gold and level themselves.
        if (!IsActive(confirm))
            return false;
        Press((std::string(confirm) + "/Buy").c_str());
        return true;
    }

    // The merchant has four variants of each line. The stem gets the numbers 1 to 4 appended and
    // each translation is compared, so any of the four passes.
    bool SaysOneOf(const char* stem)
    {
        const std::string shown = Store().charaText->text;
        for (int i = 1; i <= 4; ++i)
            if (shown == game::goldrun::Tr(GetScene(), std::string(stem) + std::to_string(i)))
                return true;
        return false;
    }

    // Read only in Build, so a new value takes effect at the next scene load.
    float shipSpeed = 10.0f;
};

TEST_F(StoreManagerTest, EnteringTheZoneAsksFirstAndFreezesTheGame)
{
    Tracker().goldLair = 100;
    Step();
    Ship().target = STORE;
    ASSERT_TRUE(StepUntil([this] { return IsActive("Enter"); }, 900));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(Interactable("PauseButton"));
    Press("Enter/YesButton");
    EXPECT_TRUE(Store().isStoreActive);
    EXPECT_TRUE(IsActive("Store/Shop_UpgradePanel"));
    EXPECT_FALSE(IsActive("Store/Shop_ItemsPanel"));
    EXPECT_EQ(TimeScale(), 0.0f) << "shopping stays frozen";
}

TEST_F(StoreManagerTest, PurchasesArePaidFromTheLairAtEachLevelsPrice)
{
    OpenShopWith(150);
    game::StoreItemInfo& armor = Row("Armor");
    // The price used is the one at the current level minus one. Level 1 pays 100, which leaves 50
    // of the 150; level 2 would then pay 80 and is refused. The 500 is never reached here.
    armor.Price = {100, 80, 500};
    armor.maxLevel = 3;
    ASSERT_TRUE(BuyRow("ArmorUp", "Store/Upgrade_ConfirmBuy"));
    EXPECT_EQ(Tracker().goldLair, 50);
    EXPECT_EQ(armor.level, 2);
    EXPECT_EQ(Health().MaxArmor, 70);
    // The purchase raises the current armour along with its maximum.
    EXPECT_EQ(Health().Armor, 70);
    EXPECT_EQ(armor.priceText->text, "80");

    EXPECT_FALSE(BuyRow("ArmorUp", "Store/Upgrade_ConfirmBuy")) << "50 does not pay 80";
    EXPECT_TRUE(SaysOneOf("Shop.MerchantNoBuy"));
    EXPECT_EQ(Tracker().goldLair, 50);
    EXPECT_EQ(armor.level, 2);
}

TEST_F(StoreManagerTest, TheLastHullPurchaseAddsTwiceAndThePreviewSaysSo)
{
    OpenShopWith(100000);
    game::StoreItemInfo& hp = Row("HP");
    // Levels start at 1, so a maximum of 5 would allow four purchases. The loop stops one short to
    // leave the last for the check: three purchases of 20 give 160, and the last adds 40 for 200.
    const int purchases = hp.maxLevel - 1;
    for (int i = 0; i < purchases - 1; ++i)
        ASSERT_TRUE(BuyRow("HPUp", "Store/Upgrade_ConfirmBuy"));
    EXPECT_EQ(Health().MaxHealth, 100 + 20 * (purchases - 1));
    auto* preview =
        Object("Store/Shop_UpgradePanel/CentralMenu/HPUpgrade/Slider_UpdateHP")->GetComponent<engine::Slider>();
    // The sliders are refreshed by this call, so the preview is read after it and before the
    // purchase it foretells.
    Store().GetSlidersValue(*Object("Store"));
    EXPECT_FLOAT_EQ(preview->Value(), static_cast<float>(Health().MaxHealth + 40));
    ASSERT_TRUE(BuyRow("HPUp", "Store/Upgrade_ConfirmBuy"));
    EXPECT_EQ(Health().MaxHealth, 100 + 20 * (purchases - 1) + 40);
    EXPECT_EQ(Health().Health, Health().MaxHealth);
    EXPECT_FALSE(BuyRow("HPUp", "Store/Upgrade_ConfirmBuy")) << "at the maximum";
    Step();
    EXPECT_EQ(hp.priceText->text, game::goldrun::Tr(GetScene(), "Menu.Maximum"));
}

TEST_F(StoreManagerTest, ARowWithTooFewPricesIsRefusedInsteadOfReadPast)
{
    ExpectErrors("shop");
    OpenShopWith(1000);
    game::StoreItemInfo& reload = Row("Reload");
    // One price for four levels: the first purchase uses index 0, and the second would need index
    // 1, past the end of the list.
    reload.Price = {100};
    reload.maxLevel = 4;
    ASSERT_TRUE(BuyRow("ReloadUp", "Store/Upgrade_ConfirmBuy"));
    EXPECT_EQ(Tracker().goldLair, 900);
    EXPECT_FALSE(BuyRow("ReloadUp", "Store/Upgrade_ConfirmBuy"));
    // A direct call goes round the explain and confirm steps, so the row has to refuse by itself,
    // leaving both gold and level alone.
    reload.BuyUpgrade(); // even when called directly
    EXPECT_EQ(Tracker().goldLair, 900);
    EXPECT_EQ(reload.level, 2);
    Step();
}

TEST_F(StoreManagerTest, SpeedAndTurnPurchasesWriteTheBaseKeysThatTheNextRunResets)
{
    OpenShopWith(100000);
    ASSERT_TRUE(BuyRow("SpeedUp", "Store/Upgrade_ConfirmBuy"));
    // The rise of 1.1 on 10 and the 19.8 on 180 below are both 11 percent of the base value.
    EXPECT_NEAR(Health().ShipSpeed, 11.1f, 1e-4f);
    ASSERT_TRUE(BuyRow("TurnUp", "Store/Upgrade_ConfirmBuy"));
    EXPECT_NEAR(Ship().rotateSpeed_, 180.0f + 19.8f, 1e-3f);
    // The field holds a whole number, so 199.8 appears as 200.
    EXPECT_EQ(Health().TurningRadius, 200) << "the steering keeps the bought turn rate";
    {
        // A second Preferences object opened on the same file shows what was written to disk, not
        // just what the running service holds in memory.
        engine::Preferences onDisk(Game().Service<engine::Preferences>().File());
        EXPECT_NEAR(onDisk.GetFloat(game::StoreManager::SPEED_KEY), 11.1f, 1e-4f);
        EXPECT_NEAR(onDisk.GetFloat(game::StoreManager::TURN_KEY), 199.8f, 1e-3f);
    }

    // A new run on a slower ship starts from that ship's own values.
    Press("Store/BackButton");
    // Has to be set before the load, since Build copies it to the new ship. The keys must then
    // hold 7 and 180, not the bought 11.1 and 199.8.
    shipSpeed = 7.0f;
    ASSERT_TRUE(Game().Scenes().LoadNow("GoldenRun"));
    Step(2);
    engine::Preferences& prefs = Game().Service<engine::Preferences>();
    EXPECT_FLOAT_EQ(prefs.GetFloat(game::StoreManager::SPEED_KEY), 7.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat(game::StoreManager::TURN_KEY), 180.0f);
}

TEST_F(StoreManagerTest, ItemsGoToTheHoldOnlyWhileItCanTakeThem)
{
    auto& catalogue = game::GameConfigurationManager::Of(Game()).consumableDefinitionList;
    // The item counts as known once its definition is in the catalogue. "Mines" gets no such
    // entry, which is why its purchase is refused further down.
    auto dragon = std::make_shared<game::ConsumableDefinition>(100101104);
    dragon->SetType(game::ConsumableDefinition::ConsumableType::BulletWeapon);
    catalogue.push_back(dragon);
    OpenShopWith(2000);
    Press("Store/ItemsTab");
    ASSERT_TRUE(IsActive("Store/Shop_ItemsPanel"));
    ASSERT_TRUE(BuyRow("DragonShot", "Store/Item_ConfirmBuy"));
    ASSERT_TRUE(BuyRow("DragonShot", "Store/Item_ConfirmBuy"));
    EXPECT_EQ(Ship().record->GetItemNumberById(100101104), 2);
    // Two shots at 800 each take 1600 of the 2000.
    EXPECT_EQ(Tracker().goldLair, 400);
    auto* slotText = Object("Store/Shop_ItemsPanel/CentralMenu/StackPanel/Weapon01/Text")->GetComponent<engine::Text>();
    EXPECT_EQ(slotText->text, "2/2");

    // The lair is filled again so that neither refusal below can be put down to a lack of gold.
    Tracker().goldLair = 2000;
    EXPECT_FALSE(BuyRow("DragonShot", "Store/Item_ConfirmBuy")) << "the stack of two is full";
    EXPECT_FALSE(BuyRow("Mines", "Store/Item_ConfirmBuy")) << "not an item this game knows";
    EXPECT_EQ(Tracker().goldLair, 2000);
}

TEST_F(StoreManagerTest, OneTapOnAHudStackButtonUsesOneItemHoweverOftenTheStackIsRebuilt)
{
    auto& catalogue = game::GameConfigurationManager::Of(Game()).consumableDefinitionList;
    catalogue.push_back(std::make_shared<game::ConsumableDefinition>(100101201));
    engine::GameObject& canvas = *GetScene().FindWithTag("Canvas");
    auto& hud = canvas.AddComponent<CountingHud>();
    engine::GameObject& powers = GetScene().CreateObject("PowerButtons", &canvas);
    engine::GameObject& slot = GetScene().CreateObject("Power1", &powers);
    slot.AddComponent<engine::Button>();
    hud.bonusPanel = &powers;
    ASSERT_TRUE(Ship().record->AddItemsInStorage(100101201));
    // Each rebuild must replace the button's handler. If handlers piled up, one press would record
    // the id three times.
    for (int i = 0; i < 3; ++i)
        Store().LoadShipStackAvailable(*Ship().record);
    slot.GetComponent<engine::Button>()->Press();
    EXPECT_EQ(hud.used, std::vector<int>{100101201});
}

TEST_F(StoreManagerTest, LeavingTheShopReArmsTheZoneFiveSecondsLater)
{
    OpenShopWith(100);
    Press("Store/BackButton");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Store().isStoreActive);
    // The zone goes off at once, while the ship still lies inside it; otherwise the question would
    // come straight back.
    EXPECT_FALSE(IsActive("StoreZone"));
    // The two checks at 4.5 and 5.5 seconds bracket the five-second wait without depending on an
    // exact frame.
    StepSeconds(4.5f);
    EXPECT_FALSE(IsActive("StoreZone"));
    StepSeconds(1.0f);
    EXPECT_TRUE(IsActive("StoreZone"));
}

} // namespace
} // namespace goldrun_test
