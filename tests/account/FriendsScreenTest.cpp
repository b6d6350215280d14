// The friends screen: tabs, the list and its online filter, the search of a captain by name, a
// friend's card redrawn by a refresh, the chat message, and the delete through the top bar.
#include "account/FriendsController.h"
#include "account/FriendsScreenNames.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/TopMenuController.h"
#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::FriendsController;
using game::TopMenuController;
using testing_support::AccountFixture;
using Friend = game::GameConfigurationManager::Friend;
namespace f = game::friends_names;
// Drives the friends screen in a scene built by BuildTopBarScreens, with a fake HTTP client
// standing in for the network. Each test fills the shared friendList or queues answers, then acts
// through the FriendsController or by clicks on object paths. Results are read back from the
// controller's buttons, the texts, the visibility of objects and the recorded calls. The order
// matters: the list has to be filled before a panel is opened or a tab is switched, because those
// calls draw from it.
constexpr const char* BASE = "http://127.0.0.1:8180/Varnholt?Action=";
const std::string SCREEN = std::string(TopMenuController::OBJECT_NAME) + "/FriendsListPanel/";

class FriendsScreenTest : public AccountFixture
{
protected:
    // The fake client goes in before the scene loads, so whatever the hub sends on opening reaches
    // it and not the network. No login name is set here, and several tests count on an empty call
    // list once the scene is up.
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
        UseFakeHttp();
        Load("TopBar");
        Step();
    }
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    FriendsController& Screen() { return *Hub().friendsControl(); }
    // The room decides the rest of the game data: with "None" the map and state are "None" too,
    // otherwise they are "Reef" and "Playing", while the mode stays "FFA" in both cases. The card
    // test relies on the fixed numbers: level 3, and 10 games split into 4 online and 6 solo.
    static std::shared_ptr<Friend> Captain(int id, const std::string& name, bool online, std::string room = "None")
    {
        auto c = std::make_shared<Friend>(id, 2, name, 0, 3, 9000, 1, 2500, "0", 0, 10, 4, 6, 120, online, "");
        c->roomName = std::move(room);
        c->regionName = "eu";
        c->gameMode = "FFA";
        c->gameMap = c->roomName == "None" ? "None" : "Reef";
        c->gameState = c->roomName == "None" ? "None" : "Playing";
        return c;
    }
    void GiveFriends()
    {
        game::GameConfigurationManager::Of(Game()).friendList = {Captain(11, "Anne Bonny", false),
                                                                 Captain(12, "Mary Read", true, "CoveGale")};
    }
    // The controller keeps the buttons of the rows, so the row's name comes from the button's
    // parent: FriendButton under "Friend_Mary Read" gives "Friend_Mary Read". The order is the one
    // on the controller.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const auto& b : Screen().friends)
            names.push_back(b.Get()->GetObject().Parent()->Name());
        return names;
    }
    // Hidden objects too.
    engine::GameObject* At(const std::string& path)
    {
        return GetScene().Find(TopMenuController::OBJECT_NAME)->FindChild("FriendsListPanel/" + path);
    }
    // A missing object fails the test without ending it and gives an empty text, so the null
    // pointer is not followed. An object that is found must carry a Text component.
    std::string TextAt(const std::string& path)
    {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::Text>()->text : std::string();
    }
    // An object counts as shown only if it and its parents are active, so an active child under a
    // closed panel is reported as hidden.
    bool Shown(const std::string& path)
    {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->ActiveInHierarchy();
    }
};

TEST_F(FriendsScreenTest, TabsListEveryFriendOrTheOnesOnline)
{
    GiveFriends();
    Screen().OpenOnlineFriendListPanel();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Friend_Anne Bonny", "Friend_Mary Read"}));
    // Tab 2 keeps the online friends: of 11, offline, and 12, online, just 12 is left.
    Screen().SwitchFriendsCategory(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Friend_Mary Read"}));
    EXPECT_TRUE(Screen().FilterFriendByOnlineStatus);
    // Assigning the list only changes the data; choosing the same tab again is what redraws it,
    // this time with nobody online.
    game::GameConfigurationManager::Of(Game()).friendList = {Captain(11, "Anne Bonny", false)};
    Screen().SwitchFriendsCategory(2);
    EXPECT_TRUE(Listed().empty()) << "nobody online: an empty list";
    EXPECT_TRUE(Shown("FriendsListBackground/Body/EmptyText"));
    Screen().SwitchFriendsCategory(3);
    EXPECT_FALSE(Shown("FriendsListBackground/Body/EmptyText")) << "the search shows no list line";
}

TEST_F(FriendsScreenTest, PagingWrapsOverTheThreeTabsExceptWhileTypingAName)
{
    Screen().OpenOnlineFriendListPanel();
    struct Case
    {
        int from;
        bool next;
        int to;
    };
    // Both ends wrap: back from 1 gives 3 and forward from 3 gives 1. The other two rows are plain
    // moves between 1 and 2.
    for (const Case c : {Case{1, false, 3}, Case{3, true, 1}, Case{1, true, 2}, Case{2, false, 1}})
    {
        Screen().SwitchFriendsCategory(c.from);
        if (c.next)
            Screen().SwitchToNextPage("Friends");
        else
            Screen().SwitchToPreviousPage("Friends");
        EXPECT_EQ(Screen().CurrentFriendListPageIndex, c.to) << c.from << (c.next ? " next" : " previous");
    }
    Screen().SwitchFriendsCategory(3);
    // The open name field is what stops the paging: in the loop above, tab 3 did move on to 1 with
    // the field closed.
    Screen().DisplayInputField();
    Screen().SwitchToNextPage("Friends");
    Screen().SwitchToPreviousPage("Friends");
    EXPECT_EQ(Screen().CurrentFriendListPageIndex, 3) << "no paging while the name field is open";
    Screen().SwitchToNextPage("Mails");
    EXPECT_EQ(Screen().CurrentFriendListPageIndex, 3);
}

TEST_F(FriendsScreenTest, TheSearchButtonNeedsThreeCharacters)
{
    Screen().OpenOnlineFriendListPanel();
    Screen().SwitchFriendsCategory(3);
    Screen().DisplayInputField();
    const std::string field = SCREEN + "FriendsListBackground/Body/SearchBody/InputField";
    // Two characters leave the button hidden and a third brings it out. The step after each typing
    // gives the screen a frame to react before it is read.
    Type(field, "Ma");
    Step();
    EXPECT_FALSE(Shown("FriendsListBackground/Body/SearchBody/Line/Search"));
    Type(field, "Mar");
    Step();
    EXPECT_TRUE(Shown("FriendsListBackground/Body/SearchBody/Line/Search"));
}

TEST_F(FriendsScreenTest, SearchingAFriendsNameInAnotherCaseSendsNothing)
{
    GiveFriends();
    Screen().OpenOnlineFriendListPanel();
    Screen().SwitchFriendsCategory(3);
    Screen().DisplayInputField();
    // Each letter has its case swapped against the stored name, so only a comparison that ignores
    // case finds friend 12. The result line repeats the name as typed, not as stored.
    Type(SCREEN + "FriendsListBackground/Body/SearchBody/InputField", "mARY rEAD");
    Step();
    Click(SCREEN + "FriendsListBackground/Body/SearchBody/Line/Search");
    // Leaves time for a request to go out, so that an empty call list means none was sent.
    StepSeconds(0.2f);
    EXPECT_TRUE(http->Calls().empty());
    EXPECT_EQ(TextAt("FriendsListBackground/Body/SearchResult/Image/ResultText"), "mARY rEAD is already your friend.");
    EXPECT_FALSE(Shown("FriendsListBackground/Body/SearchResult/Image/Line/SendInvite"));
}

TEST_F(FriendsScreenTest, TheCardShowsTheFriendAndARefreshRedrawsIt)
{
    GiveFriends();
    Screen().OpenOnlineFriendListPanel();
    Click(SCREEN + "FriendsListBackground/Body/Scroll View/Viewport/Content/Friend_Mary Read/FriendButton");
    EXPECT_TRUE(Shown("FriendPanel"));
    EXPECT_EQ(TextAt("FriendPanel/Top/PirateName"), "Mary Read");
    EXPECT_EQ(TextAt("FriendPanel/Top/LevelUp/Text"), "3");
    EXPECT_EQ(TextAt("FriendPanel/Bottom/Column2"), "Playing FFA on Reef (Playing)");
    EXPECT_NE(TextAt("FriendPanel/Bottom/Column1").find("Games: 10 (online 4, solo 6)"), std::string::npos);
    // The pointer is kept across the refresh and read again at the end, so the card has to be
    // redrawn in its existing objects, not rebuilt.
    auto* join = At("FriendPanel/Top/FriendJoin")->GetComponent<engine::Button>();
    EXPECT_TRUE(join->IsInteractable()) << "a friend in a room can be joined";

    // The friend left the room: the next refresh redraws the open card.
    auto& list = game::GameConfigurationManager::Of(Game()).friendList;
    // These are new Friend objects with the same ids. The card must take up the new entry for 12,
    // since the old one still says level 3 and a room.
    list = {Captain(11, "Anne Bonny", false), Captain(12, "Mary Read", true)};
    list.back()->currentLevel = 4;
    // Called directly as the redraw that follows a refresh, so no request or answer is needed
    // here.
    Screen().SwitchToFriendListSpecificPage(false);
    EXPECT_EQ(TextAt("FriendPanel/Top/LevelUp/Text"), "4");
    EXPECT_EQ(TextAt("FriendPanel/Bottom/Column2"), "Not in a game");
    EXPECT_FALSE(join->IsInteractable()) << "no room, no join";
}

TEST_F(FriendsScreenTest, AChatMessageGoesWholeAndAOneLetterOneStays)
{
    GiveFriends();
    Screen().OpenOnlineFriendListPanel();
    Screen().OpenOnlineFriendPanel(11);
    Screen().OpenFriendChatPanel();
    const std::string field = SCREEN + "MessageFriend/InputField";
    Type(field, "x");
    Click(SCREEN + "MessageFriend/Send");
    EXPECT_TRUE(http->Calls().empty());
    // Two letters are enough to send. The second text holds & and =, which separate fields in a
    // form body, so it arrives whole only if it is encoded.
    for (const std::string message : {"ok", "Rum & biscuits = joy"})
    {
        http->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
        // A successful send closes the chat and returns to the card, so the second round has to
        // open it again.
        Screen().OpenFriendChatPanel();
        Type(field, message);
        Click(SCREEN + "MessageFriend/Send");
        StepSeconds(0.2f);
        ASSERT_FALSE(http->Calls().empty());
        EXPECT_EQ(http->Calls().back().FormValue("Message"), message);
        EXPECT_EQ(http->Calls().back().FormValue("FKReceptorPlayerID"), "11");
        EXPECT_FALSE(Shown("MessageFriend"));
        EXPECT_TRUE(Shown("FriendPanel")) << "back to the card";
    }
    EXPECT_EQ(http->Calls().size(), 2u);
}

TEST_F(FriendsScreenTest, ADeleteAnsweredClosesTheCardAndRefreshesTheList)
{
    GiveFriends();
    Screen().OpenOnlineFriendListPanel();
    Screen().OpenOnlineFriendPanel(11);
    http->Queue(std::string(BASE) + "DeleteFriend", FakeHttpAnswer::Ok("<Status>Success</Status>"));
    // The row has 20 fields split by |, with the name and the id first. Friend 11 is not in it, so
    // the list installed from it holds 12 alone.
    http->Queue(std::string(BASE) + "RetrieveFriendList",
                FakeHttpAnswer::Ok("Mary Read|12|2|0|3|9000|1|2500|0|10|4|6|120|1|eu|None|None|None|None|2026-12-27"));
    Screen().OpenDeleteFriendPanel();
    Click(SCREEN + "DeleteFriend/Background/Yes");
    // The counter moves when the refreshed list is installed, which comes after the delete's own
    // answer, so this one wait covers both requests.
    ASSERT_TRUE(StepUntil([&] { return Hub().friendRefreshesInstalled > 0; }, 600));
    Step();
    EXPECT_EQ(http->Calls().front().FormValue("PlayerAccountID"), "11");
    ASSERT_EQ(game::GameConfigurationManager::Of(Game()).friendList.size(), 1u);
    EXPECT_FALSE(Shown("FriendPanel"));
    EXPECT_TRUE(Shown("FriendsListBackground"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Friend_Mary Read"})) << "the shown list follows the refresh";
}

} // namespace
