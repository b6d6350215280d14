// The three solo scenes come from their map and UI files: what the files place is in the scene, and
// a damaged file stops the scene from building instead of leaving half a sea or crashing.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/Text.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One scene to check, with the resource path of its map. The damage tests register broken text
// under that same path, so it must be exactly the one the scene reads.
struct MapCase
{
    const char* scene;
    const char* file;
    std::vector<const char*> placed; // names the file gives
};

// gtest creates a new fixture object for each test and each case, so scene state does not pass
// from one case to the next.
class SoloSceneFiles : public solo_testing::SoloRunFixture, public ::testing::WithParamInterface<MapCase>
{
};

TEST_P(SoloSceneFiles, TheSceneHoldsWhatItsMapFilePlaces)
{
    const MapCase& c = GetParam();
    Load(c.scene);
    for (const char* name : c.placed)
        EXPECT_NE(GetScene().Find(name), nullptr) << name;
    // This fails only if both tags are missing: a sea with coasts and no rocks passes, and so does
    // the reverse.
    EXPECT_FALSE(GetScene().FindAllWithTag("Rock").empty() && GetScene().FindAllWithTag("Land").empty());
    // The HUD and its screens are the UI files' widgets, their captions kept in the player's language.
    const std::pair<const char*, const char*> captions[] = {{"PauseButton/Text", "Game.Pause"},
                                                            {"LeftFire/Text", "Game.FireLeft"},
                                                            {"MainPausePanel/ResumeButton/Text", "Pause.Resume"},
                                                            {"GameOverPanel/RetryButton/Text", "GameOver.Retry"}};
    // Many objects are called "Text", so the caption is picked by its localisation key. The path
    // serves just to make a failure message readable.
    for (const auto& [path, key] : captions)
    {
        // The flag includes inactive objects, which is needed because the pause and game over
        // panels start hidden.
        auto found = GetScene().FindAllNamed("Text", true);
        engine::LocalisedText* caption = nullptr;
        for (engine::GameObject* o : found)
            if (auto* l = o->GetComponent<engine::LocalisedText>(); l && l->Key() == key)
                caption = l;
        ASSERT_NE(caption, nullptr) << path;
        // The expected words come from the localisation service and not from literals, so the
        // check holds whichever language is set.
        EXPECT_EQ(caption->GetComponent<engine::Text>()->text, Game().Service<engine::Localisation>().Text(key));
    }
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
    // Both channels are declared before the first load because every damaged text logs on each:
    // "map" gives the file and the place, "scenes" says the scene was not built.
    ExpectErrors("map");
    ExpectErrors("scenes");
    for (const std::string& text : damaged)
    {
        // The registered text stands in for the file at the next load. It need not be restored
        // between rounds, as each round overwrites it with the next damage.
        Game().GetResources().RegisterText(c.file, text);
        // Without clearing, the second round would also count the first one's "is not built" line,
        // and the check for exactly one would fail.
        Logs().Clear();
        Load(c.scene);
        // The scene does become current under its own name; what must be absent is its content, so
        // neither the ship nor the canvas may exist.
        EXPECT_EQ(GetScene().Name(), c.scene);
        EXPECT_EQ(GetScene().FindWithTag("Player"), nullptr) << text;
        EXPECT_EQ(GetScene().FindWithTag("Canvas"), nullptr) << text;
        EXPECT_GE(Logs().Count(engine::LogLevel::Error, "map", std::string(c.file) + ": "), 1u) << text;
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "scenes", "is not built"), 1u) << text;
        // A few frames are run on the unbuilt scene to show that nothing left in it fails later.
        Step(5);
    }
}

TEST_P(SoloSceneFiles, ADamagedScreenStopsTheSceneWithItsFileAndPlace)
{
    const MapCase& c = GetParam();
    struct Damage
    {
        const char* file;
        const char* text;
        // Text that must appear in the "ui" log: a JSON path to the bad value, such as
        // "/widgets/0/type" for the type of the first widget, or "parse error" when the text
        // cannot be read at all.
        const char* place;
    };
    const Damage damaged[] = {
        {"ui/solo_hud.json", R"({"widgets": [{"type": "button", "name": "PauseButton", "size": [70)", "parse error"},
        {"ui/solo_pause.json", R"({"root": {"type": "panel", "name": "PausePanel", "size": "wide"}})", "/root/size"},
        {"ui/solo_game_over.json", R"({"root": {"type": "panel", "name": "GameOverPanel", "colour": [0, 0, 0]}})",
         "/root/colour: unknown key"},
        {"ui/solo_hud.json", R"({"widgets": [{"type": "gauge", "name": "HealthText"}]})", "/widgets/0/type"},
    };
    ExpectErrors("ui");
    ExpectErrors("scenes");
    for (const Damage& d : damaged)
    {
        // The good text is read before it is replaced, so it can be put back at the end of the
        // round.
        const auto original = Game().GetResources().ReadText(d.file);
        Game().GetResources().RegisterText(d.file, d.text);
        Logs().Clear();
        Load(c.scene);
        EXPECT_EQ(GetScene().FindWithTag("Player"), nullptr) << d.file;
        EXPECT_EQ(GetScene().FindWithTag("Canvas"), nullptr) << d.file;
        EXPECT_GE(Logs().Count(engine::LogLevel::Error, "ui", std::string(d.file) + ": "), 1u) << d.text;
        EXPECT_GE(Logs().Count(engine::LogLevel::Error, "ui", d.place), 1u) << d.text;
        EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "scenes", "is not built"), 1u) << d.text;
        // Restoring matters because the rounds damage different files. A HUD left broken would
        // stop the scene in the pause screen's round too, and the single expected error could no
        // longer be tied to one file.
        Game().GetResources().RegisterText(d.file, original.value_or(""));
    }
}

// The scene name becomes the test's suffix, as in TheSceneHoldsWhatItsMapFilePlaces/GoldenRun.
// gtest wants these suffixes unique and made of letters, digits or underscores.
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
