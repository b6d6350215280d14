/*
 * Builds a small solo sea on demand and fills it by hand with bots and rocks. SetUp prepares the
 * saves and configuration and registers the sea's builder, but no scene exists until Build stores
 * its definition and loads it. The builder reads that stored definition when it runs, so one
 * registration serves every mode and ship position. The helpers that add or look up objects work
 * on the current scene and so must come after Build.
 */
#include "tests/world/WorldFixture.h"

#include "core/ConsumableDefinition.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/EdgeCollider2D.h"
#include "scenes/SoloSceneKit.h"
#include "solo/PlayerController.h"
#include "world/WorldNames.h"
#include "world/WorldTemplates.h"

namespace world_testing
{
namespace
{
constexpr const char* SEA_SCENE = "WorldSea";
// Handed to PlaceBotWorld as a wait far longer than a test runs, so the spawner stays idle and
// adds no bots of its own.
constexpr float SPAWNER_IDLE = 1.0e6f;
} // namespace

void WorldFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    // The save data must be initialised before the flag is written, and the flag is written before
    // the configuration loads.
    saves.LoadDatas().data_TutoComplete = true;
    saves.SetVhSaveData(saves.VhSaveData());
    Config().loadConfiguration();
    Game().Scenes().Register(
        SEA_SCENE, 30,
        [this](engine::Scene& scene)
        {
            game::GameSettings& settings = game::GameSettings::Of(scene.Instance());
            // The mode is set before anything is built, so the templates and builders run with it
            // already in place.
            settings.GameMode = game::GameMode::SoloMode;
            settings.SoloMode = def_.mode;
            game::RegisterSoloTemplates(scene.Instance());
            scene.BeginBatch();
            engine::GameObject& ship = game::BuildSoloPlayer(scene, "WorldSea_Map", {def_.shipAt, def_.shipRotation});
            game::BuildSoloCamera(scene, ship, 20.0f, 30.0f);
            game::PlaceBotWorld(scene, SPAWNER_IDLE);
            scene.EndBatch();
        });
}

void WorldFixture::TearDown()
{
    HeadlessFixture::TearDown();
    // Released after the base teardown, so the scope still stands while the game is taken down.
    scope_.reset();
}

void WorldFixture::Build(SeaDef def)
{
    def_ = def;
    auto& items = Config().consumableDefinitionList;
    // Cleared first, so that building a second sea neither doubles the catalogue nor keeps items
    // when the definition asks for none.
    items.clear();
    if (def.consumables)
        for (int id : {100101101, 100101102, 100101103, 100101104, 100101105, 100101106, 100101201, 100101202,
                       100101203, 100101204, 100101205, 100101206})
        {
            auto item = std::make_shared<game::ConsumableDefinition>(id);
            // The last three digits differ across the twelve ids, so the names do too: 100101101
            // becomes "Item101" and 100101206 "Item206".
            item->SetEntityName("Item" + std::to_string(id % 1000));
            item->spriteName = "Item" + std::to_string(id % 1000);
            items.push_back(item);
        }
    ASSERT_TRUE(Game().Scenes().LoadNow(SEA_SCENE));
    Step();
}

game::EnemyController& WorldFixture::AddBot(engine::Vec2 at, int level, game::EnemyController::BotType type,
                                            float rotation)
{
    engine::GameObject* bot = GetScene().Instantiate(game::world_names::ENEMY_TEMPLATE, at, rotation);
    EXPECT_NE(bot, nullptr);
    // The ship's id is a base plus the level, so level 1 loads 100100402.
    bot->GetComponent<game::HealthController>()->reloadBasicShip(100100401 + level);
    // Numbered by how many live root objects already carry the prefix, so a number can come round
    // again after a bot is destroyed.
    bot->SetName("enemy_" + std::to_string(CountNamedLike("enemy_")));
    auto* brain = bot->GetComponent<game::EnemyController>();
    brain->EnemyType = type;
    brain->shipLevel = level;
    if (type == game::EnemyController::BotType::Guard)
        bot->SetTag(game::world_names::GUARD_TAG);
    return *brain;
}

engine::GameObject& WorldFixture::AddRock(engine::Vec2 centre, engine::Vec2 size)
{
    engine::GameObject& rock = GetScene().CreateObject("TestRock");
    rock.SetTag("Rock");
    rock.GetTransform().SetPosition(centre);
    const engine::Vec2 h = size * 0.5f;
    auto& edge = rock.AddComponent<engine::EdgeCollider2D>();
    // Four corners around the centre, with the first repeated to close the outline: a size of 4 by
    // 2 gives corners at 2 and 1 either side. It is a line and not a filled shape, so only its
    // edges are hit.
    edge.SetPoints({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}});
    return rock;
}

engine::GameObject& WorldFixture::ShipObject()
{
    return *GetScene().FindWithTag("Player");
}

game::PlayerController& WorldFixture::Ship()
{
    return *ShipObject().GetComponent<game::PlayerController>();
}

game::HealthController& WorldFixture::ShipHealth()
{
    return *ShipObject().GetComponent<game::HealthController>();
}

// Looks at root objects only, so a match parented under another object is not counted. Objects
// marked destroyed but still listed are skipped.
int WorldFixture::CountNamedLike(const std::string& prefix)
{
    int n = 0;
    for (const engine::GameObject* root : GetScene().Roots())
        if (!root->IsDestroyed() && root->Name().rfind(prefix, 0) == 0)
            ++n;
    return n;
}

} // namespace world_testing
