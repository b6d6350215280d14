// The ingots panel: the converter's bounds, the categories, and on the stand-in backend (in its
// development mode, the only one that grants packs) a pack granted and ingots turned into gold.
#include "account/OnlineStatusOnBDD.h"
#include "account/TopMenuController.h"
#include "account/TransactionController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::TopMenuController;
using game::TransactionController;
using testing_support::AccountFixture;
using Status = TopMenuController::TopMenuStatus;

// Runs the ingots panel as the player meets it, inside the top bar. Panel and top menu only send
// requests. The amounts in Record() change when the backend's profile is downloaded again, which
// is why the backend tests wait on the record after each confirmation.
class TransactionsTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        Game().Scenes().Register(
            "TopBar", 33,
            [](engine::Scene& scene)
            {
                scene.CreateObject(game::OnlineStatusOnBDD::OBJECT_NAME).AddComponent<game::OnlineStatusOnBDD>();
                // The canvas carries the top menu's object name, so Hub() finds the controller on
                // it. BuildTopBarScreens then hangs the panels below it, among them the
                // TransactionPanel and PlayerPanel that the tests look up by path.
                engine::GameObject& canvas = game::ui::MenuCanvas(scene, TopMenuController::OBJECT_NAME);
                canvas.AddComponent<TopMenuController>();
                game::account_ui::BuildTopBarScreens(scene, canvas);
            });
    }
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    TransactionController& Panel()
    {
        return *GetScene()
                    .Find(TopMenuController::OBJECT_NAME)
                    ->FindChild("TransactionPanel")
                    ->GetComponent<TransactionController>();
    }
    // Reads what the player sees next to the converter, for "Ingots" or "Gold". The path starts at
    // the panel's own object, so renaming a node in the screen breaks this lookup.
    std::string Chosen(const char* which)
    {
        return Panel()
            .GetObject()
            .FindChild(std::string("GoldCategory/Transfer/Numbers/") + which + "/Text")
            ->GetComponent<engine::Text>()
            ->text;
    }
    // A reference to the live record: tests read the amounts through it and can also set them.
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
};

TEST_F(TransactionsTest, TheConverterRunsFromNothingToTheIngotsHeld)
{
    UseFakeHttp();
    Load("TopBar");
    Step();
    // Set before the screen opens, because the slider takes its upper bound from the ingots held.
    Record().data_GoldBarInLair = 3;
    Hub().OpenTransactionScreen();
    engine::Slider& slider = *Panel().convertSlider.Get();
    EXPECT_EQ(slider.MaxValue(), 3.0f);
    Panel().RemoveIngots();
    EXPECT_EQ(slider.Value(), 0.0f) << "removing at 0 stays at 0";
    Panel().Convert();
    EXPECT_FALSE(Panel().ConfirmTransactionPanel.Get()->ActiveSelf()) << "0 ingots ask for no confirmation";
    // One more than the three held, to run into the upper bound. At 10000 gold an ingot the three
    // kept make 30000.
    for (int i = 0; i < 4; ++i)
        Panel().AddIngots();
    EXPECT_EQ(slider.Value(), 3.0f) << "adding at 3 stays at 3";
    EXPECT_EQ(Chosen("Ingots"), "3");
    EXPECT_EQ(Chosen("Gold"), "30000");
    // Only asks for confirmation. The request goes out with ConfirmConvert, so its answer can
    // still be queued in between.
    Panel().Convert();
    EXPECT_TRUE(Panel().ConfirmTransactionPanel.Get()->ActiveSelf());
    http->Queue("http://127.0.0.1:8180/VarnholtShopTransaction?Action=AddIngotUsedTransaction",
                FakeHttpAnswer::Ok("<Status>Success</Status>"));
    Panel().ConfirmConvert();
    StepSeconds(0.2f);
    ASSERT_FALSE(http->Calls().empty());
    const auto& call = http->Calls().front();
    EXPECT_EQ(call.FormValue("IngotUsed"), "3");
    // Both gains are sent each time, with "0" for the one not bought. The level purchase in the
    // next test is the reverse.
    EXPECT_EQ(call.FormValue("ExperienceGained"), "0");
    EXPECT_EQ(call.FormValue("GoldGained"), "30000");
    EXPECT_EQ(Record().data_GoldBarInLair, 3) << "the amounts change only through the backend's profile";
}

TEST_F(TransactionsTest, CategoriesWrapAndExperienceCostsTenThousandAnIngot)
{
    UseFakeHttp();
    Load("TopBar");
    Step();
    Hub().OpenTransactionScreen();
    struct Case
    {
        int from;
        bool next;
        int to;
    };
    // There are two categories, 1 for gold and 2 for ingots. Next from 2 wraps to 1 and previous
    // from 1 wraps to 2, and just one of the two panels is showing after each move.
    for (const Case c : {Case{2, true, 1}, Case{1, false, 2}, Case{1, true, 2}})
    {
        Panel().SwitchTransactionCategory(c.from);
        c.next ? Panel().SwitchToNextPage() : Panel().SwitchToPreviousPage();
        EXPECT_EQ(Panel().CurrentTransactionPageIndex, c.to);
        EXPECT_EQ(Panel().IngotTransactionPanel.Get()->ActiveSelf(), c.to == 2);
        EXPECT_EQ(Panel().GoldTransactionPanel.Get()->ActiveSelf(), c.to == 1);
    }
    http->Queue("http://127.0.0.1:8180/VarnholtShopTransaction?Action=AddIngotUsedTransaction",
                FakeHttpAnswer::Ok("<Status>Success</Status>"));
    // Buys levels from the top menu without the converter. Three ingots at 10000 each give 30000
    // experience and no gold.
    Hub().TryBuyLvlOnDataBase(3);
    StepSeconds(0.2f);
    ASSERT_FALSE(http->Calls().empty());
    EXPECT_EQ(http->Calls().front().FormValue("IngotUsed"), "3");
    EXPECT_EQ(http->Calls().front().FormValue("ExperienceGained"), "30000");
    EXPECT_EQ(http->Calls().front().FormValue("GoldGained"), "0");
}

TEST_F(TransactionsTest, APackGrantedByTheTestServerThenIngotsTurnedIntoGold)
{
    ASSERT_TRUE(UseBackend());
    engine::HeadlessRunner runner(Game());
    testing_support::BackendCalls calls{Game(), runner, backend->BaseUrl(), {}};
    const std::string token = calls.Register(*backend, "purse@example.com", "Purse Keeper", "Sail0r!Gold");
    ASSERT_FALSE(token.empty()) << calls.lastFailure;
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    auto& config = game::GameConfigurationManager::Of(Game());
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "purse@example.com";
    Load("TopBar");
    Step();
    // This is the last status of the download chain, and it is reached when the ship request is
    // made, not when it is answered. The half second that follows lets the answer in before the
    // amounts are noted.
    ASSERT_TRUE(StepUntil(
        [&] { return TopMenuController::topMenuStatus(Game()) == Status::WaitingForLoadOwnedShipDefinitionResponse; },
        1200));
    StepSeconds(0.5f);
    // Noted as plain numbers, since the record itself is about to change. The checks are made on
    // differences and do not depend on what a new account starts with.
    const int ingots = Record().data_GoldBarInLair;
    const int gold = Record().data_GoldInLair;

    Hub().OpenTransactionScreen();
    Panel().SwitchTransactionCategory(2);
    Panel().BuyIngot(2);
    Panel().ConfirmBuyIngot();
    // Waits for any change and leaves the exact amount to the next line, so a wrong grant fails
    // with both numbers shown and not as a time-out.
    ASSERT_TRUE(StepUntil([&] { return Record().data_GoldBarInLair != ingots; }, 600));
    EXPECT_EQ(Record().data_GoldBarInLair, ingots + 55) << "the ingots the backend granted";
    EXPECT_EQ(Panel().ingotsInfo.Get()->text, std::to_string(ingots + 55));

    Panel().SwitchTransactionCategory(1);
    // Two ingots, so 20000 gold. Of the 55 granted, 53 are left over the starting amount.
    Panel().AddIngots();
    Panel().AddIngots();
    Panel().Convert();
    Panel().ConfirmConvert();
    // Gold and ingots arrive with the same profile, so once the gold has changed the ingots can be
    // checked at once.
    ASSERT_TRUE(StepUntil([&] { return Record().data_GoldInLair != gold; }, 1200));
    EXPECT_EQ(Record().data_GoldInLair, gold + 20000);
    EXPECT_EQ(Record().data_GoldBarInLair, ingots + 53);
}

TEST_F(TransactionsTest, TheAvatarChosenInThePlayerPanelIsKeptByTheBackend)
{
    ASSERT_TRUE(UseBackend());
    engine::HeadlessRunner runner(Game());
    testing_support::BackendCalls calls{Game(), runner, backend->BaseUrl(), {}};
    const std::string token = calls.Register(*backend, "face@example.com", "New Face", "Sail0r!Gold");
    ASSERT_FALSE(token.empty()) << calls.lastFailure;
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    auto& config = game::GameConfigurationManager::Of(Game());
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "face@example.com";
    Load("TopBar");
    Step();
    // Lets the first downloads finish before the click, so the avatar number awaited at the end
    // comes from the later profile.
    ASSERT_TRUE(StepUntil(
        [&] { return TopMenuController::topMenuStatus(Game()) == Status::WaitingForLoadOwnedShipDefinitionResponse; },
        1200));
    StepSeconds(0.5f);
    Hub().OpenPlayerPanel();
    const std::string panel = std::string(TopMenuController::OBJECT_NAME) + "/PlayerPanel/";
    Click(panel + "MainPanel/Top/PlayerSettingsButton");
    // The number in the button's name is one below the avatar number stored: PlayerIcon2 is saved
    // as 3.
    Click(panel + "ChangeIconPanel/Scroll View/Viewport/Content/PlayerIcon2");
    EXPECT_FALSE(
        GetScene().Find(TopMenuController::OBJECT_NAME)->FindChild("PlayerPanel/ChangeIconPanel")->ActiveSelf())
        << "the picker closes";
    // The answer shows the avatar and reloads the profile, which brings the number back.
    ASSERT_TRUE(StepUntil([&] { return Record().data_PlayerAvatarNumber == 3; }, 1200));
}

} // namespace
