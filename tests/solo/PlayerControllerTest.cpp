/*
 * Drives the player's ship through a solo scene frame by frame and checks how it steers, anchors,
 * takes damage, dies, repairs, collects items and starts in each mode. A test builds the scene,
 * feeds it clicks, touches, keys or direct calls, steps the clock, then reads the ship, its hull,
 * the canvas or the log. Tests of start values fill the configuration before Build, since the ship
 * takes its hull from it. Tests that build several times in a loop unload the scene between
 * rounds, so no ship carries over.
 */
#include "core/ConsumableOnMapController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "input/InputManagerListener.h"
#include "solo/names/SoloSceneNames.h"
#include "tests/solo/SoloSceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;

float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(Vec2 v)
{
    return std::sqrt(Dot(v, v));
}

// ---------------------------------------------------------------- steering

using SoloSteering = SoloSceneFixture;

TEST_F(SoloSteering, ShipIsTheInputListenerAndSailsAtTheShipsTopSpeed)
{
    Build();
    EXPECT_EQ(game::InputManagerListener::Of(Game()).CurrentInputListener(),
              static_cast<game::InputManagerListenerInterface*>(&Ship()));
    // No input is given, so the ship runs straight up its own axis. The controller's speed and the
    // measured speed are checked apart, since a right number in the controller does not prove that
    // the body moves.
    StepSeconds(4.0f);
    EXPECT_NEAR(Ship().speed, Health().Speed, 1e-4f);
    EXPECT_NEAR(ShipSpeedNow(), Health().Speed, 1e-3f);
    EXPECT_GT(ShipObject().GetTransform().Position().y, 10.0f); // sailed along its bow
}

TEST_F(SoloSteering, ClickTurnsTheShipTowardThePoint)
{
    Build();
    const Vec2 clicked{15.0f, 2.0f};
    ClickAtWorld(clicked);
    Step();
    const Vec2 target = Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position();
    EXPECT_NEAR(target.x, clicked.x, 0.1f);
    EXPECT_NEAR(target.y, clicked.y, 0.1f);
    const Vec2 wanted = Ship().direction;
    EXPECT_NEAR(Length(wanted), 1.0f, 1e-4f);
    StepSeconds(3.0f);
    // Both vectors have length 1, so the dot product is the cosine of the angle between them; 0.98
    // allows about 11 degrees.
    EXPECT_GT(Dot(ShipObject().GetTransform().Up(), wanted), 0.98f); // bow lined up with the click
    EXPECT_GT(ShipObject().GetTransform().Position().x, 3.0f);
}

TEST_F(SoloSteering, ClickOverTheHudDoesNotSteer)
{
    Build();
    const Vec2 before = Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position();
    ClickAt(ScreenOfButton("Repair"));
    Step(2);
    // Compared exactly, since a click on a button must leave the marker untouched. The direction
    // also stays at its initial zero, which means no course was ever chosen.
    EXPECT_EQ(Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position().x, before.x);
    EXPECT_EQ(Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position().y, before.y);
    EXPECT_EQ(Length(Ship().direction), 0.0f);
}

TEST_F(SoloSteering, PausedOrAimingShipIgnoresClicksAndStick)
{
    Build();
    Canvas().isGamePaused = true;
    EXPECT_FALSE(Ship().IsPlayerMoveAvailable());
    ClickAtWorld({10.0f, 0.0f});
    Step();
    Ship().JoysticLeft();
    EXPECT_EQ(Length(Ship().direction), 0.0f);
    // The pause is lifted before the mortar flag is set, so each of the two states is shown to
    // block steering by itself.
    Canvas().isGamePaused = false;
    Ship().isBerthaActive = true;
    EXPECT_FALSE(Ship().IsPlayerMoveAvailable());
    Ship().JoysticRight();
    EXPECT_EQ(Length(Ship().direction), 0.0f);
}

TEST_F(SoloSteering, LastNewTouchOutsideTheHudWins)
{
    Build({.mobile = true});
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    devices.InjectTouch(1, engine::TouchPhase::Began, ScreenOf({-10.0f, 5.0f}));
    devices.InjectTouch(2, engine::TouchPhase::Began, ScreenOf({10.0f, 5.0f}));
    // All three touches begin in the same frame. The third is the newest but lies over the Repair
    // button, so it is passed over and the second sets the target.
    devices.InjectTouch(3, engine::TouchPhase::Began, ScreenOfButton("Repair"));
    Step();
    const Vec2 target = Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().Position();
    EXPECT_NEAR(target.x, 10.0f, 0.1f);
    EXPECT_NEAR(target.y, 5.0f, 0.1f);
}

TEST_F(SoloSteering, StickLeftAimsThirtySixDegreesPastTheHeading)
{
    // The bow is the up axis, 90 degrees ahead of the rotation, so -100 gives a heading of -10.
    Build({.shipRotation = -100.0f});
    Ship().JoysticLeft();
    // Heading -10 becomes 350; 386 is the direction of 26 degrees.
    const float a = 26.0f * engine::PI / 180.0f;
    EXPECT_NEAR(Ship().direction.x, std::cos(a), 1e-3f);
    EXPECT_NEAR(Ship().direction.y, std::sin(a), 1e-3f);
}

TEST_F(SoloSteering, HeldLeftKeyTurnsTheShipCounterClockwise)
{
    Build();
    StepSeconds(1.0f);
    Game().Service<engine::InputDevices>().InjectKeyDown(engine::Key::LeftArrow);
    StepSeconds(1.0f);
    const Vec2 up = ShipObject().GetTransform().Up();
    // With the bow starting along +y, x below -0.3 means a turn of more than 17 degrees to the
    // left within the second.
    EXPECT_LT(up.x, -0.3f); // bow swung toward -x
    Game().Service<engine::InputDevices>().InjectKeyUp(engine::Key::LeftArrow);
}

TEST_F(SoloSteering, SandSlowsTheShipOnceAndNeverSailsItBackwards)
{
    struct Case
    {
        float friction;
        float wantSpeed;
    };
    Build();
    const float shipSpeed = Health().ShipSpeed;
    // The first row must lose exactly 2 although the friction lasts for 4 s of frames, so it is
    // not taken off again each frame. The second would give -3 and must stop at 0.
    const Case cases[] = {{2.0f, shipSpeed - 2.0f}, {shipSpeed + 3.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.friction);
        Health().Friction = c.friction;
        // The same ship sails both rows; the wait gives it time to settle at the new speed before
        // it is measured.
        StepSeconds(4.0f);
        EXPECT_NEAR(ShipSpeedNow(), c.wantSpeed, 1e-3f);
    }
}

TEST_F(SoloSteering, TargetOnTheShipKeepsHeadingAndSpeed)
{
    Build();
    StepSeconds(1.0f);
    const float rotation = ShipObject().GetTransform().Rotation();
    // The direction is cleared after the call, so the ship steers by a zero vector, as with a
    // target right on top of it. Such a vector has no angle, and the old rotation must be kept.
    Ship().ShipDirectionNormalize(0.0f);
    Ship().direction = {};
    StepSeconds(1.0f);
    EXPECT_NEAR(ShipObject().GetTransform().Rotation(), rotation, 1e-3f);
    EXPECT_NEAR(Ship().speed, Health().Speed, 1e-4f);
}

// ---------------------------------------------------------------- speed ramp and anchor

using SoloAnchor = SoloSceneFixture;

TEST_F(SoloAnchor, AnchorStopsTheShipAndShowsTheMortarButton)
{
    Build();
    StepSeconds(1.0f);
    Ship().StopButtonUp();
    EXPECT_TRUE(Ship().isAnchorOn);
    // Checks at 2.5 and 3.1 s bracket the 3 s the anchor takes to stop the ship. isAnchorOn is set
    // at once, while isAnchorageDone and the mortar button wait for the full stop.
    StepSeconds(2.5f);
    EXPECT_GT(Ship().speed, 0.0f);
    EXPECT_EQ(Find("GrosseBertha"), nullptr); // shown only once the anchor holds
    StepSeconds(0.6f);
    EXPECT_EQ(Ship().speed, 0.0f);
    EXPECT_NEAR(Length(Body().Velocity()), 0.0f, 1e-3f);
    ASSERT_NE(Find("GrosseBertha"), nullptr);
    EXPECT_TRUE(Ship().isAnchorageDone);

    // The same call drops and weighs the anchor, depending on isAnchorOn. Weighing hides the
    // mortar button at once, before the ship has gained any speed.
    Ship().StopButtonUp(); // weigh
    EXPECT_FALSE(Ship().isAnchorOn);
    EXPECT_EQ(Find("GrosseBertha"), nullptr);
}

TEST_F(SoloAnchor, WeighedShipReachesTopSpeedInThreeSecondsWithoutOvershoot)
{
    struct Case
    {
        const char* name;
        Vec2 target; // world point clicked before weighing; zero: none
    };
    const Case cases[] = {{"straight on", {0.0f, 0.0f}}, {"target behind", {0.0f, -15.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build();
        Ship().StopButtonUp();
        // Longer than the 3 s stop, so that the ramp measured below starts from a speed of exactly
        // 0.
        StepSeconds(3.5f);
        ASSERT_EQ(Ship().speed, 0.0f);
        if (Length(c.target) > 0.0f)
        {
            // The offset is added to the ship's position because it has already sailed some way;
            // 15 units down is straight astern, the longest turn there is.
            ClickAtWorld(ShipObject().GetTransform().Position() + c.target);
            Step();
        }
        Ship().StopButtonUp();
        const float top = Health().Speed;
        float highest = 0.0f;
        int framesToTop = -1;
        // 240 frames are 4 s, about one second more than the ramp needs, so an overshoot after
        // reaching the top speed would still be recorded in highest.
        for (int frame = 1; frame <= 240; ++frame)
        {
            Step();
            highest = std::max(highest, Ship().speed);
            if (framesToTop < 0 && Ship().speed >= top)
                framesToTop = frame;
        }
        EXPECT_LE(highest, top + 1e-5f);
        // framesToTop stays at -1 if the top speed is never reached, and this check then fails.
        EXPECT_GE(framesToTop, 175);
        EXPECT_LE(framesToTop, 185); // deltaAnchor is 3 s: 180 frames
        // Turning has to recover along with the speed: a ship at full speed with a reduced turning
        // rate would pass the checks above.
        EXPECT_NEAR(Ship().rotateSpeed, static_cast<float>(Health().TurningRadius), 1e-3f);
        GetScene().Unload(engine::DestroyReason::SceneUnload);
    }
}

TEST_F(SoloAnchor, AnchorButtonDoesNothingAtTheLairOrWhilePaused)
{
    Build();
    Ship().atBase = true;
    Ship().StopButtonUp();
    EXPECT_FALSE(Ship().isAnchorOn);
    // Cleared before the pause is set, so that the second refusal can come only from the pause.
    Ship().atBase = false;
    Canvas().isGamePaused = true;
    Ship().StopButtonUp();
    EXPECT_FALSE(Ship().isAnchorOn);
}

TEST_F(SoloAnchor, StopKeyDropsTheAnchor)
{
    Build();
    Game().Service<engine::InputDevices>().InjectKeyDown(engine::Key::X);
    // The key is down for one frame and released for the next. The check comes after both, so it
    // does not depend on which of them acts.
    Step();
    Game().Service<engine::InputDevices>().InjectKeyUp(engine::Key::X);
    Step();
    EXPECT_TRUE(Ship().isAnchorOn);
}

// ---------------------------------------------------------------- contacts

class SoloContacts : public SoloSceneFixture
{
protected:
    // Armour and hull are added up, so a loss is counted whichever of the two takes it.
    int Hull() { return Health().Health + Health().Armor; }
    // Sails the ship into a coast 6 units ahead and waits for the first contact.
    void Ground()
    {
        AddCoast({0.0f, 12.0f}, {40.0f, 8.0f});
        before = Hull();
        // Stops on the first frame with a loss, so the caller sees the first hit alone. A failed
        // ASSERT returns only from this helper, and the calling test goes on. The limit of 600
        // frames is 10 s.
        ASSERT_TRUE(StepUntil([&] { return Hull() < before; }, 600));
    }
    // Hull and armour just before the coast is touched; the losses are measured from here.
    int before = 0;
};

TEST_F(SoloContacts, GroundedShipLosesTenOnContactThenTenASecond)
{
    Build();
    Ground();
    EXPECT_EQ(Hull(), before - 10);
    // Two more hits fall due, 1 s and 2 s after the contact, which makes 10 + 10 + 10 = 30. The
    // extra 0.05 s leaves room for the frame in which the last one lands.
    StepSeconds(2.05f);
    EXPECT_EQ(Hull(), before - 30);
}

TEST_F(SoloContacts, MerchantHullsNeverHurt)
{
    Build();
    engine::GameObject& merchant = GetScene().CreateObject("MerchantShip");
    merchant.SetTag("Merchant");
    merchant.GetTransform().SetPosition({0.0f, 6.0f});
    merchant.AddComponent<engine::Rigidbody2D>(engine::BodyType::Static);
    merchant.AddComponent<engine::CircleCollider2D>(2.0f);
    const int start = Hull();
    StepSeconds(4.0f);
    EXPECT_EQ(Hull(), start);
    // An unhindered ship passes y = 10 in the same 4 s, so staying below 5 shows that the merchant
    // stopped it and that the contact took place.
    EXPECT_LT(ShipObject().GetTransform().Position().y, 5.0f); // it did reach the hull
}

TEST_F(SoloContacts, ContactDamageComesBackAfterADamageBoost)
{
    Build();
    // The value after the boost must be half of this, 30 / 2 = 15, and so has to be worked out
    // from the table when the boost ends.
    Config().DefaultShipDamage = 30; // a downloaded table that differs from the built-in value
    Config().DefaultBulletDamage = 24;
    Ship().DamageBoostPower();
    AddCoast({0.0f, 12.0f}, {40.0f, 8.0f});
    const int start = Hull();
    StepSeconds(4.0f);
    EXPECT_EQ(Hull(), start); // a boosted ship rams for free
    Ship().DamageBoostPowerEnd();
    EXPECT_EQ(Config().currentShipDamage, 15);
    // The ship still lies against the coast, so a little over one second is enough for the next
    // hit without a new collision.
    StepSeconds(1.05f);
    EXPECT_LT(Hull(), start);
}

TEST_F(SoloContacts, ARunLeftDuringABoostDoesNotCarryItOver)
{
    Build();
    Ship().DamageBoostPower();
    EXPECT_EQ(Config().currentShipDamage, Config().PoweredShipDamage);
    // The configuration outlives the scene, so a boost cut short by leaving must still put the
    // contact damage back to half the default.
    GetScene().Unload(engine::DestroyReason::SceneUnload);
    Step();
    EXPECT_EQ(Config().currentShipDamage, Config().DefaultShipDamage / 2);
}

// ---------------------------------------------------------------- death

class SoloDeath : public SoloSceneFixture
{
protected:
    // Far more than hull and armour together, so one call is fatal whatever ship the scene starts
    // with.
    void Sink() { Health().TreatDamage(10000); }
};

TEST_F(SoloDeath, EachPathEndsTheRunOnceAfterItsDelay)
{
    enum class Path
    {
        Damage,
        Megalodon,
        Mutiny
    };
    struct Case
    {
        const char* name;
        Path path;
        float delay;
    };
    const Case cases[] = {
        {"damage", Path::Damage, 0.0f},
        {"megalodon", Path::Megalodon, 5.0f},
        {"mutiny", Path::Mutiny, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build();
        if (c.path == Path::Damage)
            Sink();
        else if (c.path == Path::Megalodon)
            Ship().MegalodonDeath();
        else
            Ship().Mutiny();
        if (c.delay > 0.0f)
        {
            // For the megalodon this checks at 4.8 s and again at 5.3 s, around its 5 s delay. The
            // other two paths have no delay and need only the later check.
            StepSeconds(c.delay - 0.2f);
            EXPECT_EQ(Canvas().gameOverCalls, 0);
        }
        StepSeconds(0.5f);
        EXPECT_EQ(Canvas().gameOverCalls, 1);
        EXPECT_EQ(Ship().DeathNum, 1);
        // Every other path afterwards changes nothing.
        Sink();
        // The run has already ended by one path; now all of them are tried again, including the
        // one that ended it.
        Ship().MegalodonDeath();
        Ship().Mutiny();
        EXPECT_EQ(Ship().achievmentMutiny, c.path == Path::Mutiny); // a wreck does not sail home
        Ship().ActivateDeath();
        // Longer than the 5 s megalodon delay, so a second ending that was merely scheduled by the
        // calls above would show up here.
        StepSeconds(6.0f);
        EXPECT_EQ(Canvas().gameOverCalls, 1);
        EXPECT_TRUE(Ship().isGameOver);
        GetScene().Unload(engine::DestroyReason::SceneUnload);
        Step();
    }
}

TEST_F(SoloDeath, MegalodonTakesTheHullWithoutADamageDeath)
{
    Build();
    Ship().MegalodonDeath();
    EXPECT_EQ(Health().Health, 0);
    EXPECT_TRUE(Health().megalodonDeath);
    StepSeconds(1.0f);
    // The hull is at 0 here just as after fatal damage, so the log is what tells which of the two
    // death routines ran, and that it ran once.
    EXPECT_EQ(Logs().Count(engine::LogLevel::Info, "solo", "ActivateDeath"), 0u);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Info, "solo", "ActivateMegalodonDeath"), 1u);
}

TEST_F(SoloDeath, MutinySailsTheShipHome)
{
    Build();
    // Placed to the side of the ship's straight course. No click is given, so only the mutiny can
    // bring the ship over to positive x.
    engine::GameObject& lair = GetScene().CreateObject("PlayerLair");
    lair.GetTransform().SetPosition({30.0f, 0.0f});
    Ship().Mutiny();
    StepSeconds(4.0f);
    EXPECT_GT(ShipObject().GetTransform().Position().x, 3.0f);
    EXPECT_TRUE(Ship().achievmentMutiny);
}

TEST_F(SoloDeath, DeadShipIsNotRepairedNorHealedNorRamped)
{
    Build();
    StepSeconds(5.0f); // repair timer past the loader's maximum
    Sink();
    Step();
    // The hull may end below zero, so the exact value is kept and compared later: even a small
    // repair of the wreck would be noticed.
    const int wreck = Health().Health;
    ASSERT_LT(wreck, 1);
    Ship().Repair(50);
    Ship().AdrenalineChoirsPower();
    Ship().AdrenalineChoirsPowerEnd();
    Ship().ArmorPower();
    StepSeconds(5.0f);
    EXPECT_EQ(Health().Health, wreck);
    const float speed = Ship().speed;
    Ship().StopButtonUp();
    // Longer than the 3 s anchor ramp, so any change of speed started by the button would have
    // shown by now.
    StepSeconds(3.5f);
    EXPECT_EQ(Ship().speed, speed); // no ramp on a wreck
}

// ---------------------------------------------------------------- repair and powers

using SoloRepair = SoloSceneFixture;

TEST_F(SoloRepair, RepairWaitsForItsTimerAndStopsAtTheMaximum)
{
    Build();
    const float loaderMax = Health().RepairSpeed;
    ASSERT_GT(loaderMax, 0.0f);
    Health().Armor = 0;
    // Leaves room for only 5 of the 20 points a repair gives, so the cap is tested along with the
    // repair.
    Health().Health = Health().MaxHealth - 5;
    Step();
    Ship().Repair(Ship().healthRepaired); // timer not yet past the loader's maximum
    // This wait does two jobs: it shows that the early call was refused rather than delayed, and
    // it fills the timer for the real repair below.
    StepSeconds(loaderMax + 0.5f);
    EXPECT_EQ(Health().Health, Health().MaxHealth - 5);

    EXPECT_TRUE(ButtonNamed("Repair")->Interactable());
    Ship().RepairButtonUp();
    EXPECT_FALSE(ButtonNamed("LeftFire")->Interactable()); // cannons frozen meanwhile
    // Pressing the button starts a second wait of the same length. The checks fall 0.2 s before
    // and 0.2 s after its end.
    StepSeconds(loaderMax - 0.2f);
    EXPECT_EQ(Health().Health, Health().MaxHealth - 5);
    StepSeconds(0.4f);
    EXPECT_EQ(Health().Health, Health().MaxHealth); // +20 capped
    EXPECT_TRUE(ButtonNamed("LeftFire")->Interactable());
}

TEST_F(SoloRepair, FullShipCannotRepair)
{
    Build();
    // Nothing damages the ship, so its hull stays at the maximum, and waiting alone must not
    // enable the button.
    StepSeconds(4.0f);
    EXPECT_FALSE(ButtonNamed("Repair")->Interactable());
}

TEST_F(SoloRepair, PowersRefillArmourAndHull)
{
    Build();
    Health().Armor = 3;
    Ship().ArmorPower();
    EXPECT_EQ(Health().Armor, Health().MaxArmor);
    Health().Health = 10;
    Ship().AdrenalineChoirsPower();
    EXPECT_EQ(Health().Health, Health().MaxHealth);
    Health().Health = 10;
    Ship().AdrenalineChoirsPowerEnd(); // the end of the power is no free repair
    EXPECT_EQ(Health().Health, 10);
}

// ---------------------------------------------------------------- pick-ups

using SoloPickups = SoloSceneFixture;

TEST_F(SoloPickups, PickUpIsStoredAndLocked)
{
    Build();
    // A handle turns empty once its object is destroyed, where a plain pointer would dangle.
    engine::Handle<game::ConsumableOnMapController> item =
        AddPickup({0.0f, 4.0f}, CONSUMABLE_ID).GetComponent<game::ConsumableOnMapController>();
    // The handle is tested before IsLocked is read, because the item may already be gone when the
    // condition is evaluated.
    ASSERT_TRUE(StepUntil([&] { return !item || item->IsLocked; }, 120));
    EXPECT_EQ(Ship().currentShip->GetItemNumberById(CONSUMABLE_ID), 1);
    Step();
    EXPECT_FALSE(item) << "a taken item leaves the sea";
}

TEST_F(SoloPickups, LockedPickUpIsLeftAlone)
{
    Build();
    engine::GameObject& pickup = AddPickup({0.0f, 4.0f}, CONSUMABLE_ID);
    pickup.GetComponent<game::ConsumableOnMapController>()->IsLocked = true;
    // As long as the 120 frames within which an unlocked item in the same place has to be taken.
    StepSeconds(2.0f);
    EXPECT_EQ(Ship().currentShip->GetItemNumberById(CONSUMABLE_ID), 0);
}

TEST_F(SoloPickups, FullStackShowsOneNoticeForFourSeconds)
{
    Build();
    ASSERT_TRUE(Ship().currentShip->AddItemsInStorage(CONSUMABLE_ID)); // the default ship stacks one
    engine::GameObject& first = AddPickup({0.0f, 4.0f}, CONSUMABLE_ID);
    AddPickup({0.0f, 4.5f}, CONSUMABLE_ID);
    // Returns on the first frame with the notice, so the checks at 3.8 and 4.2 s below count from
    // its appearance.
    ASSERT_TRUE(StepUntil([&] { return Ship().inventoryFull.Get() != nullptr; }, 120));
    EXPECT_FALSE(first.GetComponent<game::ConsumableOnMapController>()->IsLocked); // left in the world
    // The second item lies half a unit further on and is refused as well, but must not stack
    // another notice on the first.
    EXPECT_EQ(GetScene().FindAllNamed(Ship().inventoryFull->Name(), true).size(), 1u);
    StepSeconds(3.8f);
    EXPECT_NE(Ship().inventoryFull.Get(), nullptr);
    StepSeconds(0.4f);
    EXPECT_EQ(Ship().inventoryFull.Get(), nullptr);
    EXPECT_EQ(Ship().currentShip->GetItemNumberById(CONSUMABLE_ID), 1);
}

// ---------------------------------------------------------------- start values per mode

struct StartCase
{
    const char* name;
    game::SoloMode mode;
    // Puts a ship with hull 61 and shield 17 into the owned list and makes it the current one
    // before the scene is built.
    bool ownedCurrentShip;
    int shipId;
    // A negative value means that hull and armour are compared with the ship's own fields, current
    // and maximum separately, instead of fixed numbers.
    int health;
    int armor;
    // -1 leaves the multiplier unchecked; 0 is a real expected value.
    int goldMultiplier;
};

class SoloStartValues : public SoloSceneFixture, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(SoloStartValues, ShipAndHullForTheMode)
{
    const StartCase& c = GetParam();
    game::GameConfigurationManager& config = Config();
    if (c.ownedCurrentShip)
    {
        auto owned = std::make_shared<game::UpgradableShipDefinition>(100100103, 0);
        owned->SetStoreType(game::UpgradableShipDefinition::StoreShipType::Owned);
        owned->health = 61;
        owned->shield = 17;
        config.ownedShipDefinitionList.push_back(owned);
        config.CurrentShip = owned;
    }
    if (c.mode == game::SoloMode::TryShip)
        config.CurrentTryShip = std::make_shared<game::ShipDefinition>(100100103);
    Build({.mode = c.mode});
    // An ASSERT, because the lines below read through the pointer and would crash on null.
    ASSERT_NE(Ship().currentShip, nullptr);
    EXPECT_EQ(Ship().currentShip->EntityID(), c.shipId);
    EXPECT_EQ(Health().ShipID, c.shipId);
    if (c.health >= 0)
    {
        EXPECT_EQ(Health().Health, c.health);
        EXPECT_EQ(Health().MaxHealth, c.health);
        EXPECT_EQ(Health().Armor, c.armor);
        EXPECT_EQ(Health().MaxArmor, c.armor);
    }
    else
    {
        EXPECT_EQ(Health().Health, Ship().currentShip->health);
        EXPECT_EQ(Health().Armor, Ship().currentShip->shield);
        EXPECT_EQ(Health().MaxHealth, Ship().currentShip->MaxHealth());
        EXPECT_EQ(Health().MaxArmor, Ship().currentShip->MaxShield());
    }
    if (c.goldMultiplier >= 0)
    {
        EXPECT_EQ(Ship().goldMultiplier, c.goldMultiplier);
    }
    EXPECT_FALSE(Ship().CannonPointsLeft.empty());
    EXPECT_EQ(Ship().CannonPointsLeft.size(), static_cast<std::size_t>(Ship().cannonNumber / 2));
}

// The last argument takes each test's name from its row. Names must be unique and free of spaces,
// as GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(
    Modes, SoloStartValues,
    ::testing::Values(StartCase{"GoldenRun", game::SoloMode::GoldenRun, false, 100100201, 100, 50, -1},
                      StartCase{"Challenge", game::SoloMode::Challenge, false, 100100103, 30, 30, 0},
                      StartCase{"FreeModeOwned", game::SoloMode::FreeMode, true, 100100103, -1, -1, 0},
                      StartCase{"FreeModeNoShip", game::SoloMode::FreeMode, false, 100100201, -1, -1, 0},
                      StartCase{"TryShip", game::SoloMode::TryShip, false, 100100103, -1, -1, 0}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

using SoloFreeMode = SoloSceneFixture;

TEST_F(SoloFreeMode, TrialWithoutAShipSailsTheDefaultOne)
{
    // CurrentTryShip is left unset here, so the mode has to fall back on the default ship and say
    // so with a single warning.
    Build({.mode = game::SoloMode::TryShip});
    ASSERT_NE(Ship().currentShip, nullptr);
    EXPECT_EQ(Ship().currentShip->EntityID(), game::HealthController::DefaultShipID);
    EXPECT_GE(Health().Health, 1);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "solo", "TryShip"), 1u);
}

TEST_F(SoloFreeMode, DevLaunchGivesFiveHundredHullAndArmour)
{
    // Set before Build, since the launch type decides the hull the ship starts with.
    Config().appLaunchType = game::GameConfigurationManager::AppLaunchType::Dev;
    Build({.mode = game::SoloMode::FreeMode});
    EXPECT_EQ(Health().Health, 500);
    EXPECT_EQ(Health().MaxHealth, 500);
    EXPECT_EQ(Health().Armor, 500);
    EXPECT_EQ(Health().MaxArmor, 500);
}

TEST_F(SoloFreeMode, OwnedShipSailsWithItsOwnHull)
{
    auto owned = std::make_shared<game::UpgradableShipDefinition>(100100103, 0);
    owned->health = 61;
    owned->shield = 17;
    Config().ownedShipDefinitionList.push_back(owned);
    Config().CurrentShip = owned;
    Build({.mode = game::SoloMode::FreeMode});
    // The numbers are written out here, while the table above compares a free-mode hull only with
    // the ship's own fields and would miss a change made to both.
    EXPECT_EQ(Health().Health, 61);
    EXPECT_EQ(Health().Armor, 17);
}

} // namespace
} // namespace solo_testing
