// The mails screen and the top bar's mail and friend-request actions: paging, reading, erasing,
// answering, and two captains on the stand-in backend becoming friends through a request mail.
#include "account/FriendsController.h"
#include "account/MailsController.h"
#include "account/MailsScreenNames.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/PlayerMailInGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::MailsController;
using game::PlayerMailInGame;
using game::TopMenuController;
using testing_support::AccountFixture;
using MailType = PlayerMailInGame::PlayerMailType;
using Status = TopMenuController::TopMenuStatus;
namespace n = game::mails_names;
// Stops right before the action's name: fake answers are queued under this common beginning, and
// SentActions cuts the sent addresses at the same place.
constexpr const char* BASE = "http://127.0.0.1:8180/Varnholt?Action=";
constexpr const char* OK = "<Status>Success</Status>";
const std::string FRIENDS = std::string(TopMenuController::OBJECT_NAME) + "/FriendsListPanel/";

class MailsScreenTest : public AccountFixture
{
protected:
    // Registers the scene without loading it, because each test first has to choose its HTTP side
    // and its user. The presence object is created ahead of the canvas, and both carry the names
    // by which Hub() and Presence() look them up later.
    void SetUp() override
    {
        AccountFixture::SetUp();
        Game().Scenes().Register(
            "TopBar", 33,
            [](engine::Scene& scene)
            {
                scene.CreateObject(game::OnlineStatusOnBDD::OBJECT_NAME).AddComponent<game::OnlineStatusOnBDD>();
                engine::GameObject& canvas = game::ui::MenuCanvas(scene, TopMenuController::OBJECT_NAME);
                canvas.AddComponent<TopMenuController>();
                game::account_ui::BuildTopBarScreens(scene, canvas);
            });
    }
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    MailsController& Mails() { return *Hub().mailsControl(); }
    // Rows count from 1 as on the screen, while the vector counts from 0. The at() call throws for
    // a row outside the page, including row 0, instead of reading past the vector.
    engine::GameObject& Row(int i) { return *Mails().Mails.at(static_cast<std::size_t>(i - 1)).Get(); }
    // Row objects stay in the vector when a page is short, so the vector's size says nothing about
    // what is displayed; the active flag does.
    int RowsShown()
    {
        int shown = 0;
        for (const auto& row : Mails().Mails)
            shown += row.Get()->ActiveSelf() ? 1 : 0;
        return shown;
    }
    std::string RowSubject(int i)
    {
        return Row(i).FindChild(std::string(n::ROW_BUTTON) + "/Text")->GetComponent<engine::Text>()->text;
    }
    // Writes the user straight into the configuration, with no login screen involved. OpenMenuAs
    // calls it before loading the menu, so the scene starts with the right user.
    void LogInAs(const std::string& email)
    {
        auto& config = game::GameConfigurationManager::Of(Game());
        config.appUserType = game::GameConfigurationManager::AppUserType::Login;
        config.appUserLoginName = email;
    }
    // count mails "Mail 1".."Mail count", ids 1..count, unread, all welcome mails.
    void GiveMails(int count, MailType type = MailType::Welcome)
    {
        // Changes the shared list in place and redraws nothing, so callers follow it with
        // SwitchToSpecificPage. Mail i comes from player 40 + i: an answer to mail 1 must
        // therefore go to player 41.
        auto& list = game::GameConfigurationManager::Of(Game()).playerMailInGameList;
        list.clear();
        for (int i = 1; i <= count; ++i)
            list.push_back(std::make_shared<PlayerMailInGame>(i, "Mail " + std::to_string(i), "body", 0, 40 + i, 7,
                                                              type, 0, false));
    }
    // A guest menu: no download chain; every request the screen sends is answered with success.
    void OpenGuestScreen()
    {
        // The fake client has to be in place, with its answers, before the scene loads and can
        // send anything. Eight answers are more than the tests on this screen use up.
        UseFakeHttp();
        for (int i = 0; i < 8; ++i)
            http->Queue(BASE, FakeHttpAnswer::Ok(OK));
        Load("TopBar");
        Step();
        Mails().OpenMailsPanel();
        Step();
    }
    std::vector<std::string> SentActions()
    {
        std::vector<std::string> actions;
        // Keeps what follows the seven characters of "Action=", in sending order: an address
        // ending in "?Action=UpdateMailStatusIsRead" gives "UpdateMailStatusIsRead". The form
        // fields are not part of it; tests read those with FormValue.
        for (const auto& call : http->Calls())
            actions.push_back(call.url.substr(call.url.find("Action=") + 7));
        return actions;
    }
};

TEST_F(MailsScreenTest, PagesOfSevenWithTheLastPageHoldingTheRest)
{
    struct Case
    {
        int mails;
        int pages;
        int page;
        int rows;
        std::string firstSubject;
    };
    // The first mail of page p is number (p - 1) * 7 + 1: page 2 starts at mail 8 and page 3 at
    // mail 15. 14 mails fill two pages exactly and must not open a third. With no mail there are 0
    // pages, yet page 1 can still be asked for.
    const Case cases[] = {{14, 2, 2, 7, "Mail 8"},
                          {15, 3, 3, 1, "Mail 15"},
                          {7, 1, 1, 7, "Mail 1"},
                          {1, 1, 1, 1, "Mail 1"},
                          {0, 0, 1, 0, ""}};
    // One screen serves all the cases, so rows, page buttons or the empty text left over from the
    // case before would make the next one fail.
    OpenGuestScreen();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mails);
        GiveMails(c.mails);
        Mails().SwitchToSpecificPage(c.page);
        EXPECT_EQ(Mails().CurrentMailPageMaxIndex, c.pages);
        EXPECT_EQ(RowsShown(), c.rows);
        EXPECT_EQ(Mails().mailEmpty.Get()->ActiveSelf(), c.mails == 0) << "the empty text, only with no mail";
        // With no mail the first row is hidden and its text means nothing, so the subject is not
        // compared.
        if (c.rows > 0)
        {
            EXPECT_EQ(RowSubject(1), c.firstSubject);
        }
        // Page buttons: one per page.
        engine::GameObject* pages = Mails().mailsBackground.Get()->FindChild(n::PAGES);
        for (int p = 1; p <= MailsController::PAGE_BUTTONS; ++p)
            EXPECT_EQ(pages->FindChild("Page" + std::to_string(p))->ActiveSelf(), p <= c.pages) << "page " << p;
    }
}

TEST_F(MailsScreenTest, PagingWrapsBothWaysAndOnlyForTheMailsList)
{
    OpenGuestScreen();
    GiveMails(15);
    // 15 mails make three pages, so page 3 is the last one and a single step forward has to wrap
    // to page 1.
    Mails().SwitchToSpecificPage(3);
    Mails().SwitchToNextPage("Mails");
    EXPECT_EQ(Mails().CurrentMailPageIndex, 1) << "after the last page comes the first";
    Mails().SwitchToPreviousPage("Mails");
    EXPECT_EQ(Mails().CurrentMailPageIndex, 3) << "before the first page comes the last";
    Mails().SwitchToNextPage("Friends");
    EXPECT_EQ(Mails().CurrentMailPageIndex, 3) << "another list's paging leaves the mails alone";
    // A list that grows to a second page gets that page's button back.
    GiveMails(7);
    Mails().SwitchToSpecificPage(1);
    // The same page buttons are checked before and after the list grows, so Page2 has to be
    // switched back on and not merely left on from the start.
    engine::GameObject* pages = Mails().mailsBackground.Get()->FindChild(n::PAGES);
    EXPECT_FALSE(pages->FindChild("Page2")->ActiveSelf());
    GiveMails(8);
    Mails().SwitchToSpecificPage(1);
    EXPECT_TRUE(pages->FindChild("Page2")->ActiveSelf());
}

TEST_F(MailsScreenTest, RowsShowTypeStateAndTint)
{
    OpenGuestScreen();
    GiveMails(3, MailType::FriendMessage);
    auto& list = game::GameConfigurationManager::Of(Game()).playerMailInGameList;
    // Index 1 is row 2 and index 2 is row 3. Both are changed before the page is drawn, because
    // the rows take their icons and tint from the mails at that moment.
    list[1]->isRead = true;
    list[2]->type = static_cast<MailType>(12); // a type this client does not know
    Mails().SwitchToSpecificPage(1);
    // The type and state icons are told apart by whether their Image component is enabled, not by
    // whether their object is active.
    auto enabled = [&](int row, const std::string& path)
    { return Row(row).FindChild(path)->GetComponent<engine::Image>()->IsEnabled(); };
    EXPECT_TRUE(enabled(1, "MailType/FriendMessage"));
    EXPECT_FALSE(enabled(1, "MailType/Welcome"));
    EXPECT_TRUE(enabled(1, "MailState/MailUnread"));
    EXPECT_FALSE(enabled(1, "MailState/MailRead"));
    EXPECT_TRUE(enabled(2, "MailState/MailRead"));
    EXPECT_EQ(Row(1).GetComponent<engine::Image>()->color, PlayerMailInGame::GetTypeColor(MailType::FriendMessage));
    EXPECT_EQ(Row(3).GetComponent<engine::Image>()->color, engine::Color::White()) << "an unknown type is white";
    // Compares shared pointers: the row must hold the very mail of the list, not an equal copy, or
    // a change made through the row would miss the list.
    EXPECT_EQ(Row(1).GetComponent<game::MailInfoController>()->playerMailInGame, list[0]);
}

TEST_F(MailsScreenTest, OpeningTheFirstMailOfPageTwoMarksTheEighthReadAndTellsTheBackend)
{
    OpenGuestScreen();
    GiveMails(9);
    Mails().SwitchToSpecificPage(2);
    // Row 1 of page 2 is index (2 - 1) * 7 + 0 = 7, the mail with id 8. Using the row alone would
    // mark mail 1 read, which the loop below catches by checking the whole list.
    Mails().OpenMessage(1);
    StepSeconds(0.2f);
    const auto& list = game::GameConfigurationManager::Of(Game()).playerMailInGameList;
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->IsRead(), i == 7) << "mail " << i + 1;
    ASSERT_FALSE(http->Calls().empty());
    EXPECT_EQ(SentActions().back(), "UpdateMailStatusIsRead");
    EXPECT_EQ(http->Calls().back().FormValue("MessageID"), "8");
    EXPECT_TRUE(Mails().messagePanel.Get()->ActiveSelf());
    EXPECT_FALSE(Mails().mailsBackground.Get()->ActiveSelf());
    engine::GameObject* types = Mails().messagePanel.Get()->FindChild(n::MESSAGE_TYPES);
    EXPECT_TRUE(types->FindChild("Welcome")->ActiveSelf());
    EXPECT_FALSE(types->FindChild("FriendMessage")->ActiveSelf());
    EXPECT_EQ(Mails().messagePanel.Get()->FindChild(n::MESSAGE_SENDER)->GetComponent<engine::Text>()->text, "Mail 8");
    // Closing has to forget the current mail as well as swap the panels, since the later actions
    // on a mail work on that pointer.
    Mails().CloseMessage(0);
    EXPECT_EQ(Mails().currentPlayerMailInGame, nullptr);
    EXPECT_TRUE(Mails().mailsBackground.Get()->ActiveSelf());
}

TEST_F(MailsScreenTest, ErasingTheOnlyMailOfAPageGoesBackAPage)
{
    struct Case
    {
        int mails;
        int row;
        int pageAfter;
        std::string firstSubjectAfter;
    };
    // 8 mails: page 2 holds only mail 8. 9 mails: erasing mail 8 leaves mail 9 on page 2.
    const Case cases[] = {{8, 1, 1, "Mail 1"}, {9, 1, 2, "Mail 9"}};
    OpenGuestScreen();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mails);
        GiveMails(c.mails);
        Mails().SwitchToSpecificPage(2);
        // The row is translated through the page: row 1 of page 2 is index 7, so both cases erase
        // id 8. From 8 mails 7 remain, one full page, and the screen falls back to page 1. From 9
        // mails 8 remain, and old mail 9 moves up to index 7, still on page 2.
        Mails().OpenDeletePanel(c.row);
        EXPECT_TRUE(Mails().deletePanel.Get()->ActiveSelf());
        Click(std::string(TopMenuController::OBJECT_NAME) + "/MailsPanel/DeleteMessage/Background/Yes");
        const auto& list = game::GameConfigurationManager::Of(Game()).playerMailInGameList;
        EXPECT_EQ(static_cast<int>(list.size()), c.mails - 1) << "the mail leaves the list at once";
        EXPECT_EQ(Mails().CurrentMailPageIndex, c.pageAfter);
        EXPECT_EQ(RowSubject(1), c.firstSubjectAfter);
        EXPECT_FALSE(Mails().deletePanel.Get()->ActiveSelf());
        EXPECT_EQ(Mails().currentPlayerMailInGame, nullptr);
        EXPECT_EQ(SentActions().back(), "UpdateMailStatusIsErased");
        EXPECT_EQ(http->Calls().back().FormValue("MessageID"), "8");
    }
}

TEST_F(MailsScreenTest, RejectingARequestErasesItAndAcceptsNothing)
{
    OpenGuestScreen();
    GiveMails(2, MailType::FriendRequest);
    Mails().SwitchToSpecificPage(1);
    Mails().OpenMessage(2);
    Click(std::string(TopMenuController::OBJECT_NAME) +
          "/MailsPanel/MessagePanel/MailBackground/Body/MessageType/FriendRequest/RejectButton");
    StepSeconds(0.2f);
    // The whole list of actions is compared, so an acceptance sent by mistake would fail here.
    // Opening the mail sends the read status first, and the rejection then adds the erasing.
    EXPECT_EQ(SentActions(), (std::vector<std::string>{"UpdateMailStatusIsRead", "UpdateMailStatusIsErased"}));
    EXPECT_EQ(http->Calls().back().FormValue("MessageID"), "2");
    EXPECT_EQ(game::GameConfigurationManager::Of(Game()).playerMailInGameList.size(), 1u);
    EXPECT_FALSE(Mails().messagePanel.Get()->ActiveSelf());
}

TEST_F(MailsScreenTest, AnAnswerShorterThanTwoCharactersSendsNothing)
{
    OpenGuestScreen();
    GiveMails(1, MailType::FriendMessage);
    Mails().SwitchToSpecificPage(1);
    Mails().OpenMessage(1);
    // Counted after the mail is opened, because opening it already sends a read status that must
    // not be taken for an answer.
    const std::size_t before = http->Calls().size();
    Mails().OpenAnswerPanel();
    const std::string field = std::string(TopMenuController::OBJECT_NAME) + "/MailsPanel/AnswerFriend/InputField";
    Type(field, "a");
    Mails().AnswerFriendChatMessage();
    StepSeconds(0.2f);
    EXPECT_EQ(http->Calls().size(), before);
    EXPECT_TRUE(Mails().answerPanel.Get()->ActiveSelf()) << "the panel stays open for a longer answer";
    // The ampersand and the equals sign separate fields in a form body. Unless they are encoded,
    // the message would be cut at "Aye " and the rest read as another field.
    Type(field, "Aye & away = now");
    Mails().SendAnswer();
    StepSeconds(0.2f);
    ASSERT_EQ(http->Calls().size(), before + 1);
    EXPECT_EQ(SentActions().back(), "AnswerMessageToFriend");
    EXPECT_EQ(http->Calls().back().FormValue("Message"), "Aye & away = now") << "the text goes whole";
    // The answer goes back to the sender of mail 1, 40 + 1 = 41, and names that mail's id as its
    // parent.
    EXPECT_EQ(http->Calls().back().FormValue("FKReceptorPlayerID"), "41");
    EXPECT_EQ(http->Calls().back().FormValue("ParentId"), "1");
    EXPECT_FALSE(Mails().answerPanel.Get()->ActiveSelf());
    EXPECT_TRUE(Mails().messagePanel.Get()->ActiveSelf());
}

// ---- two captains on the stand-in backend ----

class TwoCaptainsTest : public MailsScreenTest
{
protected:
    // The token is empty until SetUp registers the captain. Swapping it and the email is what lets
    // a single game play both captains in turn.
    struct Captain
    {
        std::string email;
        std::string nick;
        std::string token;
    };
    // The base SetUp registers the menu scene, then the real backend takes the place of the fake
    // client. The runner is made before the calls object that is built from it, and being declared
    // first it is also destroyed last.
    void SetUp() override
    {
        MailsScreenTest::SetUp();
        ASSERT_TRUE(UseBackend());
        runner = std::make_unique<engine::HeadlessRunner>(Game());
        calls = std::make_unique<testing_support::BackendCalls>(
            testing_support::BackendCalls{Game(), *runner, backend->BaseUrl(), {}});
        // Walks over pointers so that the token lands in the anne and mary members; a list of
        // values would fill copies.
        for (Captain* c : {&anne, &mary})
        {
            c->token = calls->Register(*backend, c->email, c->nick, "Sail0r!Gold");
            ASSERT_FALSE(c->token.empty()) << calls->lastFailure;
        }
    }
    // The menu of captain c, once its downloads are in.
    void OpenMenuAs(const Captain& c)
    {
        // Token and email must be set before Load, because the menu starts its downloads with
        // them. Loading replaces the scene, so controllers and objects fetched from an earlier
        // menu must be looked up again, while the configuration belongs to the game and stays.
        game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = c.token;
        LogInAs(c.email);
        Load("TopBar");
        Step();
        ASSERT_TRUE(StepUntil([&] { return Presence().isPlayerConnected; }, 1200));
    }
    game::OnlineStatusOnBDD& Presence()
    {
        return *GetScene().Find(game::OnlineStatusOnBDD::OBJECT_NAME)->GetComponent<game::OnlineStatusOnBDD>();
    }
    // 1-based row of the first mail of that type on page 1, 0 for none.
    int RowOf(MailType type)
    {
        // Index 0 becomes row 1, so the result can go straight to OpenMessage and 0 stays free to
        // mean that nothing was found.
        for (std::size_t i = 0; i < Mails().listToDisplay.size(); ++i)
            if (Mails().listToDisplay[i]->Type() == type)
                return static_cast<int>(i) + 1;
        return 0;
    }
    std::string PostAs(const Captain& c, const char* action, const game::DataBaseHttpCallController::Form& form,
                       const game::DataBaseHttpCallController::Form& query = {})
    {
        // The shared session token is left at captain c afterwards, so whatever the game sends
        // next also goes out as c until OpenMenuAs or another PostAs changes it.
        game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = c.token;
        auto request = game::DataBaseHttpCallController::SendForm(
            Game(), game::DataBaseHttpCallController::BuildRequestUrl(Game(), "Varnholt", action, query), form);
        StepUntil([&] { return request->IsDone(); }, 600);
        return request->NoAnswer() ? "(no answer)" : request->Body();
    }
    // Types a name in the friends screen's search and waits for the backend's answer.
    void Search(const std::string& name)
    {
        // Follows a player's path: friends screen, search page, input field, then the button. The
        // name is given a step to settle before the search is sent, and the menu's return to
        // StandBy marks the end of the exchange.
        Hub().OpenFriendsScreen();
        Click(FRIENDS + "FriendsListBackground/Header/Pages/Search");
        Click(FRIENDS + "FriendsListBackground/Body/SearchBody/Line/GoToInputField");
        Type(FRIENDS + "FriendsListBackground/Body/SearchBody/InputField", name);
        Step();
        Click(FRIENDS + "FriendsListBackground/Body/SearchBody/Line/Search");
        ASSERT_TRUE(StepUntil([&] { return TopMenuController::topMenuStatus(Game()) == Status::StandBy; }, 600));
    }
    std::string ResultText()
    {
        return GetScene()
            .Find(TopMenuController::OBJECT_NAME)
            ->FindChild("FriendsListPanel/FriendsListBackground/Body/SearchResult/Image/ResultText")
            ->GetComponent<engine::Text>()
            ->text;
    }
    bool AnswerTreated(Status status)
    {
        // All three signs have to hold in the same step: the expected status, the treated flag
        // down and the request timer below zero. The status alone would not show that the answer
        // has been handled.
        return StepUntil(
            [&]
            {
                return TopMenuController::topMenuStatus(Game()) == status && !Hub().requestReponseTreated &&
                       Hub().requestTime < 0.0f;
            },
            600);
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<testing_support::BackendCalls> calls;
    Captain anne{"anne@example.com", "Anne Bonny", {}};
    Captain mary{"mary@example.com", "Mary Read", {}};
};

TEST_F(TwoCaptainsTest, ARequestAcceptedFromTheMailsMakesFriendsAndAMessageIsAnswered)
{
    OpenMenuAs(anne);
    Search("mary read"); // names are found whatever their case
    EXPECT_EQ(ResultText(), "Captain Mary Read found. Send a friend request?");
    Click(FRIENDS + "FriendsListBackground/Body/SearchResult/Image/Line/SendInvite");
    ASSERT_TRUE(AnswerTreated(Status::WaitingForSendFriendRequestAnswerResponse));
    EXPECT_TRUE(Hub().statusRequest) << Hub().informationRequest;
    EXPECT_EQ(ResultText(), "Your friend request is on its way.");

    OpenMenuAs(mary);
    auto& config = game::GameConfigurationManager::Of(Game());
    Mails().OpenMailsPanel();
    const int request = RowOf(MailType::FriendRequest);
    ASSERT_NE(request, 0) << "the request came as a mail";
    // RowOf counts from 1, hence the minus one. The id is read now because accepting removes the
    // request mail, and it is compared with the new friend's id afterwards.
    const int anneId = Mails().listToDisplay[static_cast<std::size_t>(request - 1)]->FromPlayerID();
    Mails().OpenMessage(request);
    EXPECT_TRUE(Mails().messagePanel.Get()->FindChild(std::string(n::MESSAGE_TYPES) + "/FriendRequest")->ActiveSelf());
    Click(std::string(TopMenuController::OBJECT_NAME) +
          "/MailsPanel/MessagePanel/MailBackground/Body/MessageType/FriendRequest/AcceptButton");
    // The acceptance's answer downloads the mails, the friends and the fleet again.
    ASSERT_TRUE(StepUntil([&] { return !config.friendList.empty(); }, 1200));
    EXPECT_EQ(config.friendList.front()->playerName, "Anne Bonny");
    EXPECT_EQ(config.friendList.front()->playerAccountID, anneId);
    for (const auto& mail : config.playerMailInGameList)
        EXPECT_NE(mail->Type(), MailType::FriendRequest) << "the request mail is gone";

    // Mary's own id: the receiver of the mails she holds.
    ASSERT_FALSE(config.playerMailInGameList.empty());
    // Once the request is gone the list must still hold some mail, as Mary's id is taken from its
    // first entry. It later proves that Anne's friend entry points back at her.
    const int maryId = config.playerMailInGameList.front()->ReceptorPlayerID();
    ASSERT_GT(maryId, 0);

    // Anne writes from Mary's card; Mary reads it in her mails and answers.
    OpenMenuAs(anne);
    ASSERT_EQ(config.friendList.size(), 1u);
    EXPECT_EQ(config.friendList.front()->playerAccountID, maryId);
    Hub().OpenFriendsScreen();
    // The friend's row carries the player's name in its object name, so this click also checks
    // that Mary is in Anne's list.
    Click(FRIENDS + "FriendsListBackground/Body/Scroll View/Viewport/Content/Friend_Mary Read/FriendButton");
    Click(FRIENDS + "FriendPanel/Top/FriendMessage");
    Type(FRIENDS + "MessageFriend/InputField", "Fair winds, Mary");
    Click(FRIENDS + "MessageFriend/Send");
    // This controller belongs to Anne's menu, so the pointer is good until the next OpenMenuAs
    // loads another scene.
    auto* chat = Hub().friendsControl();
    ASSERT_TRUE(StepUntil([&] { return chat->requestReponseTreated; }, 600));
    EXPECT_TRUE(chat->statusRequest) << chat->informationRequest;
    OpenMenuAs(mary);
    Mails().OpenMailsPanel();
    const int message = RowOf(MailType::FriendMessage);
    ASSERT_NE(message, 0);
    Mails().OpenMessage(message);
    const std::string content = std::string(TopMenuController::OBJECT_NAME) +
                                "/MailsPanel/MessagePanel/MailBackground/Body/MessageType/FriendMessage/";
    EXPECT_EQ(GetScene().Find(content + "MailText")->GetComponent<engine::Text>()->text, "Fair winds, Mary");
    Click(content + "AnswerFriendButton");
    Type(std::string(TopMenuController::OBJECT_NAME) + "/MailsPanel/AnswerFriend/InputField", "And to you, Anne");
    Click(std::string(TopMenuController::OBJECT_NAME) + "/MailsPanel/AnswerFriend/Send");
    ASSERT_TRUE(StepUntil([&] { return Mails().requestReponseTreated; }, 600));
    EXPECT_TRUE(Mails().statusRequest) << Mails().informationRequest;

    // Asks the backend directly instead of opening Anne's menu again. Finding the text there shows
    // that Mary's answer was stored for Anne, not just reported as sent.
    const std::string anneMails =
        PostAs(anne, "DisplayPlayerEmailList", {{"AccountEmail", anne.email}}, {{"Format", "Pipe"}});
    EXPECT_NE(anneMails.find("And to you, Anne"), std::string::npos) << anneMails;
}

TEST_F(TwoCaptainsTest, ASearchTheBackendRefusesSaysWhy)
{
    OpenMenuAs(anne);
    struct Case
    {
        std::string name;
        std::string text;
    };
    // One name belongs to nobody and the other to the searching captain herself. Both refusals
    // must put their reason in the result text and keep the invite button hidden, so no request
    // can follow. The second search runs on the same menu and has to replace the first one's text.
    for (const Case& c : {Case{"Nobody Atall", "No captain is called Nobody Atall."},
                          Case{"Anne Bonny", "Anne Bonny is your own name: you cannot be your own friend."}})
    {
        SCOPED_TRACE(c.name);
        Search(c.name);
        EXPECT_EQ(ResultText(), c.text);
        EXPECT_FALSE(GetScene()
                         .Find(TopMenuController::OBJECT_NAME)
                         ->FindChild("FriendsListPanel/FriendsListBackground/Body/SearchResult/Image/Line/SendInvite")
                         ->ActiveSelf());
    }
}

} // namespace
