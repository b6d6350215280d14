// Item pick-ups of an online map, on the hub: an item a ship sails over goes into the hold of the
// ship sailed and into the HUD's stack, and vanishes on every client; a full hold shows one
// message for 4 s and the item still vanishes; the map's spawner puts nothing on the water.
#include "core/BonusAndStackController.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineBonus.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "tests/online_ship/ShipContactsFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;

const net::Properties FFA{{"map", 2}, {"mode", std::string("FFA")}, {"kills", 10}};
constexpr int OIL = game::OnlineBonus::OIL_ITEM_ID;
constexpr Vec2 SEA{-400.0f, 400.0f};

class PickUpsTest : public ShipContactsFixture
{
protected:
    void SetUp() override
    {
        ShipContactsFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
    }

    static game::OnlineBonus* Spawner(const Peer& p)
    {
        const auto spawners = p.GetScene().FindObjectsOfType<game::OnlineBonus>();
        return spawners.empty() ? nullptr : spawners.front();
    }
    static std::vector<game::ConsumableOnMapController*> Items(const Peer& p)
    {
        return p.GetScene().FindObjectsOfType<game::ConsumableOnMapController>();
    }
    // The master's spawner puts one oil item on the water when its countdown ends; the item is
    // then moved out to the open sea on both clients (items do not move in a match).
    engine::GameObject* SpawnItem(Vec2 at)
    {
        const std::size_t before = Items(*b).size();
        Spawner(*a)->coolDown = 0;
        if (!FramesUntil([&] { return Items(*b).size() == before + 1; }, 30))
            return nullptr;
        engine::GameObject* item = &Items(*a).back()->GetObject();
        item->GetTransform().SetPosition(at);
        Items(*b).back()->GetObject().GetTransform().SetPosition(at);
        Frames(2);
        return item;
    }
    // The text of the first weapon slot of Bart's stack ("stored/max").
    std::string FirstWeaponSlot() const
    {
        auto* stack = b->Find("CanvasHUDOnline")->GetComponent<game::BonusAndStackController>();
        if (!stack || stack->weaponsButtons.empty() || !stack->weaponsButtons.front())
            return "<no slot>";
        return stack->weaponsButtons.front()->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    std::shared_ptr<game::UpgradableShipDefinition> BartsShip() const
    {
        return game::GameConfigurationManager::Of(*b->game).CurrentShipInGame;
    }
    int StoredOil() const
    {
        int count = 0;
        for (const auto& [id, n] : BartsShip()->StorageWeaponItemList)
            if (id == OIL)
                count += n;
        return count;
    }
    engine::GameObject* FullNotice() const
    {
        engine::GameObject* panel = b->Find("CanvasHUDOnline/GamePanel");
        if (!panel)
            return nullptr;
        for (engine::GameObject* child : panel->Children())
            if (!child->IsDestroyed() && child->Name().find("FullInventory") != std::string::npos)
                return child;
        return nullptr;
    }
    int FullNotices() const
    {
        int n = 0;
        engine::GameObject* panel = b->Find("CanvasHUDOnline/GamePanel");
        for (engine::GameObject* child : panel->Children())
            n += !child->IsDestroyed() && child->Name().find("FullInventory") != std::string::npos;
        return n;
    }

    Peer* a = nullptr;
    Peer* b = nullptr;
};

TEST_F(PickUpsTest, AnItemGoesIntoTheHoldAndTheStackAndVanishesEverywhere)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    HoldAll();
    Place(*a, SEA + Vec2{-60.0f, 0.0f});
    Place(*b, SEA + Vec2{20.0f, 0.0f});
    ASSERT_NE(BartsShip(), nullptr);
    BartsShip()->StorageWeaponItemList.clear();
    BartsShip()->StoragePowerItemList.clear();
    engine::GameObject* item = SpawnItem(SEA);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Items(*b).back()->EntityID(), OIL);
    EXPECT_EQ(Items(*b).back()->GetObject().Name(), item->Name()) << "every client knows the item by one name";
    EXPECT_EQ(item->Name().rfind("Bonus_", 0), 0u) << item->Name();
    EXPECT_FALSE(Spawner(*a)->bonusReadyToNew);

    Place(*b, SEA);
    ASSERT_TRUE(FramesUntil([&] { return Items(*a).empty() && Items(*b).empty(); }, 30))
        << "the master removes the item for everybody";
    EXPECT_EQ(StoredOil(), 1);
    const std::string max = std::to_string(BartsShip()->ItemStackNumber());
    EXPECT_EQ(FirstWeaponSlot(), "1/" + max) << "the stack shows the new item";
    EXPECT_TRUE(Spawner(*a)->bonusReadyToNew) << "the spawner may make a new item";
    EXPECT_EQ(FullNotice(), nullptr);

    // Using the slot takes the item out of the hold and rebuilds the stack.
    {
        engine::GameInstance::Scope scope(*b->game);
        b->Find("CanvasHUDOnline")->GetComponent<game::OnlineUIController>()->ActivateBonus(OIL);
    }
    EXPECT_EQ(StoredOil(), 0);
    EXPECT_EQ(FirstWeaponSlot(), "0/" + max);

    // A power from the stack works on Bart's own ship: the armour power asks the master for armour.
    constexpr int ARMOR = game::BonusAndStackController::ARMOR_ID;
    {
        engine::GameInstance::Scope scope(*b->game);
        ASSERT_TRUE(BartsShip()->AddItemsInStorage(ARMOR));
        b->Find("CanvasHUDOnline")->GetComponent<game::OnlineUIController>()->ActivateBonus(ARMOR);
    }
    ASSERT_TRUE(FramesUntil([&] { return !Of(Event::TakeArmor).empty(); }, 10));
    EXPECT_EQ(Of(Event::TakeArmor).front().sender, b->Id());
}

TEST_F(PickUpsTest, AFullHoldShowsOneMessageForFourSecondsAndTheItemStillGoes)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    HoldAll();
    Place(*a, SEA + Vec2{-60.0f, 0.0f});
    Place(*b, SEA + Vec2{40.0f, 0.0f});
    {
        engine::GameInstance::Scope scope(*b->game);
        for (int i = 0; i < 100 && BartsShip()->IsItemStocable(OIL); ++i)
            BartsShip()->AddItemsInStorage(OIL);
        ASSERT_FALSE(BartsShip()->IsItemStocable(OIL));
    }
    const int stored = StoredOil();

    ASSERT_NE(SpawnItem(SEA), nullptr);
    Place(*b, SEA);
    ASSERT_TRUE(FramesUntil([&] { return Items(*a).empty() && Items(*b).empty(); }, 30));
    EXPECT_EQ(StoredOil(), stored) << "nothing more fits";
    engine::GameObject* notice = FullNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponentInChildren<engine::Text>(true)->text, "Your hold is full!");

    // A second item while the message is up: removed too, and still one message.
    ASSERT_NE(SpawnItem(SEA + Vec2{0.0f, 30.0f}), nullptr);
    Place(*b, SEA + Vec2{0.0f, 30.0f});
    ASSERT_TRUE(FramesUntil([&] { return Items(*a).empty() && Items(*b).empty(); }, 30));
    EXPECT_EQ(FullNotices(), 1);

    // The message is gone 4 s after it came.
    Frames(3 * 60);
    EXPECT_NE(FullNotice(), nullptr);
    Frames(60);
    EXPECT_EQ(FullNotice(), nullptr);
}

TEST_F(PickUpsTest, TheSpawnerPutsNoItemOnTheWaterAndOneWhenItsCountdownEnds)
{
    Peer* c = &AddPeer("Cleo");
    ASSERT_TRUE(Begin({a, b, c}, FFA));
    Frames(600);
    for (Peer* p : {a, b, c})
    {
        SCOPED_TRACE(p->name);
        ASSERT_NE(Spawner(*p), nullptr);
        EXPECT_EQ(Spawner(*p)->coolDown, -1);
        EXPECT_EQ(Spawner(*p)->itemsSpawned, 0);
        EXPECT_TRUE(Items(*p).empty()) << "no item on the current settings";
    }
    // A countdown that reaches zero: one item for the whole room, not one per client.
    Spawner(*a)->coolDown = 0;
    Frames(20);
    EXPECT_EQ(Spawner(*a)->itemsSpawned, 1);
    EXPECT_GE(Spawner(*a)->coolDown, 120);
    EXPECT_LT(Spawner(*a)->coolDown, 360);
    for (Peer* p : {a, b, c})
    {
        SCOPED_TRACE(p->name);
        ASSERT_EQ(Items(*p).size(), 1u);
        EXPECT_EQ(Items(*p).front()->EntityID(), OIL);
    }
}

} // namespace
} // namespace online_tests
