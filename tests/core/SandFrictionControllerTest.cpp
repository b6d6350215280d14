/*
 * Measures how sand banks beside a ship slow it down. Each test places box colliders around a ship
 * and steps frames, then reads the friction either straight from the controller or from the ship's
 * health, where it also lowers the sailing speed. Friction falls from 1 at the ray's origin to 0
 * at the end of its reach.
 */
#include "core/SandFrictionController.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "tests/core/ShipTestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace core_tests
{
namespace
{

class SandFrictionControllerTest : public ShipFixture
{
protected:
    // A ship of base speed 3 (reach 2) with a hull 1 wide: its rays start 1 unit out on each side.
    engine::GameObject& Ship(float rotation = 0.0f)
    {
        engine::GameObject& ship = AddShip("Ship", MakeShip(100, 0, 0, 3.0f));
        ship.SetLayer(engine::layer::Player);
        ship.GetTransform().SetRotation(rotation);
        ship.AddComponent<game::SandFrictionController>();
        return ship;
    }
    // A bank on the default layer counts as sand, while one on the land layer is ignored.
    void Bank(engine::Vec2 centre, engine::Vec2 size, int layer = engine::layer::Default)
    {
        engine::GameObject& bank = GetScene().CreateObject("Sand");
        bank.SetLayer(layer);
        bank.GetTransform().SetPosition(centre);
        bank.AddComponent<engine::BoxCollider2D>(size);
    }
    float Friction(engine::GameObject& ship)
    {
        return ship.GetComponent<game::SandFrictionController>()->CalculeSandFriction();
    }
};

TEST_F(SandFrictionControllerTest, CloserBankSlowsMoreAndTheLeftSideWins)
{
    // This local type hides the fixture's Bank method, which is why the loop below calls it by its
    // qualified name.
    struct Bank
    {
        engine::Vec2 centre, size;
        int layer = engine::layer::Default;
    };
    struct Case
    {
        const char* what;
        float rotation;
        std::vector<Bank> banks;
        float want;
    };
    // Friction is 1 - distance / 2. In the first case the bank's edge is at -2 and the ray starts
    // at -1, so 1 - 1 / 2 = 0.5. With both sides the left gives 0.25 and wins although the right
    // bank is closer.
    const Case cases[] = {
        {"left bank 1 from the ray", 0.0f, {{{-3.0f, 0.0f}, {2.0f, 10.0f}}}, 0.5f},
        {"right bank 0.5 from the ray", 0.0f, {{{2.5f, 0.0f}, {2.0f, 10.0f}}}, 0.75f},
        {"both sides", 0.0f, {{{-3.5f, 0.0f}, {2.0f, 10.0f}}, {{2.5f, 0.0f}, {2.0f, 10.0f}}}, 0.25f},
        {"out of reach", 0.0f, {{{-5.0f, 0.0f}, {2.0f, 10.0f}}}, 0.0f},
        {"not sand", 0.0f, {{{-3.0f, 0.0f}, {2.0f, 10.0f}, engine::layer::Land}}, 0.0f},
        {"turned a quarter: its right looks north", 90.0f, {{{0.0f, 3.0f}, {10.0f, 2.0f}}}, 0.5f},
        {"touching the ray's origin", 0.0f, {{{-1.5f, 0.0f}, {1.0f, 10.0f}}}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::GameObject& ship = Ship(c.rotation);
        for (const Bank& b : c.banks)
            SandFrictionControllerTest::Bank(b.centre, b.size, b.layer);
        Step();
        EXPECT_NEAR(Friction(ship), c.want, 1e-4);
        // Old banks and the ship are removed, and a frame is run, so that they cannot affect the
        // next case.
        for (engine::GameObject* o : GetScene().FindAllNamed("Sand"))
            GetScene().Destroy(*o);
        GetScene().Destroy(ship);
        Step();
    }
}

TEST_F(SandFrictionControllerTest, FrictionIsLeftAloneForTheFirstFramesThenFollowsTheBank)
{
    engine::GameObject& ship = Ship();
    // A marker value that the controller cannot produce, as its friction stays between 0 and 1.
    Health(ship).Friction = 7.0f;
    // The first 20 frames leave the friction untouched, and frame 21 is the first to write it.
    Step(20);
    EXPECT_FLOAT_EQ(Health(ship).Friction, 7.0f);
    Step();
    EXPECT_FLOAT_EQ(Health(ship).Friction, 0.0f) << "no bank clears the earlier friction";

    Bank({-3.0f, 0.0f}, {2.0f, 10.0f});
    Step(2);
    EXPECT_NEAR(Health(ship).Friction, 0.5f, 1e-4);
    // The sailing speed drops by it (the fake ship is neither moored nor anchored).
    EXPECT_NEAR(Health(ship).CurrentSpeed, 2.5f, 1e-4);
}

} // namespace
} // namespace core_tests
