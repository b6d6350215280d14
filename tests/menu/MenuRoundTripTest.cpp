// From the main menu into a gold run and, once the ship has sunk, back through the end screen.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "solo/PlayerController.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;

// Drives the real buttons and scenes through one full run, waiting for each stage before it acts
// on the next. The waits are assertions because the following step uses objects that exist once
// that stage is reached.
TEST_F(MainMenuFixture, AGoldRunEndsBackOnTheMainMenu)
{
    for (int i = 0; i < 4; ++i)
        Answer(engine::FakeHttpAnswer::Ok("<Status>Success</Status>")); // the run's results upload
    Open();
    Menu().PlayGame();
    Menu().PlayMode("GoldenRun");
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "GoldenRun"; }, 10));
    Step(30);
    engine::GameObject* ship = GetScene().FindWithTag("Player");
    ASSERT_NE(ship, nullptr);
    // Far more damage than the test needs to measure; what matters is that isGameOver follows.
    ship->GetComponent<game::HealthController>()->TreatDamage(100000);
    ASSERT_TRUE(StepUntil([&] { return ship->GetComponent<game::PlayerController>()->isGameOver; }, 600));
    ASSERT_TRUE(StepUntil(
        [&]
        {
            // The panel may not be found yet, so the list is checked for being empty before its
            // first entry is read.
            auto panels = GetScene().FindAllNamed("GameOverPanel");
            return !panels.empty() && panels.front()->ActiveInHierarchy();
        },
        900));
    engine::GameObject* menuButton = GetScene().FindAllNamed("MenuButton").front();
    menuButton->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "MainMenu"; }, 30));
    Step();
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_EQ(Menu().currentActivePanel.Get(), Find("MainPanel"));
}

} // namespace
