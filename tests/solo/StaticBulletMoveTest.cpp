// Mines and oil slicks laid on the sea: arming, contact, the blast at the end of a mine's life,
// the slick's fire and burns, and a scene left with them still lying there.
#include "solo/StaticBulletMove.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "tests/solo/WeaponsFixture.h"

#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;

class MinesAndOil : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons();
    }

    // As the ship's spawner lays one: instantiated, then its kind and life set in the same frame.
    engine::Handle<game::StaticBulletMove> Lay(const char* templatePath, Vec2 at, bool mine, float life)
    {
        engine::GameObject* laid = GetScene().Instantiate(templatePath, at);
        auto* move = laid->GetComponent<game::StaticBulletMove>();
        move->isMines = mine;
        move->isOil = !mine;
        move->bulletLife = life;
        return move;
    }
};

TEST_F(MinesAndOil, MineBlastsEveryHullStrictlyWithinFiveAtTheEndOfItsLife)
{
    const Vec2 mine{40.0f, -40.0f};
    struct Case
    {
        float dx;
        bool sunk;
    };
    const Case cases[] = {{0.0f, true}, {4.9f, true}, {5.0f, false}, {-6.0f, false}};
    std::vector<game::HealthController*> hulls;
    for (const Case& c : cases)
        hulls.push_back(&AddHulk({.at = {mine.x + c.dx, mine.y - 20.0f}, .size = {0.2f, 0.2f}}));
    // Hulls placed first, then moved beside the mine so none overlaps it while it is laid.
    for (std::size_t i = 0; i < hulls.size(); ++i)
        hulls[i]->GetTransform().SetPosition({mine.x + cases[i].dx, mine.y});
    Lay(MINE_TEMPLATE, mine, true, 10.0f);

    StepSeconds(9.9f);
    for (auto* hull : hulls)
        EXPECT_EQ(hull->Health, 100);
    EXPECT_EQ(SoundCount(MINE_BLAST_CLIP), 0);
    StepSeconds(0.2f);
    for (std::size_t i = 0; i < hulls.size(); ++i)
    {
        SCOPED_TRACE(cases[i].dx);
        EXPECT_EQ(hulls[i]->IsDead(), cases[i].sunk);
        EXPECT_EQ(hulls[i]->Health, cases[i].sunk ? 0 : 100);
    }
    EXPECT_EQ(SoundCount(MINE_BLAST_CLIP), 1);
    EXPECT_EQ(Count(MINE_TEMPLATE), 0);
}

TEST_F(MinesAndOil, MineLetsAHullPassBeforeItIsArmedAndSinksOneAfter)
{
    // The ship sails north from the origin at about 5 units a second.
    Lay(MINE_TEMPLATE, {0.0f, 8.0f}, true, 10.0f);  // reached in under 4 s: still inert
    Lay(MINE_TEMPLATE, {0.0f, 40.0f}, true, 10.0f); // reached after it armed
    StepSeconds(4.5f);
    EXPECT_EQ(Health().Health, Health().MaxHealth);
    EXPECT_EQ(SoundCount(MINE_BLAST_CLIP), 0);
    ASSERT_TRUE(StepUntil([&] { return Health().IsDead(); }, 300));
    EXPECT_EQ(Health().Armor, 0);
    EXPECT_LE(Health().Health, 0);
    // The contact and the blast it sets off each sound once.
    Step();
    EXPECT_EQ(SoundCount(MINE_BLAST_CLIP), 2);
    EXPECT_EQ(Count(MINE_TEMPLATE), 1);
}

TEST_F(MinesAndOil, SlickIgnitesAtAThirdBurnsEachSecondAndIsGoneAtItsEnd)
{
    const Vec2 at{40.0f, -40.0f};
    game::HealthController& near = AddHulk({.at = {at.x + 3.0f, at.y}, .health = 1000, .armor = 0});
    game::HealthController& edge = AddHulk({.at = {at.x, at.y + 5.0f}, .health = 1000, .armor = 0});
    engine::Handle<game::StaticBulletMove> slick = Lay(OIL_TEMPLATE, at, false, 20.0f);
    engine::Handle<engine::GameObject> fires = slick->GetObject().FindChild("Fires");

    StepSeconds(6.6f);
    EXPECT_FALSE(slick->oilOnFire);
    EXPECT_FALSE(fires->ActiveSelf());
    EXPECT_EQ(SoundCount(OIL_FIRE_CLIP), 0);
    StepSeconds(0.1f);
    EXPECT_TRUE(slick->oilOnFire);
    EXPECT_TRUE(fires->ActiveSelf());
    EXPECT_EQ(SoundCount(OIL_FIRE_CLIP), 1);
    ASSERT_NE(slick->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(slick->GetComponent<engine::AudioSource>()->loop);
    EXPECT_EQ(near.Health, 1000);

    StepSeconds(6.6f); // 13.3 s
    EXPECT_EQ(fires->ChildCount(), 1u);
    StepSeconds(0.1f); // 13.4 s: the flames are left to die out on their own
    EXPECT_EQ(fires->ChildCount(), 0u);
    EXPECT_EQ(slick->GetComponent<engine::AudioSource>(), nullptr);
    const int burntSoFar = 1000 - near.Health;
    EXPECT_EQ(burntSoFar, 6 * Config().DefaultShipDamage / 2);

    StepSeconds(6.7f); // past 20 s
    EXPECT_FALSE(slick);
    // One burn a second from 7.67 s to 19.67 s.
    EXPECT_EQ(1000 - near.Health, 13 * (Config().DefaultShipDamage / 2));
    EXPECT_EQ(edge.Health, 1000); // exactly 5 away is out of the fire
}

TEST_F(MinesAndOil, LeavingTheSceneSetsNothingOff)
{
    Game().Scenes().Register("Elsewhere", 7, [](engine::Scene&) {});
    AddHulk({.at = {40.0f, -40.0f}});
    Lay(MINE_TEMPLATE, {40.0f, -40.0f}, true, 10.0f);
    Lay(OIL_TEMPLATE, {40.0f, -40.0f}, false, 20.0f);
    StepSeconds(7.0f); // the mine armed, the slick burning
    Audio().ClearCalls();
    ASSERT_TRUE(Game().Scenes().LoadScene("Elsewhere"));
    Step(2);
    EXPECT_EQ(SoundCount(MINE_BLAST_CLIP), 0);
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
}

} // namespace
} // namespace solo_testing
