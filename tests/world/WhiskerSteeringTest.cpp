// The whisker decisions of bots and of the megalodon's shadow, then real rays on real colliders.
#include "world/RaycastHandler.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{
using game::WhiskerConstants;
using game::WhiskerDecision;
using game::WhiskerHits;

// The shadow's whiskers turn twice as hard as a bot's: at distance 12, a gain of 72 gives 6
// degrees where the bot's 36 gives 3.
WhiskerConstants Megalodon()
{
    WhiskerConstants c;
    c.length = 30.0f;
    c.frontLeft = {-0.5f, 1.0f};
    c.frontRight = {0.5f, 1.0f};
    c.rearTurn = 8.0f;
    c.forwardStop = 4.0f;
    c.turnGain = 72.0f;
    return c;
}

TEST(WhiskerDecision, TurnsByGainOverDistanceTowardTheFreeSide)
{
    constexpr float K = 90.0f; // bow to +y
    struct Case
    {
        const char* what;
        WhiskerHits hits;
        WhiskerConstants constants;
        std::optional<float> heading;
    };
    const WhiskerConstants bot;
    // Hits are listed ahead, front-left, front-right, rear-left, rear-right, and a larger heading
    // is a turn to the left. For the side whiskers the turn is gain over distance, with distances
    // under 1 raised to 1, so 0.5 gives 36 and not 72. In "rear beats front", the front-left hit
    // at 2 would turn right by 18, but the rear-right one at 6 wins and turns left by 6.
    const Case cases[] = {
        {"rock 10 ahead turns right by 36", {10.0f, {}, {}, {}, {}}, bot, K - 36.0f},
        {"rock 13 ahead is beyond the stop distance", {13.0f, {}, {}, {}, {}}, bot, std::nullopt},
        {"front-right hit at 0.5 counts as 1", {{}, {}, 0.5f, {}, {}}, bot, K + 36.0f},
        {"front-right hit at 12", {{}, {}, 12.0f, {}, {}}, bot, K + 3.0f},
        {"front-left hit turns right", {{}, 6.0f, {}, {}, {}}, bot, K - 6.0f},
        {"megalodon front-right at 0.5", {{}, {}, 0.5f, {}, {}}, Megalodon(), K + 72.0f},
        {"megalodon front-right at 12", {{}, {}, 12.0f, {}, {}}, Megalodon(), K + 6.0f},
        {"both rear, nearer left at 4: right by 9", {{}, {}, {}, 4.0f, 6.0f}, bot, K - 9.0f},
        {"both rear, nearer right at 4: left by 9", {{}, {}, {}, 6.0f, 4.0f}, bot, K + 9.0f},
        {"rear beats front", {{}, 2.0f, {}, {}, 6.0f}, bot, K + 6.0f},
        {"rear hits beyond R fall to the front rule", {{}, {}, 3.0f, 13.0f, 14.0f}, bot, K + 12.0f},
        {"rear hits beyond R and nothing ahead: clear", {{}, {}, {}, 13.0f, 14.0f}, bot, std::nullopt},
        {"all clear", {}, bot, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::optional<float> got = WhiskerDecision(c.hits, K, c.constants);
        // Asserted, not just expected: past this line a result guarantees an expected heading, so
        // reading it below is valid.
        ASSERT_EQ(got.has_value(), c.heading.has_value());
        if (got)
        {
            EXPECT_NEAR(*got, *c.heading, 1e-4f);
        }
    }
}

} // namespace
