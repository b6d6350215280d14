// The menu header: what a guest and a logged-in captain see, refreshed once a second.
#include "account/PlayerInfosController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/AccountUiKit.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::AccountFixture;

// Builds just the menu header in a scene of its own and compares its texts and experience slider
// with the save record. The set-up fills one record; the tests then choose the user type, load the
// scene and read the widgets by path. The user type decides whether the header shows the record's
// figures or a guest's fixed ones.
class PlayerInfosTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        // The TopMenu object is created before the header is built, because the header's parts are
        // placed under it, as the paths used by the accessors below show.
        Game().Scenes().Register("Header", 34,
                                 [](engine::Scene& scene)
                                 {
                                     engine::GameObject& canvas = game::account_ui::BuildCanvas(scene, "MenuCanvas");
                                     scene.CreateObject("TopMenu", &canvas).AddComponent<engine::RectTransform>();
                                     game::account_ui::BuildMenuHeader(scene, canvas);
                                 });
        auto& record = game::SaveDataManager::Of(Game()).LoadDatas();
        record.data_CaptName = "Mary Read";
        record.data_PlayerLvl = 3;
        record.data_ExperienceOnCurrentLevel = 1200;
        record.data_GoldInLair = 4500;
        record.data_GoldBarInLair = 7;
    }
    std::string Text(const std::string& path)
    {
        return GetScene().Find("MenuCanvas/TopMenu/" + path)->GetComponent<engine::Text>()->text;
    }
    engine::Slider& Xp()
    {
        return *GetScene().Find("MenuCanvas/TopMenu/PlayerInfo/XPSlider")->GetComponent<engine::Slider>();
    }
};

TEST_F(PlayerInfosTest, GuestSeesLevelOneAndNoGoldACaptainSeesTheRecord)
{
    struct Case
    {
        game::GameConfigurationManager::AppUserType user;
        const char* level;
        const char* gold;
        const char* ingots;
        float xp;
        float xpMax;
    };
    // Both cases use the same level 3 record, so the guest's 1 and zeros come from the user type
    // and not from empty data. The captain's slider ends at what level 4 requires, the level after
    // the record's.
    const Case cases[] = {
        {game::GameConfigurationManager::AppUserType::Guest, "1", "0", "0", 0.0f, 0.0f},
        {game::GameConfigurationManager::AppUserType::Login, "3", "4500", "7", 1200.0f,
         static_cast<float>(game::GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(4))}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        game::GameConfigurationManager::Of(Game()).appUserType = c.user;
        // The scene is loaded again for each case so that the header starts anew with the user
        // type just set.
        Load("Header");
        Step();
        EXPECT_EQ(Text("PlayerInfo/PirateName"), "Mary Read");
        EXPECT_EQ(Text("PlayerInfo/LevelText"), c.level);
        EXPECT_EQ(Text("GoldInfo/GoldAmount"), c.gold);
        EXPECT_EQ(Text("IngotInfo/PremiumGoldAmount"), c.ingots);
        EXPECT_FLOAT_EQ(Xp().MaxValue(), c.xpMax);
        EXPECT_FLOAT_EQ(Xp().Value(), c.xp);
    }
}

TEST_F(PlayerInfosTest, HeaderFollowsTheRecordOnceASecond)
{
    game::GameConfigurationManager::Of(Game()).appUserType = game::GameConfigurationManager::AppUserType::Login;
    Load("Header");
    Step();
    game::SaveDataManager::Of(Game()).LoadDatas().data_GoldInLair = 9000;
    // Half a second after the change the old amount must still stand. The next 0.6 seconds bring
    // the total to 1.1, past the one-second refresh, with some margin on both sides.
    StepSeconds(0.5f);
    EXPECT_EQ(Text("GoldInfo/GoldAmount"), "4500");
    StepSeconds(0.6f);
    EXPECT_EQ(Text("GoldInfo/GoldAmount"), "9000");
}

} // namespace
