// The respawn ship shop on the hub: rent prices from the backend's tables paid from the match gold by
// the master's scoring, free for the rest of the match once paid; the grid of ship buttons, the
// ship's figures and stock, the confirm panel, the categories that wrap around, and the pad.
#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "core/BonusAndStackController.h"
#include "core/ConsumableDefinition.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/ShipsChoiceButton.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/online/OnlineFixture.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace online_tests
{
namespace
{

using game::GameConfigurationManager;
using game::OnlineUIController;
using game::ScoreManager;
using game::ShipDefinition;
using game::UpgradableShipDefinition;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

// The tests act on one player's shop and read the result from two places: the shop's own public
// fields and the score record in the master's game. Anne is added first and her game is read as
// the master's, so a figure set there for another player needs rounds of the hub to reach that
// player's copy.
class RespawnShopTest : public OnlineFixture
{
protected:
    // Needs a started match: the HUD object is dereferenced without a check, so calling this
    // before StartMatch has succeeded would crash instead of failing an expectation.
    static OnlineUIController& Hud(const Peer& p)
    {
        return *p.Find(OnlineUIController::OBJECT_NAME)->GetComponent<OnlineUIController>();
    }
    // A rentable ship of the catalogue, on every game (each has its own catalogue).
    static void AddRentShip(const Peer& p, int id, ShipDefinition::ShipType type, int price)
    {
        // The scope makes this peer's game the current one while the definition is built, as
        // several games live in one process here.
        engine::GameInstance::Scope scope(*p.game);
        auto ship = std::make_shared<UpgradableShipDefinition>(id, 0);
        ship->type = type;
        ship->userType = ShipDefinition::UserTypeAvailable::Player;
        ship->tierNumber = 1;
        ship->goldCost = price;
        // A locked ship is one whose rent is still due. Paying clears that state for the match,
        // after which RentPrice gives 0 instead of goldCost.
        ship->lockedInCurrentGame = true;
        // The list belongs to one game, so a test in which a second player rents must add the same
        // ship on the master's game as well.
        GameConfigurationManager::Of(*p.game).shipRentDefinitionList.push_back(ship);
    }
    // The first peer says whose copy is read, the second whose score it is: Record(a, b) is Anne's
    // book on Bart, Record(b, b) is Bart's own copy. The result may be null while a copy has not
    // arrived yet.
    static ScoreManager::PlayerStats* Record(const Peer& on, const Peer& whose)
    {
        return on.Sm().GetPlayerStatsById(whose.Id());
    }
    static inline const std::string SHOP = std::string(OnlineUIController::OBJECT_NAME) + "/shipsPanel/";
    // The ship buttons of the open grid, in order.
    static std::vector<engine::GameObject*> Buttons(const OnlineUIController& shop)
    {
        std::vector<engine::GameObject*> out;
        // Destroyed or inactive children are skipped, so a grid that was just replaced does not
        // count twice and the indexes match those of shipList. A shop without its scroll content
        // gives an empty list.
        if (engine::GameObject* content = shop.shipScrollContent.Get())
            for (engine::GameObject* b : content->Children())
                if (!b->IsDestroyed() && b->ActiveSelf())
                    out.push_back(b);
        return out;
    }
    // A click on a ship button as the event system delivers it.
    static void Click(engine::GameObject& button)
    {
        // Sending the event through the button's EventTrigger covers the wiring between button and
        // shop, which a direct call to DisplayShipInformation would bypass.
        engine::UiEventData click;
        click.type = engine::UiEventType::PointerClick;
        button.GetComponent<engine::EventTrigger>()->OnUiEvent(click);
    }
    static engine::Color Background(const engine::GameObject& button)
    {
        return button.FindChild("Background")->GetComponent<engine::Image>()->color;
    }
};

// Follows one rental from end to end: Bart's purse is set at the master, he rents in his own game,
// the master's record drops, the ship is free while the match lasts, and the set-up for a new
// match puts the price back.
TEST_F(RespawnShopTest, TheMasterTakesTheRentFromTheMatchGoldOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    for (Peer* p : {&a, &b})
    {
        // The two prices sit on either side of the purse of 400 set below: 400 can just be paid,
        // 401 is one coin too much. Both ships are corvettes, the type filed under the Medium
        // category that the shop opens on.
        AddRentShip(*p, 900001, ShipDefinition::ShipType::Corvette, 400);
        AddRentShip(*p, 900002, ShipDefinition::ShipType::Corvette, 401);
    }
    ASSERT_NE(Record(a, b), nullptr);
    Record(a, b)->gold = 400;
    // Bart's shop runs in his own game, so the purse has to arrive there before the shop is
    // opened. The record is tested for null first because the condition runs from the first round
    // on.
    ASSERT_TRUE(RoundsUntil([&] { return Record(b, b) && Record(b, b)->gold == 400; }, 200))
        << "the scoring's broadcast gives Bart his purse";

    OnlineUIController& shop = Hud(b);
    shop.DisplayShopType("Rent");
    EXPECT_EQ(game::GameSettings::Of(*b.game).GameStatus, game::GameStatus::ShopInGame);
    EXPECT_TRUE(OnlineUIController::Shown(shop.shipsPanel));
    EXPECT_EQ(shop.category, "Medium");
    // The size is asserted before the list is indexed. The order is that of insertion: index 0
    // costs 400, index 1 costs 401.
    ASSERT_EQ(shop.shipList.size(), 2u);
    // A price above the purse cannot be taken; one equal to it can.
    shop.DisplayShipInformation(shop.shipList[1]);
    EXPECT_FALSE(shop.shipReady);
    shop.DisplayShipInformation(shop.shipList[0]);
    EXPECT_TRUE(shop.shipReady);
    shop.ConfirmBuyShip();
    // No round has run since the confirmation, so the choice of ship takes effect at once in
    // Bart's game. The payment is different: it has to travel to the master, hence the wait that
    // follows.
    EXPECT_EQ(GameConfigurationManager::Of(*b.game).CurrentShipInGame->EntityID(), 900001);
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    ASSERT_TRUE(RoundsUntil([&] { return Record(a, b)->gold == 0; }, 60)) << "the master took the price";

    // Paid once: the ship is free for the rest of the match, from the fleet's list.
    shop.DisplayShopType("Owned");
    // The rented ship now counts among the ships at Bart's disposal, so the list cannot be empty.
    // Asserting it first keeps the lines below from dereferencing a missing displayedShip.
    ASSERT_FALSE(shop.shipList.empty());
    EXPECT_EQ(shop.displayedShip->EntityID(), 900001) << "the ship in use is shown";
    EXPECT_EQ(OnlineUIController::RentPrice(*shop.displayedShip), 0);
    shop.ConfirmBuyShip();
    // A second charge would take some rounds to show up at the master, so time is left for one
    // before the gold is compared.
    Round(30);
    EXPECT_EQ(Record(a, b)->gold, 0) << "nothing more taken";
    EXPECT_EQ(GameConfigurationManager::Of(*b.game).CurrentShipInGame->EntityID(), 900001);

    // The next match's set-up locks it again: it is for rent at its price once more.
    engine::GameInstance::Scope scope(*b.game);
    // Resetting the definitions does not redraw an open list, so the shop is displayed again
    // before its list is read. The ship paid for is back beside the other one, which makes two.
    GameConfigurationManager::Of(*b.game).ReinitShipForNewGame();
    shop.DisplayShopType("Rent");
    ASSERT_EQ(shop.shipList.size(), 2u);
    EXPECT_EQ(OnlineUIController::RentPrice(*shop.shipList[0]), 400);
}

TEST_F(RespawnShopTest, CategoriesWrapAndAnOwnedWreckCannotSail)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Rent");
    struct Step
    {
        bool next;
        const char* category;
    };
    // Category 1 is Small, the lowest. The first step goes back from it and must land on Large;
    // the later steps go forward through Small, Medium and Large and wrap to Small again.
    shop.SwitchToCategory(1);
    for (const Step& s :
         {Step{false, "Large"}, Step{true, "Small"}, Step{true, "Medium"}, Step{true, "Large"}, Step{true, "Small"}})
    {
        if (s.next)
            shop.SwitchToNextPage();
        else
            shop.SwitchToPreviousPage();
        EXPECT_EQ(shop.category, s.category);
    }

    engine::GameInstance::Scope scope(*a.game);
    // A ship with condition 0 in the player's own fleet. It is a sloop, so it is looked for in
    // category 1, and no gold is involved, which leaves the condition as the reason for the
    // refusal.
    auto wreck = std::make_shared<UpgradableShipDefinition>(900010, 0);
    wreck->type = ShipDefinition::ShipType::Sloop;
    wreck->tierNumber = 1;
    wreck->SetStoreType(UpgradableShipDefinition::StoreShipType::Owned);
    wreck->SetConditionOfUse(0);
    GameConfigurationManager::Of(*a.game).ownedShipDefinitionList.push_back(wreck);
    shop.DisplayShopType("Owned");
    shop.SwitchToCategory(1);
    ASSERT_EQ(shop.displayedShip, wreck);
    EXPECT_FALSE(shop.shipReady) << "a ship at condition 0 stays in port";
    shop.ConfirmBuyShip();
    // ConfirmBuyShip is called directly, without a button in between, so this shows that the
    // method itself turns down a ship that is not ready.
    EXPECT_NE(GameConfigurationManager::Of(*a.game).CurrentShipInGame, wreck);
    shop.BackFromShop();
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    // Leaving the shop leads back to the spawn panel, or to a respawn countdown that is still
    // running; either is accepted.
    EXPECT_TRUE(OnlineUIController::Shown(shop.spawnPanel) || a.Gm().TimeAmount > 0.0f);
}

// GridHeight is static and works from its arguments alone, so this test needs no hub, peers or
// fixture.
TEST(RespawnShopGrid, HeightRowsAreShipsPlusFiveOverTheColumns)
{
    struct Case
    {
        int ships;
        int columns;
        int rows;
    };
    // Rows are whole divisions: 9 ships on 4 columns give (9 + 5) / 4 = 3, and 3 ships give 8 / 4
    // = 2. No ships still give 5 / 4 = 1 row. A row is 126 + 8 = 134 high, so 3 rows make 402.
    for (const Case& c : {Case{9, 4, 3}, Case{0, 4, 1}, Case{3, 4, 2}, Case{4, 4, 2}, Case{12, 4, 4}, Case{1, 1, 6}})
    {
        SCOPED_TRACE(std::to_string(c.ships) + " on " + std::to_string(c.columns));
        EXPECT_FLOAT_EQ(OnlineUIController::GridHeight(c.ships, c.columns, 126.0f, 8.0f), 134.0f * c.rows);
    }
    // Zero columns must be caught before the division.
    EXPECT_FLOAT_EQ(OnlineUIController::GridHeight(9, 0, 126.0f, 8.0f), 0.0f) << "no columns, no height";
}

TEST_F(RespawnShopTest, NineRentShipsMakeAGridOfThreeRowsWithTheirPricesAndPictures)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    for (int i = 1; i <= 9; ++i)
        AddRentShip(a, 900100 + i, ShipDefinition::ShipType::Sloop, 100 * i);
    // Anne is alone and therefore the master, so her purse can be written directly with no
    // broadcast to wait for. With prices from 100 to 900, a purse of 450 covers the first four
    // ships and not the other five.
    Record(a, a)->gold = 450;
    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Rent");
    shop.SwitchToCategory(1);
    Round();

    const auto buttons = Buttons(shop);
    ASSERT_EQ(buttons.size(), 9u);
    ASSERT_EQ(shop.shipList.size(), 9u);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The name is built from the kind of shop, the category and a position counted from 1, so
        // the button at index 0 is RentShip_Small_1.
        EXPECT_EQ(buttons[i]->Name(), "RentShip_Small_" + std::to_string(i + 1));
        const auto* holder = buttons[i]->GetComponent<game::ShipsChoiceButton>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->Definition(), shop.shipList[i]);
        EXPECT_NE(buttons[i]->FindChild("ShipImage")->GetComponent<engine::Image>()->sprite, nullptr);
        const engine::Text& price = *buttons[i]->FindChild("PriceText")->GetComponent<engine::Text>();
        // Price and index are tied by 100 * (i + 1): index 3 costs 400 and must be gold, index 4
        // costs 500 and must be red. The colours are told apart by the green channel, which is low
        // in red.
        EXPECT_EQ(price.text, std::to_string(100 * (i + 1)));
        // Red above the purse, gold within it.
        EXPECT_EQ(price.color.g<0.5f, 100 * static_cast<int>(i + 1)> 450);
    }
    auto* grid = shop.shipScrollContent->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->constraintCount, 4);
    // The expected height comes from the grid's own cell and spacing, so a change of layout in the
    // HUD file does not break the test; the 3 is (9 + 5) / 4.
    EXPECT_FLOAT_EQ(shop.shipScrollContent->GetComponent<engine::RectTransform>()->Size().y,
                    (grid->cellSize.y + grid->spacing.y) * 3);

    // A click on a button shows its ship; one the purse covers is marked and may be taken.
    Click(*buttons[3]);
    // Index 3 costs 400, within the purse of 450, so the ship is shown and can also be taken.
    EXPECT_EQ(shop.displayedShip, shop.shipList[3]);
    EXPECT_TRUE(shop.shipReady);
    EXPECT_TRUE(OnlineUIController::Shown(shop.buyBtn));
    EXPECT_TRUE(shop.buyBtn->GetComponent<engine::Button>()->IsInteractable());
    // Background returns a copy of the colour, so this value stays as it was when the mark moves
    // on. An unmarked button has a red channel of 1.
    const engine::Color marked = Background(*buttons[3]);
    EXPECT_FLOAT_EQ(marked.r, 0.5f);
    EXPECT_FLOAT_EQ(marked.g, 0.7f);
    EXPECT_FLOAT_EQ(Background(*buttons[2]).r, 1.0f);
    EXPECT_EQ(a.TextOf(SHOP + "ShipDisplay/ShipName"), shop.shipList[3]->EntityName());
    // Index 4 costs 500. A ship beyond the purse can still be looked at, and takes the mark from
    // the previous button, but the buy button is locked.
    Click(*buttons[4]);
    EXPECT_FALSE(shop.shipReady);
    EXPECT_FALSE(shop.buyBtn->GetComponent<engine::Button>()->IsInteractable());
    EXPECT_FLOAT_EQ(Background(*buttons[3]).r, 1.0f) << "the mark follows the shown ship";

    // Another category replaces the grid.
    shop.SwitchToCategory(2);
    Round();
    // The nine ships are sloops, so Medium has none to show, and the buttons of the previous
    // category must be gone as well.
    EXPECT_TRUE(Buttons(shop).empty());
}

TEST_F(RespawnShopTest, AnOwnedShipWithFourSlotsShowsTwoWeaponAndTwoPowerSlotsAndItsFigures)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    engine::GameInstance::Scope scope(*a.game);
    GameConfigurationManager& config = GameConfigurationManager::Of(*a.game);
    // The hold stores item ids; these definitions give the ids a sprite name, which the icons in
    // the slots depend on.
    for (int id : {game::BonusAndStackController::HELL_FIRE_ID, game::BonusAndStackController::HAMMER_ID,
                   game::BonusAndStackController::ARMOR_ID})
    {
        auto item = std::make_shared<game::ConsumableDefinition>(id);
        item->spriteName = "Item" + std::to_string(id);
        config.consumableDefinitionList.push_back(item);
    }
    auto ship = std::make_shared<UpgradableShipDefinition>(900200, 0);
    ship->type = ShipDefinition::ShipType::Corvette;
    ship->tierNumber = 2;
    // The slots are split evenly between the two kinds, so 4 gives two weapon and two power slots.
    // The stack number of 3 set next is the figure after the slash in the counts.
    ship->itemSlotNumber = 4;
    ship->SetItemStackNumber(3);
    ship->SetStoreType(UpgradableShipDefinition::StoreShipType::Owned);
    ship->SetConditionOfUse(80);
    ship->StorageWeaponItemList = {{game::BonusAndStackController::HELL_FIRE_ID, 2}};
    ship->StoragePowerItemList = {{game::BonusAndStackController::HAMMER_ID, 1},
                                  {game::BonusAndStackController::ARMOR_ID, 3}};
    config.ownedShipDefinitionList.push_back(ship);

    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Owned");
    ASSERT_EQ(shop.displayedShip, ship);
    EXPECT_FALSE(OnlineUIController::Shown(shop.goldDisplay)) << "a fleet ship costs no gold";
    ASSERT_TRUE(OnlineUIController::Shown(shop.stacksDisplay));
    struct Slot
    {
        const char* name;
        bool shown;
        bool icon;
        const char* count;
    };
    // The ship has two weapon slots but one kind of weapon, so Weapon02 is shown empty, as 0/3
    // without an icon. The third slot of either kind is beyond the ship's share and hidden.
    for (const Slot& s : {Slot{"Weapon01", true, true, "2/3"}, Slot{"Weapon02", true, false, "0/3"},
                          Slot{"Weapon03", false, false, nullptr}, Slot{"Bonus01", true, true, "1/3"},
                          Slot{"Bonus02", true, true, "3/3"}, Slot{"Bonus03", false, false, nullptr}})
    {
        SCOPED_TRACE(s.name);
        engine::GameObject* slot = shop.stacksDisplay->FindChild(s.name);
        ASSERT_NE(slot, nullptr);
        // A hidden slot has its components switched off while its object stays in place, which is
        // why it can still be found above.
        EXPECT_EQ(slot->GetComponent<engine::Image>()->IsEnabled(), s.shown);
        EXPECT_EQ(slot->FindChild("Image")->GetComponent<engine::Image>()->IsEnabled(), s.icon);
        const engine::Text& count = *slot->FindChild("Count")->GetComponent<engine::Text>();
        EXPECT_EQ(count.IsEnabled(), s.shown);
        // Hidden slots have no expected text, and comparing with a null pointer must be avoided.
        if (s.count)
        {
            EXPECT_EQ(count.text, s.count);
        }
    }
    // The grid's button shows the condition; the display the ship's figures on their scales.
    const auto buttons = Buttons(shop);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->Name(), "OwnedShip_Medium_1");
    EXPECT_FLOAT_EQ(buttons[0]->FindChild("LifeSlider")->GetComponent<engine::Slider>()->Value(), 80.0f);
    EXPECT_EQ(buttons[0]->FindChild("LifeSlider/Text")->GetComponent<engine::Text>()->text, "80%");
    auto slider = [&](const char* name)
    { return a.Find(SHOP + "ShipDisplay/" + std::string(name))->GetComponent<engine::Slider>(); };
    EXPECT_EQ(a.TextOf(SHOP + "ShipDisplay/StatValue_HP"), std::to_string(ship->MaxHealth()));
    EXPECT_FLOAT_EQ(slider("Slider_HP")->MaxValue(), config.MaxSliderHP);
    EXPECT_EQ(a.TextOf(SHOP + "ShipDisplay/StatValue_SlotNumber"), "4");
    EXPECT_FLOAT_EQ(slider("Slider_SlotNumber")->Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider("Slider_SlotNumber")->MaxValue(), config.MaxSliderInventory) << "its own scale, not 1";
    // The reload time depends on the ship's own figures, so the unit alone is checked.
    EXPECT_NE(a.TextOf(SHOP + "ShipDisplay/StatValue_Reload").find(" s"), std::string::npos);

    // Taking it asks first, on the fleet's panel.
    shop.BuyShip();
    // BuyShip merely opens the question; the ship in use changes in ConfirmBuyShip further down.
    // The fleet's half of the panel is shown because this ship is owned and has no rent.
    EXPECT_TRUE(OnlineUIController::Shown(shop.confirmPanel));
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    EXPECT_TRUE(OnlineUIController::Shown(shop.useDisplay));
    EXPECT_FALSE(OnlineUIController::Shown(shop.rentDisplay));
    shop.ConfirmBuyShip();
    EXPECT_EQ(config.CurrentShipInGame, ship);
    EXPECT_FALSE(OnlineUIController::Shown(shop.confirmPanel));
}

TEST_F(RespawnShopTest, ThePadPagesTheShopBacksOutAndHandsTheButtonsBackToTheShip)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    Round();
    // A price of 0 makes the ship affordable whatever the purse holds, so BuyShip can open the
    // confirm panel later in the test.
    AddRentShip(a, 900301, ShipDefinition::ShipType::Corvette, 0);
    game::InputManagerListener& pad = game::InputManagerListener::Of(*a.game);
    game::OnlineShip& ship = *a.ShipOf(a.Id());
    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Rent");
    // Opening the shop makes it the listener of the pad. The cast turns the shop into the
    // interface pointer that the pad stores, so that like is compared with like.
    EXPECT_EQ(pad.CurrentInputListener(), static_cast<game::InputManagerListenerInterface*>(&shop));
    struct Press
    {
        void (game::InputManagerListener::*button)();
        const char* category;
    };
    // FireTwo pages forward and FireOne back, starting from Medium: Large, then around to Small,
    // back around to Large, and back to Medium.
    for (const Press& p : {Press{&game::InputManagerListener::FireTwoButtonUp, "Large"},
                           Press{&game::InputManagerListener::FireTwoButtonUp, "Small"},
                           Press{&game::InputManagerListener::FireOneButtonUp, "Large"},
                           Press{&game::InputManagerListener::FireOneButtonUp, "Medium"}})
    {
        (pad.*p.button)();
        EXPECT_EQ(shop.category, p.category);
    }
    // The confirm panel backs out to the ships, the ships back out of the shop.
    shop.BuyShip();
    ASSERT_TRUE(OnlineUIController::Shown(shop.confirmPanel));
    // Two different buttons do the same step back, so the confirm panel is opened twice to try
    // both. One press closes one level: the ships are still open afterwards, and a further press
    // leaves the shop.
    pad.PowerStackButtonUp();
    EXPECT_FALSE(OnlineUIController::Shown(shop.confirmPanel));
    EXPECT_TRUE(OnlineUIController::Shown(shop.shipsPanel));
    shop.BuyShip();
    pad.OptionsButtonUp();
    EXPECT_TRUE(OnlineUIController::Shown(shop.shipsPanel));
    pad.OptionsButtonUp();
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    EXPECT_EQ(pad.CurrentInputListener(), static_cast<game::InputManagerListenerInterface*>(&ship))
        << "out of the shop the ship takes the buttons again";
    EXPECT_FALSE(shop.isPauseDisplayed) << "the shop's back key is not the pause";
}

// Compares the shop with a second, separate reading of the backend's ship table instead of with
// fixed numbers, so it holds for whatever ships and prices the table contains.
TEST_F(RespawnShopTest, RentPricesAreTheBackendsTableDownloadedAtLogin)
{
    testing_support::LoopbackBackend backend(DataFolder() / "backend");
    ASSERT_TRUE(backend.Running());
    Peer& a = AddPeer("Anne");
    GameConfigurationManager& config = GameConfigurationManager::Of(*a.game);
    {
        engine::GameInstance::Scope scope(*a.game);
        // The address has to be set before the login scene is loaded, because the scene starts its
        // downloads as it opens.
        game::DataBaseHttpCallController::Shared::Of(*a.game).urlBase = backend.BaseUrl();
        // With the list emptied, a ship found in it after the login must have come from the
        // download.
        config.shipRentDefinitionList.clear();
        ASSERT_TRUE(a.game->Scenes().LoadNow(game::LOGIN_SCENE));
    }
    // The login scene downloads the tables as it opens. The backend is another process: each
    // frame leaves it a millisecond of the wall clock, as the game's own time-out counts frames.
    auto login = [&] { return a.GetScene().FindObjectOfType<game::LoginController>(); };
    Round(); // the chain starts on the scene's first frame
    // The wait ends when both the status and the main screen are there. The controller is looked
    // up anew on each try and may be missing for a while. 3000 tries with a sleep of 1 ms allow at
    // least 3 s.
    ASSERT_TRUE(RoundsUntil(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return login() && login()->loginStatus == game::LoginController::LoginStatus::Main &&
                   a.Find(game::login_screen::MAIN_SCREEN) != nullptr;
        },
        3000));
    ASSERT_FALSE(config.shipRentDefinitionList.empty());

    // The backend's own ship table: the catalogue price of every ship, by id.
    testing_support::BackendCalls calls{*a.game, *a.runner, backend.BaseUrl(), {}};
    const std::string table =
        calls.Get(game::DataBaseHttpCallController::DefinitionSuffix, "DisplayShipDefinition", {{"Format", "Pipe"}});
    std::map<int, int> catalogue;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
    {
        const auto fields = game::DataBaseHttpCallController::SplitFields(line, '|');
        // Field 0 is the id and field 10 the price, so a line needs at least 11 fields; shorter
        // ones are passed over. The fields are copied into strings because atoi needs a terminated
        // text.
        if (fields.size() > 10)
            catalogue[std::atoi(std::string(fields[0]).c_str())] = std::atoi(std::string(fields[10]).c_str());
    }
    ASSERT_FALSE(catalogue.empty()) << table;

    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Rent");
    Round();
    std::vector<engine::GameObject*> buttons;
    // Which categories have ships depends on the table, so they are tried in turn until one shows
    // buttons.
    for (int category = 1; category <= 3 && buttons.empty(); ++category)
    {
        shop.SwitchToCategory(category);
        Round();
        buttons = Buttons(shop);
    }
    ASSERT_FALSE(buttons.empty()) << "the downloaded table has ships to rent";
    for (engine::GameObject* b : buttons)
    {
        const auto& ship = b->GetComponent<game::ShipsChoiceButton>()->Definition();
        SCOPED_TRACE(ship->EntityID());
        // Without this check, indexing the map with an unknown id would insert it with a price of
        // 0 and hide the real cause.
        ASSERT_TRUE(catalogue.count(ship->EntityID()));
        // A match's rent is a tenth of the ship's price in the backend's table.
        EXPECT_EQ(b->FindChild("PriceText")->GetComponent<engine::Text>()->text,
                  std::to_string(catalogue[ship->EntityID()] / 10));
    }
    // Renting the first one costs exactly that price from the match gold, at the master.
    const auto& first = buttons.front()->GetComponent<game::ShipsChoiceButton>()->Definition();
    // The division drops the remainder: a table price of 1234 gives a rent of 123.
    const int price = catalogue[first->EntityID()] / 10;
    ASSERT_GT(price, 0);
    // The 7 coins on top show that exactly the rent is taken, since a purse emptied by mistake
    // would end at 0. The gold is set before the click, as the click is what decides whether the
    // ship can be paid for.
    Record(a, a)->gold = price + 7;
    Click(*buttons.front());
    ASSERT_TRUE(shop.shipReady);
    shop.BuyShip();
    EXPECT_EQ(a.TextOf(std::string(OnlineUIController::OBJECT_NAME) +
                       "/confirmPanel/Background/PanelRent/GoldImage/PriceText"),
              std::to_string(price));
    shop.ConfirmBuyShip();
    ASSERT_TRUE(RoundsUntil([&] { return Record(a, a)->gold == 7; }, 60));
    EXPECT_EQ(config.CurrentShipInGame, first);
}

} // namespace
} // namespace online_tests

namespace online_tests
{
namespace
{
// The match starts with every widget the respawn shop works with found in the HUD file, and no
// error line (the fixture fails the test on one).
TEST_F(RespawnShopTest, TheMatchStartsWithEveryShopWidgetFound)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    for (Peer* p : {&a, &b})
    {
        const OnlineUIController& shop = Hud(*p);
        // The widgets are gathered with a label and tested with EXPECT in the loop, so one run
        // lists all that are missing on either player's HUD. No ship is spawned: the widgets must
        // be found from the start of the match.
        const std::pair<const char*, bool> found[] = {{"shipsPanel", bool(shop.shipsPanel)},
                                                      {"confirmPanel", bool(shop.confirmPanel)},
                                                      {"gold", bool(shop.goldDisplay)},
                                                      {"gold text", bool(shop.goldDisplayText)},
                                                      {"stacks", bool(shop.stacksDisplay)},
                                                      {"sloops", bool(shop.sloopCategory)},
                                                      {"corvettes", bool(shop.corvetteCategory)},
                                                      {"galleons", bool(shop.galleonCategory)},
                                                      {"ship scroll", bool(shop.shipScrollRect)},
                                                      {"ship grid", bool(shop.shipScrollContent)},
                                                      {"ship display", bool(shop.shipDisplay)},
                                                      {"rent figures", bool(shop.rentDisplay)},
                                                      {"owned figures", bool(shop.useDisplay)},
                                                      {"stack button", bool(shop.stackBtn)},
                                                      {"mortar button", bool(shop.grosseBerthaBtn)}};
        for (const auto& [what, ok] : found)
            EXPECT_TRUE(ok) << (p == &a ? "Anne" : "Bart") << ": " << what;
    }
}
} // namespace
} // namespace online_tests
