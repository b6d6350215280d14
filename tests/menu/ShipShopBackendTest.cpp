// The ship shop against the real backend: a purchase the backend charges, the level rule, the
// equal-gold rule, class browsing with the fire buttons and the ship trial there and back.
#include "core/GameSettings.h"
#include "tests/menu/FleetBackendFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace fleet_testing;
using ShipShopBackend = FleetBackend;
using ShipType = game::ShipDefinition::ShipType;

// The first catalogue ship of the class the player may buy at that level, if any.
std::shared_ptr<game::ShipDefinition> ForSale(game::GameConfigurationManager& config, ShipType type, int level,
                                              bool levelOk)
{
    // The catalogue is searched in list order, skipping ships not meant for players and those
    // already owned. levelOk picks the side of the level rule: with level 5 and levelOk false, a
    // ship unlocked at 6 fits and one unlocked at 5 does not. A price of at least 2 keeps goldCost
    // - 1 above zero for the test that comes one gold short.
    for (const auto& s : config.shipDefinitionList)
        if (s->Type() == type && s->goldCost >= 2 && s->UserType() == game::ShipDefinition::UserTypeAvailable::Player &&
            !config.GetOwnedShipDefinitionById(s->EntityID()) && (s->levelUnlocked <= level) == levelOk)
            return s;
    // Null means no ship fits, so callers test the result before reading it.
    return nullptr;
}

TEST_F(ShipShopBackend, ACorvetteBoughtIsChargedAddedToTheFleetAndNoLongerOffered)
{
    // Gold and experience are given before the menu opens, so the record read below already counts
    // them.
    GiveGold(300000);
    GiveExperience(200000); // a few levels up, as corvettes ask
    OpenMenu();
    const int level = Record().data_PlayerLvl;
    auto corvette = ForSale(Config(), ShipType::Corvette, level, true);
    ASSERT_TRUE(corvette) << "no corvette for a level " << level << " captain";
    // The starting gold is read, not assumed to be 300000, so the charge is checked as a
    // difference.
    const int goldBefore = Record().data_GoldInLair;

    Menu().Shop();
    Step();
    game::ShipShopController& shop = ShipShop();
    EXPECT_EQ(shop.currentClass, ShipType::Corvette) << "the ships' tab opens the corvettes";
    shop.LoadShipById(corvette->EntityID());
    ASSERT_EQ(shop.currentShipDefinition, corvette);
    // BuyShip only asks: it shows the confirm panel and hides the shop. ConfirmBuyShip brings the
    // shop back at once, before the backend has answered.
    shop.BuyShip();
    ASSERT_TRUE(shop.buyPanel.Get()->ActiveInHierarchy());
    EXPECT_FALSE(shop.GetObject().ActiveSelf());
    shop.ConfirmBuyShip();
    EXPECT_TRUE(shop.GetObject().ActiveSelf());
    // The checks below need the reply, which has been handled once the status is 0 again. The
    // bound of 600 ends the wait if no answer comes.
    ASSERT_TRUE(StepUntil([&] { return shop.RequestStatus() == 0; }, 600));

    EXPECT_EQ(Record().data_GoldInLair, goldBefore - corvette->goldCost);
    // This pointer is also kept for later: when the fleet is read again a new object takes its
    // place, and that change is how the test knows the second read is done.
    auto owned = Config().GetOwnedShipDefinitionById(corvette->EntityID());
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->StoreType(), game::UpgradableShipDefinition::StoreShipType::Owned);
    for (const auto& s : shop.shipList)
        EXPECT_NE(s->EntityID(), corvette->EntityID());
    // The backend is asked directly, so the check does not rest on what the client believes it
    // owns.
    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    // The closing bar keeps an id such as 12 from matching the start of 123.
    EXPECT_NE(fleet.find(std::to_string(corvette->EntityID()) + "|"), std::string::npos) << fleet;
    // The fleet is read again, and the lair shows the new corvette.
    ASSERT_TRUE(StepUntil([&] { return Config().GetOwnedShipDefinitionById(corvette->EntityID()) != owned; }, 600));
    Menu().ShopsToLair();
    Lair().SwitchToOwnedCorvettes();
    // Calling front() on an empty list is undefined, so an empty lair has to end the test here.
    ASSERT_FALSE(Lair().shipList.empty());
    EXPECT_EQ(Lair().shipList.front()->EntityID(), corvette->EntityID());
}

TEST_F(ShipShopBackend, PriceRulesForLevelAndGold)
{
    GiveExperience(200000);
    OpenMenu();
    const int level = Record().data_PlayerLvl;
    Menu().Shop();
    Step();
    game::ShipShopController& shop = ShipShop();
    auto* priceButton = shop.GetObject().FindChild("CentralMenu/PriceButton")->GetComponent<engine::Button>();
    engine::Text* price =
        shop.GetObject().FindChild("CentralMenu/PriceButton/GoldAmount")->GetComponent<engine::Text>();

    // A ship above the captain's level shows what it needs, in red, and cannot be bought.
    for (ShipType type : {ShipType::Sloop, ShipType::Corvette, ShipType::Galleon})
        if (auto locked = ForSale(Config(), type, level, false))
        {
            SCOPED_TRACE(locked->EntityID());
            // Twice the price rules out a lack of gold, so the level alone can block the purchase.
            Record().data_GoldInLair = locked->goldCost * 2;
            type == ShipType::Sloop      ? shop.SwitchToSloopShip()
            : type == ShipType::Corvette ? shop.SwitchToCorvetteShip()
                                         : shop.SwitchToGalleonShip();
            shop.LoadShipById(locked->EntityID());
            ASSERT_EQ(shop.currentShipDefinition, locked);
            EXPECT_EQ(price->text, std::to_string(locked->goldCost) + "\nLevel " +
                                       std::to_string(locked->levelUnlocked) + " required");
            EXPECT_EQ(price->color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
            EXPECT_FALSE(priceButton->IsInteractable());
            // The handler is called directly, past the disabled button, because it must refuse on
            // its own as well.
            shop.BuyShip();
            EXPECT_FALSE(shop.buyPanel.Get()->ActiveInHierarchy());
            break;
        }

    // Exactly the price in the lair buys; one gold less does not.
    auto corvette = ForSale(Config(), ShipType::Corvette, level, true);
    ASSERT_TRUE(corvette);
    shop.SwitchToCorvetteShip();
    shop.LoadShipById(corvette->EntityID());
    // Gold is written straight into the client's record, so the ship's information has to be
    // loaded again before the button follows the new amount.
    Record().data_GoldInLair = corvette->goldCost - 1;
    shop.LoadShipGeneralInformation(*corvette);
    EXPECT_FALSE(priceButton->IsInteractable());
    shop.BuyShip();
    EXPECT_FALSE(shop.buyPanel.Get()->ActiveInHierarchy());
    Record().data_GoldInLair = corvette->goldCost;
    shop.LoadShipGeneralInformation(*corvette);
    EXPECT_TRUE(priceButton->IsInteractable());
    shop.BuyShip();
    EXPECT_TRUE(shop.buyPanel.Get()->ActiveInHierarchy());
    // Cancelling instead of confirming ends the test without a purchase.
    shop.CancelBuyShip();
    EXPECT_FALSE(shop.buyPanel.Get()->ActiveInHierarchy());
}

TEST_F(ShipShopBackend, FireButtonsTurnTheClassesRound)
{
    OpenMenu();
    Menu().Shop();
    Step();
    game::ShipShopController& shop = ShipShop();
    // The classes run sloop, corvette, galleon and wrap at both ends. Fire two goes forward from
    // galleon to sloop; fire one goes back from sloop to galleon, then to corvette.
    shop.SwitchToGalleonShip();
    Menu().FireTwoButtonUp();
    EXPECT_EQ(shop.currentClass, ShipType::Sloop);
    Menu().FireOneButtonUp();
    EXPECT_EQ(shop.currentClass, ShipType::Galleon);
    Menu().FireOneButtonUp();
    EXPECT_EQ(shop.currentClass, ShipType::Corvette);
}

TEST_F(ShipShopBackend, ATrialSailsTheShipAndComesBackToIt)
{
    OpenMenu();
    Menu().Shop();
    Step();
    game::ShipShopController& shop = ShipShop();
    // Level 99 stands in for the captain's own, so a galleon is found without giving experience
    // first; a trial has no need of the level or the gold.
    auto galleon = ForSale(Config(), ShipType::Galleon, 99, true);
    ASSERT_TRUE(galleon);
    shop.SwitchToGalleonShip();
    shop.LoadShipById(galleon->EntityID());
    shop.TryShip();
    EXPECT_EQ(Config().CurrentTryShip, galleon);
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "LegendaryChallenge"; }, 30));
    EXPECT_EQ(game::GameSettings::Of(Game()).SoloMode, game::SoloMode::TryShip);

    // The menu scene was left for the trial, so from here the shop is fetched anew through
    // ShipShop() and the earlier reference is not used again.
    ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
    Step(2);
    EXPECT_TRUE(ShipShop().GetObject().ActiveInHierarchy());
    EXPECT_EQ(ShipShop().currentClass, ShipType::Galleon) << "the tried ship's own class, not the corvettes";
    EXPECT_EQ(ShipShop().currentShipDefinition, galleon);
}

} // namespace
