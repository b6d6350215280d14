// Every UI and map file the game ships is read, checked and built here, so a typo in one fails
// the build's tests rather than a player's screen.
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/MapLoader.h"
#include "engine/services/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoader.h"
#include "scenes/GameScenes.h"
#include "scenes/SoloSceneKit.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Finds the packaged JSON files on disk instead of listing them, so a new file is covered as soon
// as it is added. Each one passes through the loader's check and is then really built in a
// headless scene.
class ResourceFiles : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // The templates maps may place are registered with the scenes that use them.
        game::RegisterGameScenes(Game());
        // Without these templates, a map that places one would fail its check for lack of a
        // registration.
        game::RegisterSoloTemplates(Game());
    }

    // Packaged paths ("ui/pause.json") of the JSON files in one folder, sorted.
    std::vector<std::string> Files(const std::string& folder)
    {
        std::vector<std::string> out;
        const fs::path root = Game().GetResources().PackagedFolder();
        std::error_code error;
        // The error-code forms keep a missing or unreadable folder from throwing: the walk just
        // ends, and the list holds what was found so far.
        for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && it->path().extension() == ".json")
                out.push_back(fs::relative(it->path(), root).generic_string());
        // Directory order is unspecified, so sorting keeps the order of failures the same from run
        // to run.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ResourceFiles, EveryUiFileLoads)
{
    const auto files = Files("ui");
    // An empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        // The theme holds no widget tree to build, so it only has to be readable and parse as
        // JSON.
        if (file == engine::UiLoader::DEFAULT_THEME)
        {
            auto theme = Game().GetResources().ReadText(file);
            std::string error;
            EXPECT_TRUE(theme && engine::Json::Parse(*theme, &error)) << file << ": " << error;
            continue;
        }
        engine::UiLoader loader(Game());
        // Each problem is added as a non-fatal failure, so one run reports the mistakes of all the
        // files.
        for (const std::string& error : loader.Check(file))
            ADD_FAILURE() << error;
        // The loader builds the widgets under a parent, so each file gets a canvas of its own.
        engine::GameObject& canvas = GetScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        std::string error;
        EXPECT_TRUE(loader.Load(GetScene(), file, &canvas, &error)) << error;
        // The canvas goes and the scene takes a step before the next file, so that files don't
        // build on each other's leftovers.
        GetScene().Destroy(canvas);
        Step();
    }
}

TEST_F(ResourceFiles, EveryMapLoads)
{
    for (const std::string& file : Files("maps"))
    {
        engine::MapLoader loader(Game());
        for (const std::string& error : loader.Check(file))
            ADD_FAILURE() << error;
        std::string error;
        auto map = loader.Load(GetScene(), file, &error);
        EXPECT_TRUE(map) << error;
        // A failed load has nothing placed to clear away, and the loop goes on to the next map.
        if (map)
            for (engine::GameObject* o : map->placed)
                GetScene().Destroy(*o);
        Step();
    }
}

// The checks themselves catch what they are for, on files written the way a careless hand would.
TEST_F(ResourceFiles, TheChecksCatchTheUsualMistakes)
{
    engine::UiLoader ui(Game());
    // Each sample pairs a text holding a single mistake with a fragment of the message it must
    // produce.
    const std::pair<const char*, const char*> uiCases[] = {
        {R"({"root": {"type": "label", "name": "A"}})", "unknown widget type"},
        {R"({"root": {"type": "rect", "name": "A", "children": [{"type": "rect", "name": "B"},
            {"type": "rect", "name": "B"}]}})",
         "already has a child named \"B\""},
        {R"({"root": {"type": "text", "name": "A", "text": "Menu.NoSuchText"}})", "no English text"},
    };
    for (const auto& [text, expected] : uiCases)
    {
        const auto errors = ui.CheckText("ui/sample.json", text);
        // Exactly one error shows that the check finds the mistake and raises no false alarm
        // beside it. It also guards the read of errors[0].
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
    }
    const auto mapErrors = engine::MapLoader(Game()).CheckText(
        "maps/sample.json", R"({"objects": [{"template": "Nope/Ship", "at": [0, 0]}]})");
    ASSERT_EQ(mapErrors.size(), 1u);
    EXPECT_NE(mapErrors[0].find("no template registered at \"Nope/Ship\""), std::string::npos) << mapErrors[0];
    // The two coasts lie apart and are otherwise alike, so only the shared name can be at fault.
    const auto twice = engine::MapLoader(Game()).CheckText(
        "maps/sample.json", R"({"coasts": [{"name": "Isle", "at": [0, 0], "blob": {"radii": [2, 2], "points": 12}},
                                          {"name": "Isle", "at": [9, 9], "blob": {"radii": [2, 2], "points": 12}}]})");
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_NE(twice[0].find("two things are named \"Isle\""), std::string::npos) << twice[0];
}

} // namespace
