/*
 * Checks how a container's child points are divided into a left and a right list by the sign of
 * their local x, and how many of them FirstPoints hands out. Each test builds its points with
 * Build and compares object names, which also fixes the order within a list.
 */
#include "core/BulletSpawnsPointManager.h"

#include "engine/core/Log.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace
{

class BulletSpawnsPointManagerTest : public testing_support::HeadlessFixture
{
protected:
    // Child i is named after its index, so the expected lists can be read directly from the
    // position in xs. The component is added last, when all children are in place.
    game::BulletSpawnsPointManager& Build(const std::vector<float>& xs)
    {
        engine::GameObject& container = GetScene().CreateObject("Points");
        for (std::size_t i = 0; i < xs.size(); ++i)
            GetScene()
                .CreateObject("P" + std::to_string(i), &container)
                .GetTransform()
                .SetLocalPosition({xs[i], static_cast<float>(i)});
        return container.AddComponent<game::BulletSpawnsPointManager>();
    }
    static std::vector<std::string> Names(const std::vector<engine::Transform*>& list)
    {
        std::vector<std::string> out;
        for (engine::Transform* t : list)
            out.push_back(t->Object().Name());
        return out;
    }
};

TEST_F(BulletSpawnsPointManagerTest, PointsSplitBySideInChildOrder)
{
    struct Case
    {
        std::vector<float> xs;
        std::vector<std::string> left, right;
        bool valid;
    };
    const Case cases[] = {
        {{-1, 1, -1, 1, -1, 1}, {"P0", "P2", "P4"}, {"P1", "P3", "P5"}, true},
        {{1, 1, -1, -1}, {"P2", "P3"}, {"P0", "P1"}, true},
        {{-1, 0, 1}, {"P0"}, {"P2"}, false},            // a point on the centre line
        {{-1, -1, -1, 1}, {"P0", "P1"}, {"P3"}, false}, // uneven: the room of a list is 2
        {{}, {}, {}, true},
    };
    // In the uneven row four points give each list room for two, so P2, the third point on the
    // left, is dropped and the layout is invalid.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xs.size());
        game::BulletSpawnsPointManager& points = Build(c.xs);
        EXPECT_EQ(Names(points.LeftSpawnsPointList()), c.left);
        EXPECT_EQ(Names(points.RightSpawnsPointList()), c.right);
        EXPECT_EQ(points.IsValid(), c.valid);
        // The step lets the destruction take effect before the next case builds its own container.
        GetScene().Destroy(points.GetObject());
        Step();
    }
}

TEST_F(BulletSpawnsPointManagerTest, MoreCannonsThanPointsGiveThePointsThereAre)
{
    game::BulletSpawnsPointManager& points = Build({-1, 1, -1, 1});
    // The first argument is the side, -1 for left and 1 for right. Asking for five of two points
    // returns both with one warning; a negative count returns none.
    EXPECT_EQ(Names(points.FirstPoints(-1, 1)), (std::vector<std::string>{"P0"}));
    // An upgraded ship may carry more cannons than its hull has points.
    EXPECT_EQ(Names(points.FirstPoints(1, 5)), (std::vector<std::string>{"P1", "P3"}));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "ship", "cannon points"), 1u);
    EXPECT_TRUE(points.FirstPoints(1, -3).empty());
}

} // namespace
