// The three solo scenes come from their map files: what the files place is in the scene, and a
// damaged file stops the scene from building instead of leaving half a sea or crashing.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

struct MapCase
{
    const char* scene;
    const char* file;
    std::vector<const char*> placed; // names the file gives
};

class SoloSceneFiles : public solo_testing::SoloRunFixture, public ::testing::WithParamInterface<MapCase>
{
};

TEST_P(SoloSceneFiles, TheSceneHoldsWhatItsMapFilePlaces)
{
    const MapCase& c = GetParam();
    Load(c.scene);
    for (const char* name : c.placed)
        EXPECT_NE(GetScene().Find(name), nullptr) << name;
    EXPECT_FALSE(GetScene().FindAllWithTag("Rock").empty() && GetScene().FindAllWithTag("Land").empty());
}

TEST_P(SoloSceneFiles, ADamagedMapStopsTheSceneWithItsFileAndPlace)
{
    const MapCase& c = GetParam();
    const std::string damaged[] = {
        R"({"coasts": [{"name": "A", "at": [0, 0], "outline": [[0, 0], [1)",                  // truncated
        R"({"coasts": [{"name": "A", "at": "north", "outline": [[0, 0], [1, 0], [0, 1]]}]})", // wrong type
        R"({"coasts": [], "bridges": []})",                                                   // unknown key
        R"({"objects": [{"template": "Solo/NoSuchThing", "at": [0, 0]}]})",                   // missing template
    };
    ExpectErrors("map");
    ExpectErrors("scenes");
    for (const std::string& text : damaged)
    {
        Game().GetResources().RegisterText(c.file, text);
        Logs().Clear();
        Load(c.scene);
        EXPECT_EQ(GetScene().Name(), c.scene);
        EXPECT_EQ(GetScene().FindWithTag("Player"), nullptr) << text;
        EXPECT_EQ(GetScene().FindWithTag("Canvas"), nullptr) << text;
        EXPECT_GE(Logs().Count(engine::LogLevel::Error, "map", std::string(c.file) + ": "), 1u) << text;
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "scenes", "is not built"), 1u) << text;
        Step(5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SoloSceneFiles,
    ::testing::Values(MapCase{"GoldenRun",
                              "maps/GoldenRun.json",
                              {"Mainland", "LairIsle", "PortIsle", "Skerry", "WindZone", "GoldBoost", "SpeedBoost",
                               "TreasureChest", "LairHut", "MerchantStall"}},
                      MapCase{"LegendaryChallenge", "maps/LegendaryChallenge.json", {"Island0", "Island5", "Rock"}},
                      MapCase{"FreeMode", "maps/FreeMode.json", {"Mainland", "Islet", "Rock"}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.scene); });

} // namespace
