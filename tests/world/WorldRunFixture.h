#pragma once
// One of the solo scenes as the game builds it, loaded headless with the tutorial done, the
// twelve lootable consumables in the catalogue and a scripted backend that confirms uploads.
#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Math.h"
#include "engine/http/FakeHttpTransport.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace game
{
class GoldTracker;
class HealthController;
class PlayerController;
} // namespace game

namespace world_testing
{

class WorldRunFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the scene and runs one frame.
    void Load(std::string_view scene);
    game::PlayerController& Ship();
    game::HealthController& ShipHealth();
    engine::GameObject& ShipObject();
    game::GoldTracker& Tracker();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    // Puts the ship there at rest, with the sea still round it.
    void MoveShip(engine::Vec2 at);
    // Frames the ship spends in place.
    void HoldShip(engine::Vec2 at, float seconds);
    engine::FakeHttpTransport& Http() { return *http_; }

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    std::shared_ptr<engine::FakeHttpTransport> http_;
};

} // namespace world_testing
