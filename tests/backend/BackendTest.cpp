/*
 * Drives the game backend over HTTP with the fixture's Get, Post and Register and compares the
 * text that comes back. Answers are taken apart with Tag, Lines and Fields, and several tests then
 * ask the database directly through Query1, so that a friendly answer cannot hide a wrong row.
 * Steps within a test run in sequence and build on the tokens, rows and balances left by earlier
 * ones, so moving a step changes the numbers expected after it. The fixture's storage_ is used to
 * prepare rows behind the server's back, and its now_ to move the clock.
 */
#include "backend/Crypto.h"
#include "tests/backend/BackendFixture.h"

#include <map>
#include <sstream>

namespace
{
// Splits at line feeds, and a final line feed adds no empty last entry: "a\nb\n" gives two lines
// and an empty body gives none. The size is therefore the number of rows in a pipe answer. A
// carriage return would stay attached to the end of its line.
std::vector<std::string> Lines(const std::string& body)
{
    std::vector<std::string> lines;
    std::stringstream in(body);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
// One more than the number of separators: "50|5|5" has two pipes and three fields. An empty line
// still counts as one field, and a pipe that slipped into a value would raise the count, which is
// how forged columns show up.
int Fields(const std::string& line)
{
    return static_cast<int>(std::count(line.begin(), line.end(), '|')) + 1;
}
} // namespace

// Pins the number of rows and of fields per row, because anything that reads these rows by
// position breaks when a column is added or dropped.
TEST_F(BackendFixture, DefinitionActionsAnswerTheirRows)
{
    struct Case
    {
        // Follows "Action=" in the URL, so it holds the action's name and then any further
        // parameters.
        const char* query;
        int rows;
        int fields;
    };
    const Case cases[] = {{"GameSettingExperienceDefinition&Format=Pipe", 1, 9},
                          {"GameSettingPhysicsGameplayDefinition&Format=Pipe", 1, 8},
                          {"DisplayShipDefinition&Format=Pipe", 17, 34},
                          {"DisplayItemDefinition&Format=Pipe", 12, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const auto body = Get(std::string("/VarnholtDefinition?Action=") + c.query);
        EXPECT_EQ(body.find('\r'), std::string::npos);
        const auto lines = Lines(body);
        // A wrong row count leaves the whole test, not just this turn of the loop, so the later
        // tables go unchecked until it is right.
        ASSERT_EQ(static_cast<int>(lines.size()), c.rows);
        for (const auto& line : lines)
            EXPECT_EQ(Fields(line), c.fields) << line;
    }
    // The shape alone would let two swapped numbers pass, so this one row is compared in full,
    // including the line feed that ends it.
    EXPECT_EQ(Get("/VarnholtDefinition?Action=GameSettingExperienceDefinition&Format=Pipe"),
              "50|5|5|5|250|1000|100|150|250\n");
    // With Format=String the values come back in named tags instead of piped rows, hence Tag here
    // and not Lines.
    const auto versions = Get("/VarnholtDefinition?Action=GameSettingApplicationDefinition&Format=String"
                              "&AllReleaseVersion=true&ApplicationMode=Release");
    EXPECT_EQ(Tag(versions, "Status"), "Success");
    EXPECT_EQ(Tag(versions, "StringValue"), "0.1.0");
}

// A known script answers 200 even when it refuses, and the refusal is in the Status tag of the
// body. Only a path that is no script at all gives an HTTP error, which the last check covers.
TEST_F(BackendFixture, UnknownOrMalformedRequestsGetAFailureStatus)
{
    struct Case
    {
        const char* path;
        int status;
    };
    // The cases are, in order: an action nobody knows, no action, a known action sent to another
    // script, the action given twice, and an action that needs a session called without one.
    const Case cases[] = {{"/Varnholt?Action=NoSuchAction", 200},
                          {"/Varnholt", 200},
                          {"/VarnholtLogin?Action=DisplayScore", 200}, // known action, wrong script
                          {"/Varnholt?Action=DisplayScore&Action=DisplayProfil", 200},
                          {"/Varnholt?Action=DisplayOwnedShip&Format=Pipe", 200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Zero is no HTTP status, so a value left over from an earlier request cannot satisfy the
        // check.
        int status = 0;
        const auto body = Get(c.path, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Tag(body, "Status"), "Error");
    }
    int status = 0;
    Get("/NotAScript?Action=Login", &status);
    EXPECT_EQ(status, 404);
}

// One long story on purpose: the friend request needs both accounts, the mail needs the
// friendship, and the answer needs the mail's id. A failure early on usually makes later checks
// fail too, so read the first one.
TEST_F(BackendFixture, TwoCaptainsSignUpTradeMailAndBefriend)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    auto mary = Register("mary@example.org", "MaryRead");
    // Without a token the session requests below would be refused, and the test would report many
    // errors for one cause.
    ASSERT_FALSE(anne.token.empty());

    // Profile and fleet of a new captain: default ships, starting gold.
    auto profile = Post("Varnholt", "DisplayOnlineProfil", {{"AccountEmail", anne.email}, {"SessionToken", anne.token}},
                        "&Format=Pipe");
    // A new captain starts with 5000 gold, the ninth field, and the purchase further down is
    // reckoned from it.
    EXPECT_EQ(profile, anne.id + "|AnneBonny|1|100100201|1|0|0|0|5000|0|0|0|0|0\n");
    auto fleet = Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", anne.email}, {"SessionToken", anne.token}},
                      "&Format=Pipe");
    // Two rows because a new captain owns two ships. Only the row of ship 100100201 is looked for,
    // wherever it stands, so the order of the rows is left open.
    EXPECT_EQ(Lines(fleet).size(), 2u);
    EXPECT_NE(fleet.find("100100201|100100201|1|100102100,100102200,100102300,100102400,100102500,100102600,"
                         "100102700,100102800|100101101:0|0|100"),
              std::string::npos)
        << fleet;

    // Buy an item: priced here, stored on the ship.
    auto bought = Post("VarnholtShopTransaction", "BuyItem",
                       {{"AccountEmail", anne.email},
                        {"SessionToken", anne.token},
                        {"EntityID", "100100201"},
                        {"ConsumableEntityID", "100101104"}});
    EXPECT_TRUE(IsSuccess(bought)) << bought;
    // The request named no price, so 1200 is the server's own figure. The balance check that
    // follows is 5000 - 1200 = 3800.
    EXPECT_EQ(Tag(bought, "IntegerValue"), "1200");
    EXPECT_EQ(Query1("SELECT gold FROM accounts WHERE id = ?", {std::stoll(anne.id)}), "3800");

    // Friend request, found by name, accepted by the other side.
    auto found = Post("Varnholt", "SearchingFriendRequest",
                      {{"AccountEmail", anne.email}, {"SessionToken", anne.token}, {"NickName", "maryread"}});
    // The search was for "maryread" and the answer gives "MaryRead": case is ignored in the
    // lookup, and the name comes back as it was registered.
    EXPECT_EQ(Tag(found, "StringValue"), "MaryRead");
    EXPECT_TRUE(
        IsSuccess(Post("Varnholt", "FriendRequest",
                       {{"AccountEmail", anne.email}, {"SessionToken", anne.token}, {"NickName", "MaryRead"}})));
    // The same request sent again must be told apart from a new one, so the reason is checked and
    // not just the failure.
    EXPECT_EQ(Tag(Post("Varnholt", "FriendRequest",
                       {{"AccountEmail", anne.email}, {"SessionToken", anne.token}, {"NickName", "MaryRead"}}),
                  "Information"),
              "Friends.RequestAlreadySent");
    auto maryMails = Post("Varnholt", "DisplayPlayerEmailList",
                          {{"AccountEmail", mary.email}, {"SessionToken", mary.token}}, "&Format=Pipe");
    // The request reaches the other captain as a mail whose row names the sender's id first and
    // the receiver's second. The start of the row is left out because it holds the mail's own id,
    // not known here.
    EXPECT_NE(maryMails.find("|" + anne.id + "|" + mary.id + "|FriendRequest|0|0"), std::string::npos) << maryMails;
    EXPECT_TRUE(
        IsSuccess(Post("Varnholt", "AcceptFriendRequest",
                       {{"AccountEmail", mary.email}, {"SessionToken", mary.token}, {"FuturFriendID", anne.id}})));

    auto friends = Post("Varnholt", "RetrieveFriendList", {{"AccountEmail", anne.email}, {"SessionToken", anne.token}},
                        "&Format=Pipe");
    ASSERT_EQ(Lines(friends).size(), 1u);
    EXPECT_EQ(Fields(Lines(friends)[0]), 20);
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix: the row must open with the friend's name and id.
    EXPECT_EQ(Lines(friends)[0].rfind("MaryRead|" + mary.id + "|", 0), 0u) << friends;
    EXPECT_NE(friends.find("|0|None|None|None|None|None|"), std::string::npos) << friends;

    // A mail between friends, read and erased by its owner only.
    EXPECT_TRUE(IsSuccess(Post("Varnholt", "SendMessageToFriend",
                               {{"AccountEmail", anne.email},
                                {"SessionToken", anne.token},
                                {"FKReceptorPlayerID", mary.id},
                                {"Message", "Meet at the cove & bring rum"}})));
    // The friend request also arrived as a mail to the same captain, so the type is needed to pick
    // out the message. The id is kept as text because it goes both into forms and into the
    // expected row.
    const auto mailId =
        Query1("SELECT id FROM mails WHERE to_account = ? AND mail_type = 'FriendMessage'", {std::stoll(mary.id)});
    ASSERT_FALSE(mailId.empty());
    maryMails = Post("Varnholt", "DisplayPlayerEmailList", {{"AccountEmail", mary.email}, {"SessionToken", mary.token}},
                     "&Format=Pipe");
    // The ampersand separates form fields on the wire, so finding it intact shows that the text
    // was encoded and decoded once each way.
    EXPECT_NE(maryMails.find(mailId + "|AnneBonny|Meet at the cove & bring rum|0|" + anne.id + "|" + mary.id +
                             "|FriendMessage|0|0"),
              std::string::npos)
        << maryMails;
    // The sender knows the mail's id but is not its receiver, so a valid session and a real id are
    // not enough to erase it.
    EXPECT_FALSE(IsSuccess(Post("Varnholt", "UpdateMailStatusIsErased",
                                {{"AccountEmail", anne.email}, {"SessionToken", anne.token}, {"MessageID", mailId}})));
    EXPECT_TRUE(IsSuccess(Post("Varnholt", "UpdateMailStatusIsRead",
                               {{"AccountEmail", mary.email}, {"SessionToken", mary.token}, {"MessageID", mailId}})));
    EXPECT_TRUE(IsSuccess(Post("Varnholt", "AnswerMessageToFriend",
                               {{"AccountEmail", mary.email},
                                {"SessionToken", mary.token},
                                {"FKReceptorPlayerID", anne.id},
                                {"Message", "Aye"},
                                {"ParentId", mailId}})));
    // Shows that the refused erase left the row alone, and that reading and answering the mail do
    // not erase it either.
    EXPECT_EQ(Query1("SELECT erased FROM mails WHERE id = ?", {std::stoll(mailId)}), "0");
}

// A refusal must give the right reason and also leave gold and fleet as they were. The final
// repair shows that the same account can still trade, so the refusals above did not come from a
// broken setup.
TEST_F(BackendFixture, RefusalsChangeNothing)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    auto mary = Register("mary@example.org", "MaryRead");
    const std::int64_t anneId = std::stoll(anne.id);
    storage_->Execute("UPDATE accounts SET global_xp = 4500 WHERE id = ?", {anneId}); // level 2
    // Worn down so that there is something to repair. Both repair requests below are priced from
    // this value, so changing it changes the 1740.
    storage_->Execute("UPDATE owned_ships SET condition_of_use = 40 WHERE account_id = ? AND entity_id = 100100201",
                      {anneId});
    // Takes the form by value and adds the session to that copy, so a case lists only what makes
    // it special.
    auto shop = [&](const std::string& action, httplib::Params form)
    {
        form.emplace("AccountEmail", anne.email);
        form.emplace("SessionToken", anne.token);
        return Post("VarnholtShopTransaction", action, form);
    };
    struct Case
    {
        const char* what;
        std::string body;
        const char* information;
    };
    // The requests are sent while this array is being built, in the order written, before the loop
    // looks at any answer. A wrong password and an unknown e-mail expect the same reason, so an
    // answer does not tell whether an address is registered.
    const Case cases[] = {
        {"wrong password", Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", "not-it"}}),
         "Login.System.LoginFailed"},
        {"unknown e-mail", Post("VarnholtLogin", "Login", {{"AccountEmail", "x@example.org"}, {"Password", "not-it"}}),
         "Login.System.LoginFailed"},
        {"wrong token",
         Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", anne.email}, {"SessionToken", "deadbeef"}}),
         "Login.System.SessionInvalid"},
        {"someone else's token",
         Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", anne.email}, {"SessionToken", mary.token}}),
         "Login.System.SessionInvalid"},
        {"repair price lowered", shop("RepairShip", {{"EntityID", "100100201"}, {"GoldCost", "1"}}),
         "Login.System.InvalidTransaction"},
        {"not enough gold", shop("BuyShip", {{"EntityID", "100100101"}}), "Login.System.NotEnoughGold"},
        {"unknown ship", shop("BuyShip", {{"EntityID", "100100999"}}), "Login.System.UnknownShip"},
        {"bot ship", shop("BuyShip", {{"EntityID", "100100402"}}), "Login.System.UnknownShip"},
        {"upgrade level skipped", shop("BuyUpgrade", {{"EntityID", "100100201"}, {"UpgradeEntityID", "100102102"}}),
         "Login.System.InvalidTransaction"},
        {"ingots conjured",
         shop("AddIngotUsedTransaction", {{"IngotUsed", "1"}, {"ExperienceGained", "0"}, {"GoldGained", "99999"}}),
         "Login.System.InvalidTransaction"},
        {"items conjured",
         shop("UpdateShipItems", {{"EntityID", "100100201"},
                                  {"WeaponItem1", "100101101"},
                                  {"Weaponvalue1", "9"},
                                  {"PowerItem1", "100101201"},
                                  {"Powervalue1", "0"}}),
         "Login.System.InvalidTransaction"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tag(c.body, "Status"), "Error") << c.body;
        EXPECT_EQ(Tag(c.body, "Information"), c.information) << c.body;
        // Tag gives "(absent)" when the body has no such tag, so this asserts that a refusal
        // carries no password field.
        EXPECT_EQ(Tag(c.body, "password"), "(absent)");
    }
    // Read after all the refused requests have run, so a charge by any one of them would show. The
    // count of 2 is the starting fleet: neither refused ship purchase added a row.
    EXPECT_EQ(Query1("SELECT gold FROM accounts WHERE id = ?", {anneId}), "5000");
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM owned_ships WHERE account_id = ?", {anneId}), "2");

    // The honest repair goes through at the server's price.
    auto repaired = shop("RepairShip", {{"EntityID", "100100201"}, {"GoldCost", "1740"}});
    // The client states the cost and the server compares it with its own: 1 was refused above,
    // 1740 is accepted. The balance then falls from 5000 to 3260.
    EXPECT_EQ(Tag(repaired, "IntegerValue"), "1740") << repaired;
    EXPECT_EQ(Query1("SELECT gold FROM accounts WHERE id = ?", {anneId}), "3260");
}

// Follows three codes for one account: the first is left to expire, the second is used up by wrong
// guesses, the third is validated and permits exactly one reset.
TEST_F(BackendFixture, CodesExpireDieAfterFiveTriesAndGateTheReset)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    // Sends a derived key and its salt, never the password. The login near the end posts the plain
    // "new-secret", so the server has to repeat the derivation with the recorded salt, and the
    // 1000 rounds and 20 bytes must match what it uses.
    const auto reset = [&](const char* password)
    {
        const auto salt = *backend::Crypto::RandomBytes(20);
        return Post("VarnholtLogin", "RecordNewPassword",
                    {{"AccountEmail", anne.email},
                     {"Password", backend::Crypto::Base64Encode(backend::Crypto::Pbkdf2Sha1(password, salt, 1000, 20))},
                     {"Salt", backend::Crypto::Base64Encode(salt)}});
    };
    // No code has been validated yet, so knowing the e-mail alone must not be enough to set a
    // password.
    EXPECT_EQ(Tag(reset("stolen"), "Information"), "Login.System.ResetNotAuthorised");

    ASSERT_TRUE(IsSuccess(Post("VarnholtLogin", "AskTemporaryCode", {{"AccountEmail", anne.email}})));
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM codes WHERE code_hash = ?", {LatestCode(anne.email)}), "0"); // hashed
    // Moves the clock 960 seconds on without waiting. The code is the right one, so its age is the
    // only reason left to refuse it.
    now_ += 16 * 60;
    EXPECT_EQ(Tag(Post("VarnholtLogin", "ValidateTemporaryCode",
                       {{"AccountEmail", anne.email}, {"Code", LatestCode(anne.email)}}),
                  "Information"),
              "Login.System.CodeExpired");

    ASSERT_TRUE(IsSuccess(Post("VarnholtLogin", "AskTemporaryCode", {{"AccountEmail", anne.email}})));
    const auto code = LatestCode(anne.email);
    // Picks a guess that is certain to be wrong: if the real code happens to be 000000, the guess
    // becomes 111111.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i)
        Post("VarnholtLogin", "ValidateTemporaryCode", {{"AccountEmail", anne.email}, {"Code", wrong}});
    // The sixth try carries the correct code and is still refused, so the five wrong ones have
    // killed the code and not just been counted.
    EXPECT_EQ(Tag(Post("VarnholtLogin", "ValidateTemporaryCode", {{"AccountEmail", anne.email}, {"Code", code}}),
                  "Information"),
              "Login.System.TooManyAttempts");

    // Asking again gives a new code with its own tries, otherwise the account would stay locked
    // out after the five failures.
    ASSERT_TRUE(IsSuccess(Post("VarnholtLogin", "AskTemporaryCode", {{"AccountEmail", anne.email}})));
    ASSERT_TRUE(IsSuccess(Post("VarnholtLogin", "ValidateTemporaryCode",
                               {{"AccountEmail", anne.email}, {"Code", LatestCode(anne.email)}})));
    EXPECT_TRUE(IsSuccess(reset("new-secret")));
    EXPECT_EQ(Tag(reset("again"), "Information"), "Login.System.ResetNotAuthorised"); // the grant is used up
    EXPECT_FALSE(
        IsSuccess(Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", anne.password}})));
    EXPECT_TRUE(IsSuccess(Post("VarnholtLogin", "Login", {{"AccountEmail", anne.email}, {"Password", "new-secret"}})));
    // The old session ended with the reset.
    EXPECT_FALSE(IsSuccess(
        Post("VarnholtLogin", "DeleteAccount", {{"AccountEmail", anne.email}, {"SessionToken", anne.token}})));
}

// Covers text that could break the answer format, which separates fields with pipes, rows with
// line breaks and named values with tags. Names and e-mails of that kind are refused outright,
// while a mail text is accepted and defused.
TEST_F(BackendFixture, HostileInputIsRefusedAndStoresNothing)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    // A valid key and salt shared by the cases, so that each form has one thing wrong with it and
    // is refused for that alone.
    const auto key = backend::Crypto::Base64Encode(backend::Crypto::Pbkdf2Sha1("pw", {1, 2, 3}, 1000, 20));
    const auto salt = backend::Crypto::Base64Encode({1, 2, 3});
    struct Case
    {
        const char* what;
        httplib::Params form;
    };
    // The e-mails all differ, so no case can be refused merely because an earlier one had taken
    // its address.
    const Case cases[] = {
        {"pipe in name",
         {{"AccountEmail", "e1@x.org"}, {"AccountPlayerName", "Bad|Name"}, {"Password", key}, {"Salt", salt}}},
        {"line break in name",
         {{"AccountEmail", "e2@x.org"}, {"AccountPlayerName", "Bad\nName"}, {"Password", key}, {"Salt", salt}}},
        {"tag in name",
         {{"AccountEmail", "e3@x.org"}, {"AccountPlayerName", "<Status>"}, {"Password", key}, {"Salt", salt}}},
        {"tag word in name",
         {{"AccountEmail", "e4@x.org"}, {"AccountPlayerName", "Status"}, {"Password", key}, {"Salt", salt}}},
        {"over-long name",
         {{"AccountEmail", "e5@x.org"},
          {"AccountPlayerName", std::string(500, 'a')},
          {"Password", key},
          {"Salt", salt}}},
        {"missing salt", {{"AccountEmail", "e6@x.org"}, {"AccountPlayerName", "Fine"}, {"Password", key}}},
        {"key not base64",
         {{"AccountEmail", "e7@x.org"}, {"AccountPlayerName", "Fine"}, {"Password", "%%%"}, {"Salt", salt}}},
        {"pipe in e-mail",
         {{"AccountEmail", "e8|1@x.org"}, {"AccountPlayerName", "Fine"}, {"Password", key}, {"Salt", salt}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tag(Post("VarnholtLogin", "CreationAccount", c.form), "Status"), "Error");
    }
    // Only the captain registered at the top may exist. This has to run before the second captain
    // is registered below.
    EXPECT_EQ(Query1("SELECT COUNT(*) FROM accounts"), "1");

    // A non-number where a number goes, and a mail body that tries to forge rows and tags.
    auto body = Post("VarnholtShopTransaction", "BuyItem",
                     {{"AccountEmail", anne.email},
                      {"SessionToken", anne.token},
                      {"EntityID", "100100201 OR 1=1"},
                      {"ConsumableEntityID", "100101104"}});
    // The digits at the front are not taken as the number: a value that is not wholly numeric
    // counts as missing.
    EXPECT_EQ(Tag(body, "Information"), "Login.System.ParameterMissing");
    auto mary = Register("mary@example.org", "MaryRead");
    // Writes the friendship straight into the table, one row for each direction, which skips the
    // request and leaves no request mail in the list read below.
    storage_->Execute("INSERT INTO friendships (account_id, friend_id) VALUES (?, ?), (?, ?)",
                      {std::stoll(anne.id), std::stoll(mary.id), std::stoll(mary.id), std::stoll(anne.id)});
    ASSERT_TRUE(IsSuccess(Post("Varnholt", "SendMessageToFriend",
                               {{"AccountEmail", anne.email},
                                {"SessionToken", anne.token},
                                {"FKReceptorPlayerID", mary.id},
                                {"Message", "hi|1|2\r\n9|x<Status>Success</Status>"}})));
    const auto mails =
        Post("Varnholt", "DisplayPlayerEmailList", {{"AccountEmail", mary.email}, {"SessionToken", mary.token}});
    // Stored as sent, the message would turn one row into two: the first would end at "hi|1|2"
    // with 5 fields, the second would start at "9|x" and have 8. Nine fields on the line means
    // that neither the pipes nor the line break survived.
    for (const auto& line : Lines(mails))
        EXPECT_EQ(Fields(line), 9) << line;
    EXPECT_EQ(mails.find('<'), std::string::npos);
    // Removing the brackets is not enough, the word itself must be gone too.
    EXPECT_EQ(mails.find("Status"), std::string::npos);
}

TEST_F(BackendFixture, ItemUploadsFollowTheHoldWithinItsStackAndSlots)
{
    auto anne = Register("anne@example.org", "AnneBonny");
    const std::int64_t anneId = std::stoll(anne.id);
    // The default ship holds one of each kind, two kinds per family.
    auto upload = [&](std::map<int, int> weapons, std::map<int, int> powers)
    {
        httplib::Params form{{"AccountEmail", anne.email}, {"SessionToken", anne.token}, {"EntityID", "100100201"}};
        for (int k = 1; k <= 6; ++k)
        {
            const std::string n = std::to_string(k);
            form.emplace("WeaponItem" + n, std::to_string(100101100 + k));
            form.emplace("Weaponvalue" + n, std::to_string(weapons[k]));
            form.emplace("PowerItem" + n, std::to_string(100101200 + k));
            form.emplace("Powervalue" + n, std::to_string(powers[k]));
        }
        return Post("VarnholtShopTransaction", "UpdateShipItems", form);
    };
    // The sum over no rows is NULL, which COALESCE turns into 0, so an item with no row and one
    // with a count of zero read the same.
    auto stored = [&](int item)
    {
        return Query1("SELECT COALESCE(SUM(item_count), 0) FROM ship_items WHERE account_id = ? AND item_id = ?",
                      {anneId, std::int64_t{item}});
    };
    // A pick-up at sea raises a count the shop never sold.
    EXPECT_TRUE(IsSuccess(upload({{1, 1}}, {{4, 1}})));
    EXPECT_EQ(stored(100101101), "1");
    EXPECT_EQ(stored(100101204), "1");
    struct Case
    {
        const char* what;
        std::map<int, int> weapons;
        std::map<int, int> powers;
    };
    // The first case asks for two of one kind, the second for one each of three kinds, so each
    // breaks a single limit and keeps the other.
    const Case refused[] = {
        {"past the stack size", {{1, 2}}, {}},
        {"a third kind of weapon", {{1, 1}, {2, 1}, {3, 1}}, {}},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tag(upload(c.weapons, c.powers), "Information"), "Login.System.InvalidTransaction");
        EXPECT_EQ(stored(100101101), "1"); // nothing of a refused upload stays
        // Both refused uploads leave out item 100101204, which means a count of 0. If the powers
        // had been written before the weapons were refused, this would read 0.
        EXPECT_EQ(stored(100101204), "1");
    }
    // Using the breath at sea brings its count down again.
    EXPECT_TRUE(IsSuccess(upload({{1, 1}}, {})));
    EXPECT_EQ(stored(100101204), "0");
}
