#include "solo/GoldenEye.h"

#include "tests/solo/GoldRunFixture.h"

#include <gtest/gtest.h>

namespace goldrun_test
{
namespace
{

class GoldenEyeTest : public GoldRunFixture
{
protected:
    float ArrowRotation() { return Object("goldPointer")->GetTransform().Rotation(); }
};

TEST_F(GoldenEyeTest, TheArrowTurnsItsTipToTheLairDuringTheTutorial)
{
    StartRun(false);
    for (int i = 0; i < 10; ++i) // through the controls lesson, which freezes the game
        Press("TutorialPanel/ContinueTutoButton");
    engine::GameObject* arrow = Object("goldPointer");
    arrow->GetTransform().SetPosition({10.0f, 0.0f}); // east of the lair
    arrow->GetTransform().SetRotation(0.0f);
    StepSeconds(3.0f);
    // Its up axis turns away from the lair (the picture points down its -y, at the lair).
    const engine::Vec2 up = arrow->GetTransform().Up();
    EXPECT_NEAR(up.x, 1.0f, 0.05f);
    EXPECT_NEAR(up.y, 0.0f, 0.05f);
}

TEST_F(GoldenEyeTest, TheArrowStaysStillOnceTheTutorialIsDone)
{
    StartRun(true);
    Object("goldPointer")->GetTransform().SetPosition({10.0f, 0.0f});
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(ArrowRotation(), 0.0f);
}

} // namespace
} // namespace goldrun_test
