#include "engine/core/TextHelpers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace engine::text;

TEST(TextHelpers, LowerTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(Lower("GoldenRun/Ball_01"), "goldenrun/ball_01");
    EXPECT_EQ(Lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89") << "UTF-8 bytes stay whole";
    EXPECT_EQ(Lower(""), "");
}

TEST(TextHelpers, SplitKeepsEmptyPieces)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a/b/c", {"a", "b", "c"}}, {"a//b", {"a", "", "b"}}, {"/a/", {"", "a", ""}}, {"", {""}}, {"abc", {"abc"}}};
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(Split(text, '/'), expected) << text;
        EXPECT_EQ(SplitViews(text, '/').size(), expected.size()) << text;
    }
}

TEST(TextHelpers, ReplaceAllNeverLoopsOnItsOwnOutput)
{
    EXPECT_EQ(ReplaceAll("#gold# and #gold#", "#gold#", "120"), "120 and 120");
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa") << "a replacement is not searched again";
    EXPECT_EQ(ReplaceAll("EnemyShip", "Ship", ""), "Enemy");
    EXPECT_EQ(ReplaceAll("text", "", "x"), "text") << "an empty pattern changes nothing";
}

} // namespace
