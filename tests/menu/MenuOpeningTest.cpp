// Opening the main menu: the profile download, guest locks, language, device branches and the
// profile row reader.
#include "core/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;
using menu_testing::MenuOpenDef;
using User = game::GameConfigurationManager::AppUserType;
using Device = game::GameConfigurationManager::AppDeviceType;

// Opens the main menu under different settings and checks the state it comes up in. A test queues
// backend answers and fills the save record or a MenuOpenDef first, because opening the menu is
// what uses them; it then opens the menu, steps frames where a download has to land, and looks at
// the record, the requests sent and the objects shown. The default address here holds a plus and
// an at sign so that its encoding can be seen in the request. The profile row reader is tested
// apart, on plain text and a bare SaveData with no menu behind it.
MenuOpenDef LoggedIn(std::string email = "a+b@x.com")
{
    MenuOpenDef def;
    def.user = User::Login;
    def.email = std::move(email);
    return def;
}

TEST_F(MainMenuFixture, GuestSendsNoProfileRequestAndFindsAccountButtonsLocked)
{
    Open();
    EXPECT_TRUE(CallsOf("DisplayProfil").empty());
    for (const char* name : {"LairButton", "StoreButton", "NameButton"})
    {
        engine::Button* button = ButtonNamed(name);
        // Stops the test on a missing button, since the checks below go through the pointer.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->IsInteractable()) << name;
        EXPECT_FALSE(button->IsEnabled()) << name;
    }
    // The counter-check: a guest can still reach the game modes, so the lock covers particular
    // buttons and not the whole menu.
    EXPECT_TRUE(ButtonNamed("GameModeButton")->IsInteractable());
}

TEST_F(MainMenuFixture, LoggedInPlayerDownloadsTheProfileOncePerOpeningWithTheAddressEncoded)
{
    // Queued before Open, which starts the download. In this row 40 shots and 25 hits give the 15
    // misses expected below.
    Answer(engine::FakeHttpAnswer::Ok("1|2|3|4|5|40|25|7|8|9|5|900|77\n"));
    Open(LoggedIn());
    StepUntil([&] { return Record().data_GoldInLair == 900; }, 30);
    auto calls = CallsOf("DisplayProfil");
    // An assertion and not an expectation, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    // A bare plus in a query string is commonly decoded as a space, so a+b must travel as a%2Bb.
    EXPECT_NE(calls[0].url.find("AccountEmail=a%2Bb%40x.com"), std::string::npos) << calls[0].url;
    EXPECT_EQ(calls[0].QueryValue("Format"), "Pipe");
    EXPECT_EQ(Record().data_Hits, 25);
    EXPECT_EQ(Record().data_HitMiss, 15);
    EXPECT_EQ(Record().data_PlayerLvl, 5);

    // Coming back to the menu downloads again.
    Answer(engine::FakeHttpAnswer::Ok("1|2|3|4|5|40|25|7|8|9|5|950|77\n"));
    Open(LoggedIn());
    StepUntil([&] { return Record().data_GoldInLair == 950; }, 30);
    // The list of calls keeps growing across openings: one from the first and one from the second
    // make two.
    EXPECT_EQ(CallsOf("DisplayProfil").size(), 2u);
}

TEST_F(MainMenuFixture, HttpErrorStatusChangesNothing)
{
    Record().data_GoldInLair = 123;
    // The body is a well-formed row that would set the gold to 900, so the status alone has to
    // keep it out of the record.
    Answer(engine::FakeHttpAnswer::Status(500, "1|2|3|4|5|40|25|7|8|9|5|900|77"));
    Open(LoggedIn());
    Step(10);
    EXPECT_EQ(Record().data_GoldInLair, 123);
    EXPECT_EQ(Record().data_Cannons, 0);
}

// Each case starts from the same prefilled record, so a field the reader leaves alone shows its
// old value and a field it writes shows the row's. Counting from 0, field 0 is the time played, 1
// the pirates, 5 the shots, 6 the hits, 10 the level, 11 the gold and 12 the best run. Misses are
// not sent but worked out as shots minus hits: 40 - 25 = 15, and 10 - 12 = -2 is stored as it is.
// Blank level and gold keep the old 7 and 300, while the other blank fields become zero.
TEST(ProfileRow, FieldsGoToTheRecord)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool rowRead;
        int hits, misses, level, gold, pirates;
        float played;
        int bestRun;
    };
    // The record starts with level 7, gold 300, 9 pirates, 50 s played and a best run of 500.
    const Case cases[] = {
        {"whole row", "3723|1|2|3|4|40|25|6|7|8|5|900|1000", true, 25, 15, 5, 900, 1, 3723.0f, 1000},
        {"later row wins", "1|1|1|1|1|10|5|1|1|1|2|20|0\n2|2|2|2|2|40|25|2|2|2|5|900|8450", true, 25, 15, 5, 900, 2,
         2.0f, 8450},
        {"the backend's best, also when smaller", "1|1|1|1|1|10|5|1|1|1|2|20|120", true, 5, 5, 2, 20, 1, 1.0f, 120},
        {"a row without the best keeps it", "1|1|1|1|1|10|5|1|1|1|2|20", true, 5, 5, 2, 20, 1, 1.0f, 500},
        {"more hits than shots", "0|0|0|0|0|10|12|0|0|0|1|0|0", true, 12, -2, 1, 0, 0, 0.0f, 0},
        {"no statistics yet", "||||||||||||", true, 0, 0, 7, 300, 0, 0.0f, 0},
        {"short row skipped", "1|2|3", false, 4, 1, 7, 300, 9, 50.0f, 500},
        {"unreadable row skipped", "x|1|2|3|4|40|25|6|7|8|5|900|0", false, 4, 1, 7, 300, 9, 50.0f, 500},
        {"no row at all", "Success", false, 4, 1, 7, 300, 9, 50.0f, 500},
        {"empty answer", "", false, 4, 1, 7, 300, 9, 50.0f, 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that nothing read from one row reaches the next.
        game::SaveData record;
        record.data_PlayerLvl = 7;
        record.data_GoldInLair = 300;
        record.data_KillPirates = 9;
        record.data_TimePassed = 50.0f;
        record.data_Hits = 4;
        record.data_HitMiss = 1;
        record.data_BestGoldInOneRun = 500;
        EXPECT_EQ(game::MenuManager::FormatProfilData(c.text, record), c.rowRead);
        EXPECT_EQ(record.data_Hits, c.hits);
        EXPECT_EQ(record.data_HitMiss, c.misses);
        EXPECT_EQ(record.data_PlayerLvl, c.level);
        EXPECT_EQ(record.data_GoldInLair, c.gold);
        EXPECT_EQ(record.data_KillPirates, c.pirates);
        EXPECT_FLOAT_EQ(record.data_TimePassed, c.played);
        EXPECT_EQ(record.data_BestGoldInOneRun, c.bestRun);
    }
}

TEST_F(MainMenuFixture, StoredLanguageIsAppliedAndNoneLeavesTheCurrentOne)
{
    struct Case
    {
        std::optional<std::string> stored;
        const char* before;
        const char* after;
    };
    // Where a known language is stored, the starting one differs from it, so doing nothing would
    // fail. With no stored name, or one the menu does not know, the starting language has to
    // survive.
    const Case cases[] = {{"Spanish", "en", "es"},
                          {"French", "en", "fr"},
                          {"English", "fr", "en"},
                          {std::nullopt, "fr", "fr"},
                          {"Klingon", "es", "es"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        auto& localisation = Game().Service<engine::Localisation>();
        // Set before opening, because opening is what replaces it.
        localisation.SetLanguage(c.before);
        Record().data_Langage = c.stored; // the menu reads it from the record
        Open();
        EXPECT_EQ(localisation.Language(), c.after);
    }
}

TEST_F(MainMenuFixture, DeviceDecidesFocusAndTheVideoAndControlsEntries)
{
    Open();
    Menu().Options();
    EXPECT_TRUE(Shown("VideoButton"));
    EXPECT_TRUE(Shown("ControlsButton"));
    EXPECT_EQ(Menu().lastObjectSelected.Get(), Find("GameModeButton"));

    MenuOpenDef mobile;
    mobile.device = Device::Mobile;
    Open(mobile);
    Menu().Options();
    EXPECT_FALSE(Shown("VideoButton"));
    EXPECT_FALSE(Shown("ControlsButton"));
    // The audio entry is still shown, which proves that the options page is open and that the two
    // entries above are hidden by the device.
    EXPECT_TRUE(Shown("AudioButton"));
}

TEST_F(MainMenuFixture, OpensOnTheMainPanelWithThePagesHiddenAndTheVersionShown)
{
    Open();
    EXPECT_EQ(Menu().currentActivePanel.Get(), Find("MainPanel"));
    EXPECT_TRUE(Shown("MainPanel"));
    for (const char* hidden : {"GameModePanel", "OptionsPanel", "LairPanel", "ShopPanel", "Loading Bar", "VideoMenu",
                               "Shop_ShipsPanel", "SwitchShopPanel"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    const std::string version = Find("GameVersion")->GetComponent<engine::Text>()->text;
    // A match at position 0 makes this a prefix test. The prefix is 8 characters long, so the size
    // check below asks for some text after it.
    EXPECT_EQ(version.rfind("Version ", 0), 0u) << version;
    EXPECT_GT(version.size(), 8u);
    // The account screens' places exist for them to fill.
    for (const char* place : {"TopMenu", "PlayerPanel", "MailsPanel", "FriendsListPanel", "TransactionPanel",
                              "ConnectionTester", "LeaderboardManager", "Music_Source", "SFX_Source", "Voices_Source"})
        EXPECT_NE(Find(place), nullptr) << place;
}

TEST_F(MainMenuFixture, BackFromAShipTrialOpensTheShipShop)
{
    MenuOpenDef def;
    def.soloMode = game::SoloMode::TryShip;
    Open(def);
    EXPECT_TRUE(Shown("Shop_ShipsPanel"));
    EXPECT_EQ(Menu().currentActivePanel.Get(), Find("Shop_ShipsPanel"));

    // The same definition is opened again with another mode, so the ship shop from the first
    // opening must not linger.
    def.soloMode = game::SoloMode::FreeMode;
    Open(def);
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("ShopPanel"));
}

} // namespace
