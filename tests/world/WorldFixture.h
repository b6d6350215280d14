#pragma once
// A small solo sea for the world's tests: the player's ship with its HUD, audio and camera, the
// bot rig and an idle enemy spawner, in the solo mode asked for; bots are placed by hand. The
// tutorial is done and the configuration loaded offline, with the twelve lootable consumables.
#include "core/GameConfigurationManager.h"
#include "core/SoloMode.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Math.h"
#include "tests/support/HeadlessFixture.h"
#include "world/EnemyController.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}

namespace game
{
class HealthController;
class PlayerController;
} // namespace game

namespace world_testing
{

struct SeaDef
{
    game::SoloMode mode = game::SoloMode::GoldenRun;
    engine::Vec2 shipAt{0.0f, 0.0f};
    float shipRotation = 0.0f;
    bool consumables = true; // the twelve lootable items in the catalogue
};

class WorldFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the sea and runs one frame.
    void Build(SeaDef def = {});
    // A bot of the level at a point, bow along `rotation` (degrees; 0 is +y), started.
    game::EnemyController& AddBot(engine::Vec2 at, int level = 1,
                                  game::EnemyController::BotType type = game::EnemyController::BotType::Patrol,
                                  float rotation = 0.0f);
    // A closed box of shore on the default layer, tagged "Rock".
    engine::GameObject& AddRock(engine::Vec2 centre, engine::Vec2 size);

    game::PlayerController& Ship();
    game::HealthController& ShipHealth();
    engine::GameObject& ShipObject();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    int CountNamedLike(const std::string& prefix);

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    SeaDef def_;
};

} // namespace world_testing
