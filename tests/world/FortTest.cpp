/*
 * Takes a fort's wall segments and its shared health bar through damage, ruin, repair and
 * rebuilding. Build() puts a small fort together in the scene and keeps a handle to each segment,
 * so a test can reach one by number. Tests call TreatDamage or DeactivateCannons directly, with no
 * balls in flight, then read the hit count, the bar's slider and the cannons' active flags. Ruin
 * and repair run on game time, so their effects show after Step or StepSeconds, and Build() has to
 * come before the accessors are used.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "tests/world/ShoreTestKit.h"
#include "world/AllyFire.h"
#include "world/FortHealthController.h"
#include "world/FortressCollider.h"
#include "world/FortressFire.h"
#include "world/ShoreArt.h"
#include "world/SpriteShadow.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{

// A fort built by hand: a bar over segments of 60 points, each with one cannon of either kind.
class FortTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        AddSoundHub();
    }

    // The prefix goes in front of each segment's name, which is how a test makes a segment allied.
    // The batch stays open until the bar, segments and cannons are linked, because their fields
    // are filled after AddComponent.
    void Build(int segments, const std::string& prefix = "")
    {
        GetScene().BeginBatch();
        engine::GameObject& fort = GetScene().CreateObject("Fort");
        engine::GameObject& barObject = GetScene().CreateObject("Bar", &fort);
        auto& slider = barObject.AddComponent<engine::Slider>();
        auto& bar = fort.AddComponent<game::FortHealthController>();
        bar.healthSlider = &slider;
        for (int i = 0; i < segments; ++i)
        {
            engine::GameObject& o = GetScene().CreateObject(prefix + "Segment" + std::to_string(i), &fort);
            o.GetTransform().SetLocalPosition({10.0f * i, 0.0f});
            o.AddComponent<engine::SpriteRenderer>().SetSprite(game::ShoreArtPath(game::BuildingArt::Wall, 0));
            o.AddComponent<engine::BoxCollider2D>(engine::Vec2{4.0f, 2.0f});
            o.AddComponent<game::SpriteShadow>();
            GetScene().CreateObject(game::FortressCollider::CANVAS_NAME, &o);
            auto& s = o.AddComponent<game::FortressCollider>();
            s.maxHits = 60;
            s.spriteStates = {nullptr, nullptr, nullptr};
            s.fortHealth = &bar;
            s.buildingCollapse = {engine::AudioClip::Tone("BuildingCollapseTest", 200.0f, 0.2f)};
            engine::GameObject& gun = GetScene().CreateObject("Gun", &o);
            s.cannons.emplace_back(&gun.AddComponent<game::FortressFire>());
            engine::GameObject& ally = GetScene().CreateObject("AllyGun", &o);
            s.allyCannons.emplace_back(&ally.AddComponent<game::AllyFire>());
            // The link runs both ways: the bar sums the segments in this list, and a segment
            // reaches the bar through fortHealth when it is hit.
            bar.fortresses.emplace_back(&s);
            segments_.emplace_back(&s);
        }
        GetScene().EndBatch();
        Step();
    }
    // The index runs from 0 in build order and is not checked. The list only grows, so a second
    // Build() in one test would add its segments after the first ones.
    game::FortressCollider& Segment(int i) { return *segments_[static_cast<std::size_t>(i)].Get(); }
    game::FortHealthController& Bar() { return *GetScene().Find("Fort")->GetComponent<game::FortHealthController>(); }
    float BarValue() { return Bar().healthSlider->Value(); }
    bool FortGunOn(int i) { return Segment(i).cannons[0]->GetObject().ActiveSelf(); }
    bool AllyGunOn(int i) { return Segment(i).allyCannons[0]->GetObject().ActiveSelf(); }

    std::vector<engine::Handle<game::FortressCollider>> segments_;
};

TEST_F(FortTest, TheBarSumsItsSegmentsAndFollowsTheirHits)
{
    Build(2);
    EXPECT_EQ(Bar().maxHealth, 120);
    EXPECT_FLOAT_EQ(BarValue(), 120.0f);
    Segment(0).TreatDamage(20);
    EXPECT_FLOAT_EQ(BarValue(), 100.0f);
    Segment(1).TreatDamage(0); // ignored, the bar still recomputed
    EXPECT_FLOAT_EQ(BarValue(), 100.0f);
}

TEST_F(FortTest, ARuinedSegmentIsSilencedThenRepairsTwoPointsAStepAndStandsAgain)
{
    Build(2);
    game::FortressCollider& s = Segment(0);
    // The overshoot counts on the bar: (60 - 70) + 60 gives 50, ten less than the standing segment
    // alone holds.
    s.TreatDamage(70); // overshoots its 60
    EXPECT_FLOAT_EQ(BarValue(), 50.0f);
    EXPECT_TRUE(s.IsRuined());
    EXPECT_FALSE(s.GetComponent<engine::Collider>()->IsEnabled());
    Step(); // the ruins show after timerBtwStates (0 here): the cannons go quiet
    EXPECT_FALSE(FortGunOn(0));
    EXPECT_TRUE(FortGunOn(1));

    s.TreatDamage(30); // ruins take nothing
    EXPECT_EQ(s.hitNbr, 70);

    StepSeconds(30.0f);
    ASSERT_TRUE(s.dead);
    EXPECT_EQ(s.hitNbr, 60);            // capped when the repair starts...
    EXPECT_FLOAT_EQ(BarValue(), 50.0f); // ...without redrawing the bar
    StepSeconds(0.25f);
    // The repair adds 2 to the value shown, 50 to 52 to 54. A fresh sum would give at least 60,
    // since the capped segment no longer counts below zero.
    EXPECT_FLOAT_EQ(BarValue(), 52.0f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(BarValue(), 54.0f);

    // Sixty points at 2 per quarter second take 7.5 seconds. Half a second has passed, so 8 more
    // finish it. Steps alone would end at 110; the 120 shows that the bar is brought to the full
    // sum once the segment stands.
    StepSeconds(8.0f);
    EXPECT_FALSE(s.dead);
    EXPECT_EQ(s.hitNbr, 0);
    EXPECT_FLOAT_EQ(BarValue(), 120.0f);
    EXPECT_TRUE(s.GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_TRUE(FortGunOn(0));
    // A rebuilt segment casts its shadow again.
    EXPECT_TRUE(s.GetComponent<game::SpriteShadow>()->IsEnabled());
    EXPECT_GT(s.GetComponent<game::SpriteShadow>()->ShadowRenderer()->color.a, 0.0f);
}

TEST_F(FortTest, OnlyTheTwoKnownWordsSwitchCannonsAndAlliedSegmentsSwitchTheirOwn)
{
    Build(1, game::FortressCollider::ALLIED_MARK);
    game::FortressCollider& s = Segment(0);
    for (const char* other : {"inactive", "", "Off"})
    {
        s.DeactivateCannons(other);
        EXPECT_TRUE(AllyGunOn(0)) << other;
    }
    s.DeactivateCannons(game::FortressCollider::INACTIVE);
    EXPECT_FALSE(AllyGunOn(0));
    EXPECT_TRUE(FortGunOn(0)); // an allied segment leaves fort cannons alone
    s.DeactivateCannons(game::FortressCollider::ACTIVE);
    EXPECT_TRUE(AllyGunOn(0));
}

TEST_F(FortTest, ASegmentWithoutABarStillTakesHits)
{
    Build(1);
    Segment(0).fortHealth = nullptr;
    Segment(0).TreatDamage(25);
    EXPECT_EQ(Segment(0).hitNbr, 25);
}

TEST_F(FortTest, TwoBlastsInOneFrameOnRuinsMakeOneCollapse)
{
    Build(1);
    Audio().ClearCalls();
    game::FortressCollider& s = Segment(0);
    s.TreatDamage(60);
    s.TreatDamage(60);
    // One second past the 30-second wait, so a second collapse would have been heard by now. The
    // repair is under way, yet hitNbr still reads 60: its steps move the bar and leave the hit
    // count alone.
    StepSeconds(31.0f);
    EXPECT_EQ(CallsOfClip("BuildingCollapse"), 1);
    EXPECT_TRUE(s.dead);
    EXPECT_EQ(s.hitNbr, 60);
}

} // namespace
} // namespace shore_testing
