// The item stack of the real solo scenes: its buttons at the start of a run, after a pick-up and
// after a purchase, and each item used from the HUD acting on the ship with its sound and effect,
// all with the built-in item table (no backend tables, as offline or as a guest).
#include "core/BonusAndStackController.h"
#include "core/ConsumableOnMapController.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "solo/GoldTracker.h"
#include "solo/StoreItemInfo.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using game::BonusAndStackController;

class SoloItemStack : public solo_testing::SoloRunFixture
{
protected:
    // Looked up on each call instead of kept, since a test may load several scenes in turn and
    // each has its own HUD.
    BonusAndStackController& Stack() { return *Hud().GetComponent<BonusAndStackController>(); }
    engine::AudioDevice& Audio() { return Game().Service<engine::AudioDevice>(); }

    // The HUD button of a row and slot, or null.
    engine::Button* Slot(bool power, std::size_t index)
    {
        // The flag picks the row: true reads bonusButtons, false weaponsButtons. An index past the
        // end of the row gives null instead of reading outside it, so tests can poll a slot before
        // its button exists.
        auto& row = power ? Stack().bonusButtons : Stack().weaponsButtons;
        engine::GameObject* o = index < row.size() ? row[index].Get() : nullptr;
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    std::string SlotText(bool power, std::size_t index)
    {
        engine::Button* b = Slot(power, index);
        engine::GameObject* text = b ? b->GetObject().FindChild("Text") : nullptr;
        return text ? text->GetComponent<engine::Text>()->text : "(none)";
    }
    // A loot pick-up holding the item, floating at the ship.
    void DropItemAtShip(int entityID)
    {
        // The item is not in the hold when this returns. The pick-up happens in later frames, so
        // callers wait with StepUntil; entityID is set before the next frame runs.
        engine::GameObject& pickup = GetScene().CreateObject("Bonus_Test_" + std::to_string(entityID));
        pickup.GetTransform().SetPosition(Ship().GetTransform().Position());
        pickup.AddComponent<engine::CircleCollider2D>(1.0f).SetTrigger(true);
        pickup.AddComponent<game::ConsumableOnMapController>().entityID = entityID;
    }
    bool Played(const std::string& clip)
    {
        // Searches every call recorded since the last ClearCalls, so a test clears the list just
        // before the action whose sound it wants to hear.
        for (const engine::AudioCall& call : Audio().Calls())
            if (call.clip == clip)
                return true;
        return false;
    }
    bool EffectPlaying(const std::string& name)
    {
        // Several systems may share a name; one that is playing is enough.
        for (auto* ps : GetScene().FindObjectsOfType<engine::ParticleSystem>())
            if (ps->GetObject().Name() == name && ps->IsPlaying())
                return true;
        return false;
    }
};

TEST_F(SoloItemStack, EveryRunStartsWithItsStackButtons)
{
    for (std::string_view scene : {"GoldenRun", "LegendaryChallenge", "FreeMode"})
    {
        SCOPED_TRACE(std::string(scene));
        Load(scene);
        // The slots are split evenly between the two rows: a ship with 4 has 2 powers and 2
        // weapons, named Bonus00, Bonus01, Weapon00 and Weapon01.
        const int perRow = Ship().currentShip->itemSlotNumber / 2;
        // With zero per row the loop below would check nothing and still pass.
        ASSERT_GT(perRow, 0);
        ASSERT_EQ(Stack().bonusButtons.size(), static_cast<std::size_t>(perRow));
        ASSERT_EQ(Stack().weaponsButtons.size(), static_cast<std::size_t>(perRow));
        for (int i = 0; i < perRow; ++i)
            for (bool power : {true, false})
            {
                engine::Button* b = Slot(power, static_cast<std::size_t>(i));
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->GetObject().Name(), (power ? "Bonus0" : "Weapon0") + std::to_string(i));
                EXPECT_FALSE(b->IsInteractable()) << "an empty slot";
                // The button's parent is its row, and the row's parent must be the stack panel
                // itself.
                EXPECT_EQ(b->GetObject().Parent()->Parent(), Stack().stackPanel.Get()) << "not on the HUD's stack";
                EXPECT_EQ(SlotText(power, i), "0/" + std::to_string(Ship().currentShip->ItemStackNumber()));
            }
        // The powers act on this ship.
        EXPECT_EQ(Stack().healthController.Get(), &Health());
    }
}

TEST_F(SoloItemStack, APickUpAndAPurchaseEachLightTheirButton)
{
    Load("GoldenRun");
    DropItemAtShip(BonusAndStackController::HAMMER_ID);
    // The slot may be null while the wait runs, so the condition tests the pointer before it asks
    // whether the button is live.
    ASSERT_TRUE(StepUntil([&] { return Slot(true, 0) && Slot(true, 0)->IsInteractable(); }, 120))
        << "the picked-up hammer has no button";
    EXPECT_EQ(SlotText(true, 0), "1/" + std::to_string(Ship().currentShip->ItemStackNumber()));
    EXPECT_EQ(Ship().currentShip->GetItemNumberById(BonusAndStackController::HAMMER_ID), 1);

    // Bought in the in-run shop, offline: the built-in table prices the item.
    game::StoreItemInfo* mines = nullptr;
    for (auto* row : GetScene().FindObjectsOfType<game::StoreItemInfo>(true))
        if (row->entityID == BonusAndStackController::MINES_ID)
            mines = row;
    ASSERT_NE(mines, nullptr);
    // Plenty of gold for one purchase. The check afterwards only asks that the sum went down, so a
    // change of price does not break the test.
    Tracker()->goldLair = 5000;
    mines->BuyBonus();
    Step();
    EXPECT_LT(Tracker()->goldLair, 5000) << "the mines were not sold";
    // The mines land in the weapon row, which the hammer picked up earlier has left empty, hence
    // its first slot.
    ASSERT_NE(Slot(false, 0), nullptr);
    EXPECT_TRUE(Slot(false, 0)->IsInteractable());
    EXPECT_EQ(Ship().currentShip->GetItemNumberById(BonusAndStackController::MINES_ID), 1);
}

TEST_F(SoloItemStack, TheShopNamesAndPricesItemsWithoutTheBackendTables)
{
    Load("GoldenRun");
    ASSERT_TRUE(Config().consumableDefinitionList.empty()) << "this run must have no backend tables";
    int rows = 0;
    for (auto* row : GetScene().FindObjectsOfType<game::StoreItemInfo>(true))
    {
        if (row->entityID == 0)
            continue; // an upgrade
        ++rows;
        Step(); // the row's price follows the hold each frame
        engine::GameObject* name = row->GetObject().FindChild("Name");
        ASSERT_NE(name, nullptr);
        const std::string shown = name->GetComponent<engine::Text>()->text;
        EXPECT_EQ(shown, Config().GetConsumableById(row->entityID)->EntityName());
        EXPECT_FALSE(shown.empty());
        // rfind with position 0 tests only the start of the string: a raw key such as "Bonus.X"
        // gives 0 and fails, while a real name gives npos.
        EXPECT_NE(shown.rfind("Bonus.", 0), 0u) << shown;
        ASSERT_TRUE(row->priceText);
        EXPECT_NE(row->priceText->text, "Max") << shown;
    }
    // The exact count also catches a search that finds no item rows, in which case the loop would
    // have checked nothing.
    EXPECT_EQ(rows, 12);
}

struct PowerCase
{
    const char* name;
    int id;
    // One string serves two checks: the audio clip's name and the name of the object carrying the
    // particle system.
    const char* clipAndEffect;
};

TEST_F(SoloItemStack, EachPowerUsedFromTheHudActsOnTheShipWithItsSoundAndEffect)
{
    const PowerCase cases[] = {
        {"hammer", BonusAndStackController::HAMMER_ID, "HolyHammer"},
        {"armour", BonusAndStackController::ARMOR_ID, "ArmoredSoul"},
        {"hourglass", BonusAndStackController::HOURGLASS_ID, "HolyHourglass"},
        {"breath", BonusAndStackController::BREATH_ID, "DragonBreath"},
        {"choirs", BonusAndStackController::CHOIRS_ID, "Choirs"},
        {"damage", BonusAndStackController::DAMAGE_ID, "DamageBoost"},
        {"mines", BonusAndStackController::MINES_ID, "Mines"},
    };
    for (const PowerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh run for each case, so that no boost, sound or held item from the previous power
        // leaks into the next.
        Load("GoldenRun");
        game::HealthController& hull = Health();
        // A quarter hull and no armour leave room for the hammer and the armour to show their
        // effect; at full values neither would change anything.
        hull.Health = hull.MaxHealth / 4;
        hull.Armor = 0;
        const int maxHealth = hull.MaxHealth;
        // The reload, speed and maximum hull are read before the item is used, as the baselines
        // for the checks in the switch.
        const float reload = game::PlayerCannonsManager::GenericCoolDownForShoooting();
        const float speed = hull.CurrentSpeed;
        DropItemAtShip(c.id);
        ASSERT_TRUE(StepUntil([&] { return Ship().currentShip->GetItemNumberById(c.id) == 1; }, 120));
        Hud().DisplayStack(); // what the Items button does
        Step();
        // Ids above OIL_ID belong to the power row and the others to the weapon row. The item is
        // the only one held, so it sits in slot 0.
        const bool power = c.id > BonusAndStackController::OIL_ID;
        engine::Button* slot = Slot(power, 0);
        ASSERT_TRUE(slot && slot->IsInteractable());
        // Drops the sounds of the pick-up and of opening the stack, so that Played sees only what
        // the press causes.
        Audio().ClearCalls();
        slot->Press();
        Step();
        EXPECT_TRUE(Played(c.clipAndEffect)) << "no sound";
        EXPECT_TRUE(EffectPlaying(c.clipAndEffect)) << "no effect";
        EXPECT_EQ(Ship().currentShip->GetItemNumberById(c.id), 0);
        EXPECT_FALSE(Stack().isStackDisplayed) << "using an item closes the stack";
        switch (c.id)
        {
        // From a quarter hull, three quarters are missing: eight steps of a tenth, about four
        // seconds. The limit of 360 frames is six seconds at 60 frames a second, which leaves some
        // slack.
        case BonusAndStackController::HAMMER_ID:
            // A tenth of the hull every half second, up to full.
            EXPECT_TRUE(StepUntil([&] { return hull.Health == hull.MaxHealth; }, 6 * 60));
            break;
        case BonusAndStackController::ARMOR_ID:
            EXPECT_EQ(hull.Armor, hull.MaxArmor);
            break;
        case BonusAndStackController::HOURGLASS_ID:
            // The generic cooldown must be halved: a reload of 2.0 before the item reads 1.0 after
            // it.
            EXPECT_FLOAT_EQ(game::PlayerCannonsManager::GenericCoolDownForShoooting(), reload / 2.0f);
            break;
        case BonusAndStackController::BREATH_ID:
            // The speed is read one frame later than the results of the other powers.
            Step();
            EXPECT_NEAR(hull.CurrentSpeed, speed + BonusAndStackController::BREATH_SPEED_BONUS, 0.01f);
            break;
        case BonusAndStackController::CHOIRS_ID:
            // Only a rise is required, not its amount.
            EXPECT_GT(hull.MaxHealth, maxHealth);
            break;
        case BonusAndStackController::DAMAGE_ID:
            EXPECT_EQ(Config().currentShipDamage, Config().PoweredShipDamage);
            break;
        case BonusAndStackController::MINES_ID:
            EXPECT_TRUE(Stack().minesLeft && Stack().minesRight);
            break;
        }
    }
}

TEST_F(SoloItemStack, TheItemsKeyOpensTheStackWithItsButtonsLive)
{
    Load("GoldenRun");
    DropItemAtShip(BonusAndStackController::ARMOR_ID);
    ASSERT_TRUE(
        StepUntil([&] { return Ship().currentShip->GetItemNumberById(BonusAndStackController::ARMOR_ID) == 1; }, 120));
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // Press and release are injected on either side of a Step, so that one whole frame sees the
    // key down.
    devices.InjectKeyDown(engine::Key::F);
    Step();
    devices.InjectKeyUp(engine::Key::F);
    Step(2);

    engine::GameObject* panel = Stack().stackPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(Stack().isStackDisplayed);
    ASSERT_NE(Slot(true, 0), nullptr);
    // Checks that the button itself is active and enabled, which an open panel alone would not
    // prove.
    EXPECT_TRUE(Slot(true, 0)->IsActiveAndEnabled());
    EXPECT_EQ(SlotText(true, 0), "1/" + std::to_string(Ship().currentShip->ItemStackNumber()));
}

} // namespace
