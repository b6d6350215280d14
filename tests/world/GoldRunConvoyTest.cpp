// A scripted gold run against the convoys: a merchant sails its route with its guard, the ship
// sinks the guard, boards the merchant and is paid, banks the gold at the lair; then merchants
// that make port count toward the mutiny, whose panels end the run.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/EnemyController.h"
#include "world/MerchantController.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
namespace names = game::world_names;

class GoldRunConvoy : public WorldRunFixture
{
protected:
    game::MerchantSpawn& Spawner()
    {
        return *GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<game::MerchantSpawn>();
    }
    game::MerchantController* Merchant()
    {
        engine::GameObject* o = GetScene().FindWithTag(names::MERCHANT_TAG);
        return o ? o->GetComponent<game::MerchantController>() : nullptr;
    }
    game::EnemyController* Guard()
    {
        for (engine::GameObject* o : GetScene().FindAllWithTag(names::GUARD_TAG))
            if (auto* bot = o->GetComponent<game::EnemyController>(); bot && !bot->isDestroyed)
                return bot;
        return nullptr;
    }
    void Afloat() { ShipHealth().Health = ShipHealth().MaxHealth = 1000000; }
    // The captain's rule: the guard abeam within reach gets that side's broadside.
    void BroadsideAt(const engine::GameObject& target)
    {
        const engine::Vec2 to = target.GetTransform().Position() - ShipObject().GetTransform().Position();
        const engine::Vec2 up = ShipObject().GetTransform().Up();
        if (to.Length() > 18.0f || std::abs(engine::Vec2::Dot(up, to.Normalized())) > 0.45f)
            return;
        if (engine::Vec2::Cross(up, to) > 0.0f)
        {
            Ship().FireOneButtonDown();
            Ship().FireOneButtonUp();
        }
        else
        {
            Ship().FireTwoButtonDown();
            Ship().FireTwoButtonUp();
        }
    }
    void ArriveInPort(game::MerchantController& m)
    {
        auto* body = m.GetComponent<engine::Rigidbody2D>();
        body->SetPosition(GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position());
        body->SetVelocity({0.0f, 0.001f});
        Step(2);
    }
    engine::GameObject* Panel(const char* name) { return GetScene().FindWithTag("Canvas")->FindChild(name); }
};

TEST_F(GoldRunConvoy, SailRaidCarryBankThenTheMutiny)
{
    Load("GoldenRun");
    GetScene().Find(names::SPAWNER_HANDLER)->SetActive(false); // the convoy's guard is the enemy here
    const engine::Vec2 station{-10.0f, -55.0f};
    HoldShip(station, 1.1f);
    Ship().goldMultiplier = 3; // one guard, level 1
    Afloat();

    // A convoy sails its route.
    Spawner().timeBtwSpawn() = 0.0f;
    HoldShip(station, 0.1f);
    game::MerchantController* m = Merchant();
    ASSERT_NE(m, nullptr);
    engine::Handle<game::MerchantController> convoy(m);
    ASSERT_NE(Guard(), nullptr);
    const engine::Vec2 start = m->GetTransform().Position();
    const float portDistance =
        engine::Vec2::Distance(start, GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position());
    ASSERT_TRUE(StepUntil(
        [&]
        {
            MoveShip(station);
            return convoy && convoy->targetNbr >= 1;
        },
        60 * 60));
    const engine::Vec2 now = convoy->GetTransform().Position();
    EXPECT_LT(engine::Vec2::Distance(now, GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position()),
              portDistance);

    // Met inside the megalodon's safe waters: the ship closes in, the guard breaks off to fight
    // and is sunk.
    const engine::Vec2 meet{30.0f, -45.0f};
    for (engine::GameObject* o : GetScene().FindAllWithTag(names::GUARD_TAG))
        o->GetComponent<engine::Rigidbody2D>()->SetPosition(meet + engine::Vec2{4.0f, 4.0f});
    convoy->GetComponent<engine::Rigidbody2D>()->SetPosition(meet);
    const int guards = Ship().guardsKilled;
    int frames = 0;
    while (Ship().guardsKilled == guards && frames++ < 60 * 120 && convoy)
    {
        const engine::Vec2 at = meet + engine::Vec2{-14.0f, -6.0f};
        convoy->speed = 0.0f; // the convoy waits for the outcome
        if (game::EnemyController* guard = Guard())
            BroadsideAt(guard->GetObject());
        MoveShip(at);
        Afloat();
        Step();
    }
    ASSERT_EQ(Ship().guardsKilled, guards + 1);
    EXPECT_EQ(Ship().piratesKilled, 0) << "a guard is not a pirate";
    EXPECT_EQ(Ship().goldMultiplier, 3) << "sinking a guard moves no multiplier in the gold run";

    // Alongside the merchant: five seconds of pillage, then the reward.
    ASSERT_TRUE(convoy);
    Tracker().gold = 0;
    const int merchantGold = convoy->MerchantGold;
    const engine::Vec2 board = convoy->GetObject().FindChild(names::LEFT_BOARDING_POINT)->GetTransform().Position();
    MoveShip(board + engine::Vec2{-1.0f, 0.0f});
    Step();
    ASSERT_TRUE(Ship().beginBoarding);
    for (int i = 0; i < 60 * 6; ++i)
    {
        Afloat();
        Step();
    }
    const int reward = game::MerchantController::PillagePrimeFor(merchantGold, 4);
    EXPECT_EQ(Tracker().gold, reward);
    EXPECT_EQ(Ship().merchantsPillaged, 1);
    EXPECT_EQ(Ship().goldMultiplier, 4);
    EXPECT_FALSE(Ship().beginBoarding);
    EXPECT_FALSE(convoy) << "the pillaged hull is gone";

    // Carried to the lair and banked.
    MoveShip({0.0f, -13.0f});
    Step(3);
    ASSERT_EQ(Game().GetTime().TimeScale(), 0.0f) << "the banker's offer";
    Tracker().Deposit();
    Tracker().ContinueDeposit();
    EXPECT_EQ(Tracker().goldLair, reward);
    EXPECT_EQ(Tracker().Gold(), 0);
    StepSeconds(14.0f); // the burying holds the ship, then lets it go
    HoldShip(station, 1.0f);

    // Merchants that make port: two warnings, then the mutiny.
    for (int arrival = 1; arrival <= 3; ++arrival)
    {
        SCOPED_TRACE(arrival);
        Spawner().timeBtwSpawn() = 0.0f;
        HoldShip(station, 0.1f);
        game::MerchantController* next = Merchant();
        ASSERT_NE(next, nullptr);
        ArriveInPort(*next);
        EXPECT_EQ(GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<game::MerchantGone>()->merchantsAtPort,
                  arrival == 3 ? 4 : arrival);
        EXPECT_EQ(Ship().goldMultiplier, 1);
        EXPECT_EQ(Game().GetTime().TimeScale(), 0.0f);
        if (arrival < 3)
        {
            ASSERT_TRUE(Panel("FirstMerchantGonePanel")->ActiveSelf());
            Panel("FirstMerchantGonePanel")
                ->FindChild("ContinueButton")
                ->GetComponent<engine::Button>()
                ->onClick.Invoke();
            StepSeconds(1.0f);
        }
    }
    ASSERT_TRUE(Panel("MutinyPanel")->ActiveSelf());
    auto* cont = Panel("MutinyPanel")->FindChild("ContinueMutinyButton")->GetComponent<engine::Button>();
    for (int press = 0; press < 4; ++press)
        cont->onClick.Invoke();
    EXPECT_TRUE(Ship().isGameOver);
    EXPECT_TRUE(StepUntil([&] { return Ship().DeathNum == 1; }, 120)) << "the run ends";
}

} // namespace
} // namespace world_testing
