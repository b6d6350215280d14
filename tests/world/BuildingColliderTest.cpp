/*
 * Places a house on a small shore scene, feeds it damage and checks the state, sprite, effects and
 * sound that follow. A test calls Place, then TreatDamage, and calls SettleSprite where the
 * picture matters, because the sprite trails the state by a delay. The total in hitNbr drives
 * everything: tests raise it by hits, by letting the fire burn, or by writing it directly. Pan and
 * volume depend on the listener, so the tests that measure sound add one before the house.
 */
#include "world/BuildingCollider.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/services/Resources.h"
#include "tests/world/ShoreTestKit.h"
#include "world/ShoreSound.h"
#include "world/ShoreTemplates.h"
#include "world/SpriteShadow.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
using State = game::BuildingCollider::State;

class BuildingTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        AddSoundHub();
    }

    game::BuildingCollider& Place(int maxHits, engine::Vec2 at = {0.0f, 0.0f})
    {
        game::BuildingDef def;
        // The counter gives each house of a test its own name and id: the first is House_1 with id
        // Test_House_1. GoogleTest makes a new fixture for each test, so the count starts again at
        // 0.
        def.name = "House_" + std::to_string(++placed_);
        def.id = "Test_" + def.name;
        def.at = at;
        def.maxHits = maxHits;
        engine::GameObject* o = game::PlaceBuilding(GetScene(), def, nullptr);
        EXPECT_NE(o, nullptr);
        Step(); // its shadow is made before its first frame
        return *o->GetComponent<game::BuildingCollider>();
    }
    // Index 0 is the smouldering picture, 1 the blazing one and 2 the ruins; Intact has no index
    // here. The building keeps ownership, and the raw pointer serves for comparison with what the
    // renderer shows.
    const engine::Sprite* StateSprite(const game::BuildingCollider& b, int i) { return b.spriteStates[i].get(); }
    // The sprite of a state shows once its delay has passed.
    void SettleSprite(const game::BuildingCollider& b) { StepSeconds(b.timerBtwStates + 0.1f); }

    int placed_ = 0;
};

TEST_F(BuildingTest, ThreeHitsWalkATenPointHouseThroughItsStatesToRuins)
{
    AddListener({0.0f, -10.0f});
    game::BuildingCollider& b = Place(10);
    engine::GameObject& o = b.GetObject();
    ASSERT_EQ(b.CurrentState(), State::Intact);

    // The totals run 3, 6 and 10 of 10 points: one third, two thirds and the full count, each
    // landing on the next state.
    b.TreatDamage(3);
    SettleSprite(b);
    EXPECT_EQ(b.CurrentState(), State::Smouldering);
    EXPECT_TRUE(b.fireOn);
    EXPECT_EQ(SpriteOf(o), StateSprite(b, 0));
    EXPECT_TRUE(b.smokeParticle && b.burningParticle);
    EXPECT_TRUE(b.burningParticle->GetObject().IsChildOf(o)); // the burning stays on the house
    ASSERT_NE(o.GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(o.GetComponent<engine::AudioSource>()->loop);

    b.TreatDamage(3);
    SettleSprite(b);
    EXPECT_EQ(b.CurrentState(), State::Blazing);
    EXPECT_EQ(SpriteOf(o), StateSprite(b, 1));
    EXPECT_TRUE(b.fireParticle);
    EXPECT_FLOAT_EQ(b.burningParticle->emissionRateOverTime, 15.0f); // raised by the second state
    EXPECT_FLOAT_EQ(b.burningParticle->shapeRadius, 2.5f);

    // Forgets the sounds of the earlier hits, so that the count below covers the collapse alone.
    Audio().ClearCalls();
    b.TreatDamage(4);
    SettleSprite(b);
    EXPECT_EQ(b.CurrentState(), State::Ruined);
    EXPECT_EQ(SpriteOf(o), StateSprite(b, 2));
    EXPECT_FALSE(b.fireOn);
    EXPECT_FALSE(o.GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_EQ(o.GetComponent<engine::AudioSource>(), nullptr); // the fire loop is gone
    EXPECT_EQ(CallsOfClip("BuildingCollapse"), 1);
    EXPECT_TRUE(b.ashesParticle);
    auto* shadow = o.GetComponent<game::SpriteShadow>();
    EXPECT_FALSE(shadow->IsEnabled());
    EXPECT_EQ(shadow->ShadowRenderer()->color.a, 0.0f);

    // Ruins take no more damage.
    b.TreatDamage(50);
    // Another 50 would make 60 if ruins still counted hits.
    EXPECT_EQ(b.hitNbr, 10);
}

TEST_F(BuildingTest, ATwoPointHouseGoesStraightToBlazingAndBurnsWithoutSmoke)
{
    game::BuildingCollider& b = Place(2);
    b.TreatDamage(1);
    // No time passes between the hit and this check: the state changes with the hit itself, and
    // only the sprite waits. Smoke comes with the smouldering state, which this house skips.
    EXPECT_EQ(b.CurrentState(), State::Blazing);
    EXPECT_TRUE(b.fireOn);
    EXPECT_TRUE(b.burningParticle);
    EXPECT_FALSE(b.smokeParticle);
}

TEST_F(BuildingTest, FireTicksStepOverTwoThirdsAndCollapseSilently)
{
    game::BuildingCollider& b = Place(100);
    b.TreatDamage(50); // smouldering: third 33, two thirds 66
    SettleSprite(b);
    const engine::Sprite* firstState = SpriteOf(b.GetObject());
    ASSERT_EQ(firstState, StateSprite(b, 0));
    Audio().ClearCalls();

    for (int want : {70, 90})
    {
        // The fire adds 20 points to this house every ten seconds: 50, 70, 90, then 110. The
        // second picture needs a total of exactly 66, so it is stepped over and the first one
        // stays up until the ruins.
        StepSeconds(10.0f);
        EXPECT_EQ(b.hitNbr, want);
        EXPECT_EQ(SpriteOf(b.GetObject()), firstState) << want; // 70 and 90 never equal 66
    }
    StepSeconds(10.0f);
    SettleSprite(b);
    // The total is not cut off at maxHits: 110 of 100 stands.
    EXPECT_EQ(b.hitNbr, 110);
    EXPECT_EQ(b.CurrentState(), State::Ruined);
    EXPECT_EQ(SpriteOf(b.GetObject()), StateSprite(b, 2));
    EXPECT_EQ(CallsOfClip("BuildingCollapse"), 0);
    EXPECT_FALSE(b.fireOn);
}

TEST_F(BuildingTest, NothingButARealHitCounts)
{
    game::BuildingCollider& b = Place(10);
    for (int damage : {0, -5})
        b.TreatDamage(damage);
    // Gives anything a rejected hit might have started a second to appear.
    StepSeconds(1.0f);
    EXPECT_EQ(b.hitNbr, 0);
    EXPECT_FALSE(b.fireOn);
    EXPECT_EQ(CountNamed("Smoke(Clone)"), 0u);
    EXPECT_EQ(b.GetObject().GetComponent<engine::AudioSource>(), nullptr);
}

TEST_F(BuildingTest, EveryBlazingHitBringsItsOwnFlamesThatClearAway)
{
    game::BuildingCollider& b = Place(30);
    // 20 of 30 is two thirds, so the first hit already sets the house ablaze. The next one brings
    // the total to 21 and adds a second set of flames.
    b.TreatDamage(20);
    b.TreatDamage(1);
    EXPECT_EQ(CountNamed("Flames(Clone)"), 2u);
    // Flames burn out and go; a whole afternoon of hits leaves no pile of dead effects.
    StepSeconds(5.0f);
    EXPECT_EQ(CountNamed("Flames(Clone)"), 0u);
}

TEST_F(BuildingTest, TheFireLoopIsPlacedByTheListenerWithinTheMixersRange)
{
    struct Case
    {
        engine::Vec2 listener;
        float pan;
        float volume;
    };
    // Volume is 100 less the distance over 1.3, so 10 units give about 92.3 and 130 units give 0.
    // Pan is positive when the house lies to the right of the listener: 10 units give 0.5, and
    // farther off it stops at 1 or -1.
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.0f, 100.0f},
        {{-10.0f, 0.0f}, 0.5f, 100.0f - 10.0f / 1.3f},
        {{-40.0f, 0.0f}, 1.0f, 100.0f - 40.0f / 1.3f},
        {{60.0f, 0.0f}, -1.0f, 100.0f - 60.0f / 1.3f},
        {{0.0f, 200.0f}, 0.0f, 0.0f}, // beyond 130 units the fire is silent, never negative
    };
    engine::GameObject& listener = AddListener({0.0f, 0.0f});
    game::BuildingCollider& b = Place(10);
    for (const Case& c : cases)
    {
        // No frame is stepped after the move, because both values are worked out from the
        // positions at the moment of the call.
        listener.GetTransform().SetPosition(c.listener);
        EXPECT_NEAR(b.GetPanForSound(b.GetObject()), c.pan, 1e-4f);
        EXPECT_NEAR(b.GetVolumeForSound(b.GetObject()), c.volume, 1e-3f);
    }
}

TEST_F(BuildingTest, TwoPlayerShipsAndNoRoomLeaveTheFireUnheard)
{
    AddListener({0.0f, 0.0f});
    AddListener({5.0f, 0.0f});
    game::BuildingCollider& b = Place(10);
    // The first listener stands on the house, where a lone ship would hear volume 100. The 0
    // therefore comes from there being two of them, not from distance.
    EXPECT_EQ(game::ShoreSound::GetVolumeForSound(b.GetObject()), 0.0f);
    EXPECT_EQ(game::ShoreSound::GetPanForSound(b.GetObject()), 0.0f);
}

TEST_F(BuildingTest, TheRelayedStateSpriteIsReappliedWithoutEffects)
{
    game::BuildingCollider& b = Place(9);
    b.TreatSetSprite(); // intact: nothing
    b.hitNbr = 7;       // as another client reports it
    // 7 of 9 is past two thirds, so the blazing picture is chosen. Since hitNbr was written
    // directly, no hit was treated and no fire has started.
    b.TreatSetSprite();
    SettleSprite(b);
    EXPECT_EQ(SpriteOf(b.GetObject()), StateSprite(b, 1));
    EXPECT_FALSE(b.fireOn);
    // Fire is a separate call that works from the same total, so a relayed sprite alone never
    // lights the house.
    b.TreatDisplayStatus();
    EXPECT_TRUE(b.fireOn);
}

} // namespace
} // namespace shore_testing
