#pragma once
// A small solo sea built in code: a coast of edge chains tagged "Land", a rock, the ship tagged
// "Player" with its components and cannon points, "MouseTarget", the camera and its rig, the
// audio sources and a HUD canvas with the buttons and loaders the ship wires by name.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/Math.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>

namespace engine
{
class Button;
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace solo_testing
{

constexpr const char* FULL_INVENTORY_TEMPLATE = "Tests/FullInventory";
constexpr const char* MARKER_TEMPLATE = "Tests/DestinationPointer";
constexpr float CAMERA_ORTHO = 20.0f;
constexpr const char* SCRIPTED_BACKEND = "http://backend.test/";
constexpr int SCRIPTED_ANSWERS = 8;

struct SoloSceneDef
{
    game::SoloMode mode = game::SoloMode::GoldenRun;
    engine::Vec2 shipAt{0.0f, 0.0f};
    float shipRotation = 0.0f; // degrees; 0 has the bow to +y
    bool mobile = false;
};

class SoloSceneFixture : public testing_support::HeadlessFixture
{
protected:
    // Builds the scene and runs one frame so every start step has run.
    void Build(SoloSceneDef def = {});

    game::PlayerController& Ship() { return *ship_.Get(); }
    game::HealthController& Health() { return *health_.Get(); }
    game::CanvasController& Canvas() { return *canvas_.Get(); }
    engine::Rigidbody2D& Body() { return *body_.Get(); }
    engine::GameObject& ShipObject();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    engine::GameObject* Find(const std::string& name) { return GetScene().Find(name); }
    engine::Button* ButtonNamed(const std::string& name);

    // Screen pixels (origin bottom-left, as the devices report) of a world point.
    engine::Vec2 ScreenOf(engine::Vec2 world);
    // A left click (press and release) at a screen point; applied at the next frame.
    void ClickAt(engine::Vec2 screen);
    void ClickAtWorld(engine::Vec2 world) { ClickAt(ScreenOf(world)); }
    // The centre of a HUD button, in device screen pixels.
    engine::Vec2 ScreenOfButton(const std::string& name);
    // A closed rectangle of shore (edge chain, tagged "Land") on the default layer.
    engine::GameObject& AddCoast(engine::Vec2 centre, engine::Vec2 size);
    // An item pick-up ("Bonus_...") holding a consumable, as a trigger at the point.
    engine::GameObject& AddPickup(engine::Vec2 at, int entityID);

    float ShipSpeedNow(); // units per second along the bow

    static constexpr int CONSUMABLE_ID = 100200101;

    void SetUp() override;
    void TearDown() override;

private:
    // Test bodies call game code between frames, which reaches the instance as the running one.
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    engine::Handle<game::PlayerController> ship_;
    engine::Handle<game::HealthController> health_;
    engine::Handle<game::CanvasController> canvas_;
    engine::Handle<engine::Rigidbody2D> body_;
};

} // namespace solo_testing
