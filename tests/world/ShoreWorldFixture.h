#pragma once
// The solo world's tests: a bare sea built in code for the shore structures, or one of the game's
// solo scenes loaded headless with the tutorial done, with the world's templates registered.
#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Math.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{
class PlayerController;
class HealthController;
} // namespace game

namespace shore_testing
{

class ShoreWorldFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A one-object listener tagged "Player" at a point, for the shore's sounds.
    engine::GameObject& AddListener(engine::Vec2 at);
    // Loads a game scene and runs one frame, so every start step has run.
    void Load(std::string_view scene);
    game::PlayerController& Ship();
    game::HealthController& Health();
    engine::GameObject& ShipObject();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    void SetTutorialDone(bool done);

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

} // namespace shore_testing
