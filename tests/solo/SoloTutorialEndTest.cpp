// The first gold run's tutorial in the real scene: with the sea's merchants it goes on to its
// merchant lesson, whose item drop is a pick-up the ship can take; on a sea without merchants it
// ends after its controls lesson and never comes back; its pictures show something or stay hidden.
#include "core/BonusAndStackController.h"
#include "core/ConsumableOnMapController.h"
#include "core/SaveData.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "solo/InteractiveTutorial.h"
#include "tests/solo/SoloRunFixture.h"
#include "world/MerchantSpawn.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class SoloTutorialEnd : public solo_testing::SoloRunFixture
{
protected:
    void FreshCaptain()
    {
        Record().data_TutoComplete = false;
        Config().data_TutoComplete = false;
    }
    game::InteractiveTutorial& Tutorial() { return *Hud().GetComponent<game::InteractiveTutorial>(); }
    void Continue() { GetScene().Find("ContinueTutoButton")->GetComponent<engine::Button>()->Press(); }
    bool Showing() { return GetScene().Find("TutorialPanel") != nullptr; }
    // Every picture on show has something drawn in it.
    void ExpectNoEmptyPicture()
    {
        for (const auto& handle : Tutorial().mobileTutoButtons)
            if (engine::GameObject* picture = handle.Get(); picture && picture->ActiveInHierarchy())
            {
                bool drawn = false;
                for (auto* text : picture->GetComponentsInChildren<engine::Text>())
                    drawn = drawn || !text->text.empty();
                for (auto* image : picture->GetComponentsInChildren<engine::Image>())
                    drawn = drawn || image->sprite;
                EXPECT_TRUE(drawn) << picture->Name() << " is an empty frame";
            }
    }
};

TEST_F(SoloTutorialEnd, WithoutMerchantsItEndsAfterTheControlsAndNeverReplays)
{
    FreshCaptain();
    Load("GoldenRun");
    // This sea lost its merchants.
    GetScene().Destroy(*GetScene().Find("MerchantSpawnerHandler"));
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Game().GetTime().TimeScale(), 0.0f);
    for (int press = 0; press < 10; ++press)
    {
        ExpectNoEmptyPicture();
        Continue();
        Step();
    }
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
    Step(2);
    EXPECT_TRUE(Config().data_TutoComplete);
    auto saved = game::ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->data_TutoComplete);

    // Retry: the sea runs at once.
    Confirm(); // the run left by Retry uploads its results
    Hud().Retry();
    Step(2);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
}

TEST_F(SoloTutorialEnd, TheMerchantLessonsItemDropIsAPickUpTheShipTakes)
{
    FreshCaptain();
    Load("GoldenRun");
    game::MerchantSpawn* merchants = GetScene().Find("MerchantSpawnerHandler")->GetComponent<game::MerchantSpawn>();
    ASSERT_NE(merchants, nullptr);
    for (int press = 0; press < 10; ++press)
        Continue();
    ASSERT_FALSE(Showing());
    EXPECT_FALSE(Config().data_TutoComplete) << "with merchants the tutorial goes on";
    merchants->merchantNumber() = 1; // the first merchant sails in
    Step();
    ASSERT_TRUE(Showing());
    Continue();
    ExpectNoEmptyPicture();
    Continue();
    engine::GameObject* drop = nullptr;
    for (auto* item : GetScene().FindObjectsOfType<game::ConsumableOnMapController>())
        drop = &item->GetObject();
    ASSERT_NE(drop, nullptr) << "no item dropped";
    EXPECT_EQ(drop->GetComponent<game::ConsumableOnMapController>()->entityID,
              game::InteractiveTutorial::BONUS_DROPPED);
    EXPECT_EQ(drop->Name().rfind("Bonus_", 0), 0u) << drop->Name();
    ASSERT_NE(drop->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(drop->GetComponent<engine::Collider>()->IsTrigger());
    auto* icon = drop->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->sprite) << "the drop shows no item";
    // It falls at the ship, which takes it into its stack.
    EXPECT_TRUE(StepUntil(
        [&] { return Ship().currentShip->GetItemNumberById(game::BonusAndStackController::BREATH_ID) == 1; }, 120));
}

} // namespace
