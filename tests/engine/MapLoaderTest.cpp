/*
 * Loads maps from JSON text held in memory and checks both the objects placed and the errors
 * reported. The registered templates copy the parameters they read into the fixture's record, so a
 * test can compare what reached a template with what the JSON said. A test puts its text under a
 * path, loads that path into the scene, then inspects the returned map, the record or the error
 * string. Damaged inputs run through one table, where each case must give its own message and
 * leave the object count unchanged.
 */
#include "engine/core/MapLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateParams.h"
#include "engine/services/Resources.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::TemplateParams;
using engine::Vec2;

// What the test templates saw of their parameters.
struct Seen
{
    // Entries stand in the order the templates ran, so they can be matched by index against the
    // order in the JSON.
    std::vector<std::vector<Vec2>> outlines;
    std::vector<float> radii;
    std::vector<std::string> labels;
    std::vector<int> golds;
};

class MapLoaderTest : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next line already asks for the game's resources.
        HeadlessFixture::SetUp();
        engine::Resources& r = Game().GetResources();
        // The callback captures this and writes into the fixture, so it may run only while the
        // fixture lives. It uses the component unchecked, so it depends on the coast having been
        // given its parameters.
        r.RegisterTemplate(engine::MapLoader::COAST_TEMPLATE, [this](GameObject& root)
                           { seen.outlines.push_back(root.GetComponent<TemplateParams>()->Points("outline")); });
        r.RegisterTemplate(engine::MapLoader::ROCK_TEMPLATE, [this](GameObject& root)
                           { seen.radii.push_back(root.GetComponent<TemplateParams>()->Float("radius", 0)); });
        r.RegisterTemplate("Test/Label", [this](GameObject& root)
                           { seen.labels.push_back(root.GetComponent<TemplateParams>()->String("text")); });
        r.RegisterTemplate("Test/Chest",
                           [this](GameObject& root)
                           {
                               auto* params = root.GetComponent<TemplateParams>();
                               // The component may be null here, so both paths must yield 250 when
                               // no gold is given: the check covers a missing component, the
                               // default of Int a missing key.
                               seen.golds.push_back(params ? params->Int("gold", 250) : 250);
                           });
    }
    // The damaged-map loop calls this repeatedly with one path, so a later text has to replace the
    // earlier one.
    void Put(const std::string& path, const std::string& text) { Game().GetResources().RegisterText(path, text); }

    Seen seen;
};

TEST_F(MapLoaderTest, PlacesCoastsRocksAndObjectsWithTheirParameters)
{
    Put("maps/test.json", R"({
      "name": "Test", "points": {"shipStart": [-9, -27]},
      "coasts": [{"name": "Isle", "at": [1, 2], "blob": {"radii": [9, 6.5], "points": 48, "wobble": 0.2, "phase": 2.1}},
                 {"name": "Pier", "at": [5, 5], "rotation": 90, "outline": [[0, 0], [4, 0], [4, 1]]}],
      "rocks": [{"at": [14, 14], "radius": 1.4}],
      "objects": [{"template": "Test/Label", "at": [0, 1], "params": {"text": "The Lair"}},
                  {"template": "Test/Chest", "name": "BigChest", "at": [3, 4], "rotation": 45, "params": {"gold": 900}},
                  {"template": "Test/Chest", "at": [6, 7]}]
    })");
    std::string error;
    auto map = engine::MapLoader(Game()).Load(GetScene(), "maps/test.json", &error);
    // Stops the test here with the loader's message, as the lines below dereference map.
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->name, "Test");
    EXPECT_EQ(map->Point("shipStart"), (Vec2{-9, -27}));
    EXPECT_EQ(map->Point("nowhere", {1, 1}), (Vec2{1, 1}));
    // Two coasts, one rock and three objects make 6, and the assertion guards the indexing up to
    // placed[5] below.
    ASSERT_EQ(map->placed.size(), 6u);
    // The order is coasts, rocks, objects, and within each the order of the JSON. The label has no
    // name of its own, so "Test/Label" yields "Label".
    const char* names[] = {"Isle", "Pier", "Rock", "Label", "BigChest", "Chest"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map->placed[i]->Name(), names[i]) << "an unnamed object takes the template's name";
    EXPECT_EQ(map->placed[1]->GetTransform().Position(), (Vec2{5, 5}));
    EXPECT_FLOAT_EQ(map->placed[4]->GetTransform().Rotation(), 45.0f);

    ASSERT_EQ(seen.outlines.size(), 2u);
    // Exact comparison works because both sides come from the same generator with the same values,
    // the JSON's 0.2 and 2.1 becoming the floats 0.2f and 2.1f.
    EXPECT_EQ(seen.outlines[0], engine::MapLoader::Blob({9, 6.5f}, 48, 0.2f, 2.1f));
    EXPECT_EQ(seen.outlines[1], (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 1}}));
    EXPECT_EQ(seen.radii, std::vector<float>{1.4f});
    EXPECT_EQ(seen.labels, std::vector<std::string>{"The Lair"});
    // BigChest carries gold 900, while the second chest has no params and falls back to 250.
    EXPECT_EQ(seen.golds, (std::vector<int>{900, 250}));
}

TEST_F(MapLoaderTest, DamagedMapsPlaceNothingAndNameTheFileAndPlace)
{
    struct Case
    {
        const char* what;
        const char* text;
        // Matched as a part of the message, so a case may give just the path or just the wording.
        const char* expected;
    };
    // Paths count from zero, so "/objects/0/at" is the key "at" of the first object. The two gold
    // cases rest on what the chest template reads: "gold" is known but must be a whole number,
    // while "glod" is never read and is rejected.
    const Case cases[] = {
        {"truncated", R"({"coasts": [{"name": "A", "at": [0, 0], "outline": [[0, 0], [1)",
         "maps/bad.json: parse error"},
        {"not an object", R"("map")", "maps/bad.json: /: a map file holds an object"},
        {"unknown top key", R"({"object": []})", "/object: unknown key \"object\" for a map"},
        {"list of wrong type", R"({"rocks": {"at": [0, 0]}})", "/rocks: expected an array"},
        {"missing template", R"({"objects": [{"template": "Test/Kraken", "at": [0, 0]}]})",
         "/objects/0/template: no template registered at \"Test/Kraken\""},
        {"template missing", R"({"objects": [{"at": [0, 0]}]})", "/objects/0/template: missing \"template\""},
        {"position of wrong type", R"({"objects": [{"template": "Test/Chest", "at": "here"}]})",
         "/objects/0/at: expected a point"},
        {"position missing", R"({"rocks": [{"radius": 2}]})", "/rocks/0/at: missing \"at\""},
        {"unknown object key", R"({"objects": [{"template": "Test/Chest", "at": [0, 0], "rotaton": 4}]})",
         "/objects/0/rotaton: unknown key"},
        {"rotation of wrong type", R"({"objects": [{"template": "Test/Chest", "at": [0, 0], "rotation": "north"}]})",
         "/objects/0/rotation: expected degrees"},
        {"bad radius", R"({"rocks": [{"at": [0, 0], "radius": -1}]})", "/rocks/0/radius: expected a positive number"},
        {"outline too short", R"({"coasts": [{"at": [0, 0], "outline": [[0, 0], [1, 1]]}]})",
         "/coasts/0/outline: expected at least three points"},
        {"outline and blob", R"({"coasts": [{"at": [0, 0]}]})", "exactly one of \"outline\" and \"blob\""},
        {"blob corners", R"({"coasts": [{"at": [0, 0], "blob": {"radii": [1, 1], "points": 2}}]})",
         "/coasts/0/blob/points"},
        {"duplicate names", R"({"coasts": [{"name": "A", "at": [0, 0], "outline": [[0, 0], [1, 0], [0, 1]]}],
                               "objects": [{"template": "Test/Chest", "name": "A", "at": [0, 0]}]})",
         "two things are named \"A\""},
        {"parameter of wrong type",
         R"({"objects": [{"template": "Test/Chest", "at": [0, 0], "params": {"gold": "lots"}}]})",
         "maps/bad.json: /objects/0/params/gold: expected a whole number"},
        {"parameter nobody reads", R"({"objects": [{"template": "Test/Chest", "at": [0, 0], "params": {"glod": 3}}]})",
         "/objects/0/params/glod: \"Test/Chest\" takes no parameter \"glod\""},
        {"bad point", R"({"points": {"start": [0]}})", "/points/start: expected a point"},
    };
    // Both categories are declared ahead of the loop, as the loads in it are meant to fail.
    ExpectErrors("map");
    ExpectErrors("resources");
    for (const Case& c : cases)
    {
        Put("maps/bad.json", c.text);
        // Carries out destroys still pending from the case before, so they don't count in the
        // baseline taken next.
        GetScene().ProcessDestroys();
        const std::size_t before = GetScene().ObjectCount();
        std::string error;
        EXPECT_FALSE(engine::MapLoader(Game()).Load(GetScene(), "maps/bad.json", &error)) << c.what;
        // Objects a failed load has already marked for destruction must go before the second
        // count, or they would look like leftovers.
        GetScene().ProcessDestroys();
        EXPECT_EQ(GetScene().ObjectCount(), before) << c.what << ": nothing stays";
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(engine::MapLoader(Game()).Load(GetScene(), "maps/none.json", &error));
    // Compared whole, unlike the cases above: the path was never registered, so the message has no
    // place inside the file to name.
    EXPECT_EQ(error, "maps/none.json: no such file");
}

} // namespace
