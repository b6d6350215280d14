#pragma once
// One of the three solo scenes as the game builds it, loaded headless with the tutorial done,
// and a scripted backend that records what the run sends.
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Math.h"
#include "engine/http/FakeHttpTransport.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace game
{
class GoldTracker;
class HealthController;
} // namespace game

namespace solo_testing
{

constexpr const char* BACKEND = "http://backend.test/";
constexpr const char* CONFIRMED = "<Status>Success</Status>";
constexpr int GOLDEN_RUN_INDEX = 3;
constexpr int LEGENDARY_CHALLENGE_INDEX = 4;
constexpr int FREE_MODE_INDEX = 5;

class SoloRunFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Set before SetUp: a build whose main menu scene is not there yet.
    bool withMainMenu = true;

    // Loads the scene and runs one frame, so every start step has run.
    void Load(std::string_view scene);
    void Answer(engine::FakeHttpAnswer answer) { http_->Queue(BACKEND, std::move(answer)); }
    void Confirm(int times = 1);

    game::CanvasController& Hud();
    game::PlayerController& Ship();
    game::HealthController& Health();
    game::GoldTracker* Tracker();
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    game::SaveData& Record();
    engine::FakeHttpTransport& Http() { return *http_; }
    // Steers the ship toward a point until it is within `radius` or the frames run out.
    bool SailTo(engine::Vec2 at, float radius, int maxFrames = 1800);
    // Frames until the backend has no request left in flight.
    void SettleRequests(int maxFrames = 30);

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
    std::shared_ptr<engine::FakeHttpTransport> http_;
};

} // namespace solo_testing
