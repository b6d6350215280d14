/*
 * Tests the HTTP client base class at three levels: its parsing, encoding and masking helpers
 * alone, whole exchanges on a scripted transport, and requests over real loopback sockets.
 * TestClient starts a request as a routine, and its OnUpdate applies the time-out and takes each
 * finished answer once. The tests queue or serve an answer, step frames, and then read the
 * counters and the last result the client kept. The base address and the session token live in
 * Shared, which belongs to the game, so they must be set before the URL is built or the request is
 * sent.
 */
#include "core/DataBaseHttpCallController.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/SceneManager.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "engine/services/Resources.h"
#include "engine/services/Settings.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/support/HeadlessFixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using engine::FakeHttpAnswer;
using game::DataBaseHttpCallController;

namespace
{

constexpr const char* BASE = "http://backend.test/";

// A backend client as the screens write one: it waits, applies the time-out each frame and
// handles a treated answer once.
class TestClient final : public DataBaseHttpCallController
{
public:
    // The time-out is applied before the treated flag is read, so a request that has just timed
    // out goes through the same handling as an answer and also raises handled. Unscaled time is
    // passed in so that the limit keeps running while the game is paused.
    void OnUpdate(float) override
    {
        if (ApplyRequestTimeOut(GetTime().unscaledDeltaTime, waiting))
            ++timeOuts;
        if (!requestReponseTreated)
            return;
        // TranslateInformation replaces the key in informationRequest with a text. The copy keeps
        // the key, which tests can compare without depending on a language table.
        rawInformation = informationRequest;
        TranslateInformation();
        // Clearing the flag is what makes each answer count once. Without it handled would rise on
        // every frame that follows.
        requestReponseTreated = false;
        waiting = false;
        ++handled;
        lastStatus = statusRequest;
        lastInformation = informationRequest;
    }

    void Get(std::string url)
    {
        // Set before the routine starts, since StartRoutine runs it at once up to its first wait;
        // the wait panel already exists when Get returns.
        waiting = true;
        StartRoutine(DownLoad(std::move(url)));
    }
    void Post(std::string url, Form form)
    {
        waiting = true;
        StartRoutine(DownLoad(std::move(url), std::move(form)));
    }

    bool waiting = false;
    int handled = 0;
    int timeOuts = 0;
    bool lastStatus = false;
    std::string lastInformation;
    std::string rawInformation; // before translation
};

// Runs the client on a fake transport, so answers, delays and failures are all scripted and no
// network is needed. The two panel templates do nothing but set a tag, by which a test can tell
// which of them was used.
class RequestFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        fake_ = std::make_shared<engine::FakeHttpTransport>();
        // Replaces the game's HTTP client before any request is made. fake_ stays shared with the
        // test, which queues answers on it and inspects the recorded calls.
        Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), fake_));
        DataBaseHttpCallController::Shared::Of(Game()).urlBase = BASE;
        Game().GetResources().RegisterTemplate(DataBaseHttpCallController::STAND_BY_PANEL_TEMPLATE,
                                               [](engine::GameObject& root) { root.SetTag("WaitPanel"); });
        Game().GetResources().RegisterTemplate(DataBaseHttpCallController::SAVE_LOGO_TEMPLATE,
                                               [](engine::GameObject& root) { root.SetTag("SaveLogo"); });
        canvas_ = &GetScene().CreateObject("Canvas");
        canvas_->SetTag("Canvas");
        client_ = &GetScene().CreateObject("Client").AddComponent<TestClient>();
    }

    // The controller suffix and action A give the base address followed by Varnholt?Action=A. An
    // answer queued under BASE serves any of these URLs, while one queued under a full URL serves
    // only that action.
    std::string Url(const char* action)
    {
        return DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ControllerSuffix,
                                                           action);
    }
    // Frames of the fixed step for the given seconds.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f); }

    std::shared_ptr<engine::FakeHttpTransport> fake_;
    engine::GameObject* canvas_ = nullptr;
    TestClient* client_ = nullptr;
};

// ---- the tag answer --------------------------------------------------------------------------------

TEST_F(RequestFixture, TagAnswerTable)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool readable;
        bool status;
        const char* information;
        int integer;
        float number;
        const char* text;
    };
    // Fields start as: status true, "old", 7, 2.5, "kept".
    const Case cases[] = {
        {"success with information and integer",
         "<Status>Success</Status><Information>Login.System.CodeSent</Information><IntegerValue>250</IntegerValue>",
         true, true, "Login.System.CodeSent", 250, 2.5f, "kept"},
        {"only a status that is not Success", "<Status>Error</Status>", true, false, "old", 7, 2.5f, "kept"},
        {"status is case-sensitive", "<Status>success</Status>", true, false, "old", 7, 2.5f, "kept"},
        {"line breaks removed inside a string", "<Status>Success</Status><StringValue>a\r\nb\r\n</StringValue>", true,
         true, "old", 7, 2.5f, "ab"},
        {"float and string", "<Status>Success</Status><FloatValue>1.25</FloatValue><StringValue>x|y</StringValue>",
         true, true, "old", 7, 1.25f, "x|y"},
        {"no tag at all keeps every field", "<html>Bad gateway</html>", true, true, "old", 7, 2.5f, "kept"},
        {"a bare tag name without its element", "Status unknown", false, true, "old", 7, 2.5f, "kept"},
        {"an integer that does not read", "<Status>Success</Status><IntegerValue>12a</IntegerValue>", false, true,
         "old", 7, 2.5f, "kept"},
        {"a float in the wrong format", "<Status>Error</Status><FloatValue>1,5</FloatValue>", false, false, "old", 7,
         2.5f, "kept"},
        {"an element left open", "<Status>Success<Information>x", false, true, "old", 7, 2.5f, "kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The parser leaves a field alone when its tag is absent, so each case must put all five
        // back or it would see values from the row before.
        client_->statusRequest = true;
        client_->informationRequest = "old";
        client_->IntegerValue = 7;
        client_->FloatValue = 2.5f;
        client_->StringValue = "kept";
        EXPECT_EQ(client_->FormatResquestResponse(c.body), c.readable);
        EXPECT_EQ(client_->statusRequest, c.status);
        EXPECT_EQ(client_->informationRequest, c.information);
        EXPECT_EQ(client_->IntegerValue, c.integer);
        EXPECT_FLOAT_EQ(client_->FloatValue, c.number);
        EXPECT_EQ(client_->StringValue, c.text);
    }
}

TEST_F(RequestFixture, ActionRequiredOnlyWithBothTags)
{
    // The first text has an opening tag but no closing one and must leave the field as it was.
    // Only the complete element replaces it.
    client_->actionRequired = "before";
    client_->FormatActionRequiredData("<Status>Error</Status><ActionRequired>Validate");
    EXPECT_EQ(client_->actionRequired, "before");
    client_->FormatActionRequiredData("<ActionRequired>ValidateEmailByTemporaryCode</ActionRequired>");
    EXPECT_EQ(client_->actionRequired, "ValidateEmailByTemporaryCode");
}

// ---- URLs and forms --------------------------------------------------------------------------------

TEST_F(RequestFixture, UrlsEncodeEveryQueryValue)
{
    // The characters chosen would change the query if they were sent raw: & starts a new field, =
    // ends a name and + is commonly read back as a space. The accented letter is encoded as its
    // two UTF-8 bytes, %C3%A9.
    const std::string url = DataBaseHttpCallController::BuildRequestUrl(
        Game(), DataBaseHttpCallController::ShopTransactionSuffix, "UpdateShipItems",
        {{"AccountEmail", "ann+sea@port.org"}, {"Nick", "a&b=c é"}});
    EXPECT_EQ(url, std::string(BASE) +
                       "VarnholtShopTransaction?Action=UpdateShipItems&AccountEmail=ann%2Bsea%40port.org"
                       "&Nick=a%26b%3Dc%20%C3%A9");
}

TEST(BuildForm, TextFormSplitsOnAmpersandsAndEquals)
{
    struct Case
    {
        const char* text;
        DataBaseHttpCallController::Form want;
    };
    // Each part is cut at its equals signs and only the first two pieces count, so a=1=2 gives a
    // the value 1 and the rest is lost. A part without an equals sign becomes a field with an
    // empty value, and an empty text gives no fields.
    const Case cases[] = {
        {"EntityID=100100201&ConditionOfUse=57", {{"EntityID", "100100201"}, {"ConditionOfUse", "57"}}},
        {"a=1=2&b", {{"a", "1"}, {"b", ""}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataBaseHttpCallController::BuildForm(std::string_view(c.text)), c.want);
    }
    // Named fields keep their values whole.
    const DataBaseHttpCallController::Form named =
        DataBaseHttpCallController::BuildForm(DataBaseHttpCallController::Form{{"Message", "fish & chips = 2"}});
    EXPECT_EQ(named[0].second, "fish & chips = 2");
}

// ---- checks and conversions -------------------------------------------------------------------------

TEST(BackendChecks, EmailFormat)
{
    struct Case
    {
        const char* mail;
        bool unknown;
    };
    // True means the format is refused. The rows agree with one rule: there must be an @, and the
    // piece after the first one, up to a second @ if there is one, must contain a dot. A dot
    // before the @ does not help, and empty parts are accepted.
    const Case cases[] = {
        {"ann@port.org", false}, {"ann.bo@port", true}, {"ann@port", true},           {"annport.org", true}, {"", true},
        {"a@b@c.d", true},       {"a@b.c@d", false},    {"first.last@sea.co", false}, {"@.", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mail);
        EXPECT_EQ(DataBaseHttpCallController::IsEmailUnknownFormat(c.mail), c.unknown);
    }
}

TEST(BackendChecks, PasswordNeedsFourCharacterClasses)
{
    struct Case
    {
        const char* pwd;
        bool refused;
    };
    // Needed are a lower-case letter, an upper-case letter, a digit and some other character. A
    // space or a non-ASCII letter counts as the other kind, which is why the pass phrase with
    // spaces is accepted. The last row has a lower-case letter, a digit and non-ASCII letters but
    // no capital, so it is refused. Four characters are enough when each class is present.
    const Case cases[] = {{"aA1!", false},      {"Sea-dog42", false}, {"seadog42!", true}, {"SEADOG42!", true},
                          {"SeaDog!", true},    {"SeaDog42", true},   {"", true},          {"Mot de passe 9", false},
                          {"Ünïcode9A", false}, {"ünïcode9a", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pwd);
        EXPECT_EQ(DataBaseHttpCallController::IsPasswordNotAvailableFormat(c.pwd), c.refused);
    }
}

TEST(BackendChecks, FloatsRetryWithAComma)
{
    struct Case
    {
        const char* text;
        char device;
        float want;
    };
    // On a device that writes decimals with a comma, 1.5 fails the strict parse. It is then tried
    // again as 1,5 and gives 1.5, so answers written with a dot read the same on both kinds of
    // device. Spaces around the number and exponents are accepted.
    const Case cases[] = {{"1.5", '.', 1.5f},     {"1.5", ',', 1.5f}, {"1,5", ',', 1.5f},
                          {"-0.25", '.', -0.25f}, {" 3 ", '.', 3.0f}, {"1e3", '.', 1000.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " on " + c.device);
        EXPECT_FLOAT_EQ(DataBaseHttpCallController::FloatParseFromBdd(c.text, c.device), c.want);
    }
    // The device format alone is strict.
    EXPECT_FALSE(DataBaseHttpCallController::ParseDeviceFloat("1.5", ','));
    EXPECT_FALSE(DataBaseHttpCallController::ParseDeviceFloat("1.5x", '.'));
    EXPECT_FALSE(DataBaseHttpCallController::ParseDeviceFloat("inf", '.'));
}

TEST(BackendChecks, Base64RoundTripsTextAndRefusesGarbage)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    // One, two and three input bytes cover the three padding forms: two padding signs, one, and
    // none. The last row shows that the UTF-8 bytes are encoded and not the characters.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"é船", "w6noiLk="}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataBaseHttpCallController::Base64Encode(std::string_view(c.text)), c.encoded);
        EXPECT_EQ(DataBaseHttpCallController::Base64DecodeInString(c.encoded), std::string(c.text));
    }
    // The zero byte comes first, so any step that treated the data as a C string would lose all
    // three bytes.
    const std::uint8_t bytes[] = {0, 255, 16};
    const std::string encoded = DataBaseHttpCallController::Base64Encode(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(DataBaseHttpCallController::Base64DecodeInByteArray(encoded), engine::Bytes({0, 255, 16}));
    // The bad inputs have missing padding, a foreign character, a space inside, and leftover bits.
    // Zh== would give the same byte as Zg==, but h leaves non-zero bits behind that byte, so a
    // second spelling of the same data is refused.
    for (const char* bad : {"Zg=", "Zm9v!", "Z g==", "Zh=="})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DataBaseHttpCallController::Base64DecodeInByteArray(bad));
    }
}

TEST(BackendLogs, SecretsAndEmailsNeverReachALogLine)
{
    // Query and form are joined into one line, with the form fields after the query. Secret fields
    // lose their whole value, an e-mail address keeps the first letter of each half even when its
    // @ was sent as %40, and ordinary fields such as EntityID stay readable.
    const std::string line = DataBaseHttpCallController::MaskRequestForLog(
        "http://b/VarnholtLogin?Action=Login&AccountEmail=ann%40port.org&SessionToken=abc123",
        {{"Password", "Sea&Dog=1"}, {"Salt", "c2FsdA=="}, {"Code", "123456"}, {"EntityID", "7"}});
    EXPECT_EQ(line, "http://b/VarnholtLogin?Action=Login&AccountEmail=a***@p***&SessionToken=***&Password=***"
                    "&Salt=***&Code=***&EntityID=7");
    // In an answer the content of the secret elements is replaced and the tags stay. An address in
    // loose text outside any element is masked too, so the check cannot rest on tag names alone.
    const std::string answer = DataBaseHttpCallController::MaskAnswerForLog(
        "<Status>Success</Status><password>S2V5</password><salt>U2FsdA==</salt><pseudo>Ann</pseudo>"
        "<SessionToken>abc123</SessionToken> mail ann@port.org");
    EXPECT_EQ(answer, "<Status>Success</Status><password>***</password><salt>***</salt><pseudo>Ann</pseudo>"
                      "<SessionToken>***</SessionToken> mail a***@p***");
}

// ---- the exchange on a scripted transport -----------------------------------------------------------

TEST_F(RequestFixture, SuccessIsReadOnceAndHidesThePanel)
{
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>3</IntegerValue>"));
    client_->Get(Url("DisplayScore"));
    // No frame has been stepped yet. The panel must be made and shown by the call itself, and its
    // parent must be the object tagged Canvas.
    engine::GameObject* panel = client_->waitPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->Parent(), canvas_);
    EXPECT_EQ(client_->loadPanel, DataBaseHttpCallController::STAND_BY_PANEL_TEMPLATE);
    Step(3);
    EXPECT_EQ(client_->handled, 1);
    EXPECT_TRUE(client_->lastStatus);
    EXPECT_EQ(client_->IntegerValue, 3);
    EXPECT_FALSE(panel->ActiveSelf());
    // Goes past the five-second limit after a finished request. Neither counter may move, because
    // the client stopped waiting when it handled the answer.
    StepSeconds(6.0f);
    EXPECT_EQ(client_->timeOuts, 0);
    EXPECT_EQ(client_->handled, 1);
    EXPECT_TRUE(Logs().Contains("[SaveData  Header]   requestReponseTreated True"));
}

TEST_F(RequestFixture, ErrorPagesAndTaglessAnswersAreFailures)
{
    struct Case
    {
        const char* name;
        FakeHttpAnswer answer;
    };
    // An HTTP error outweighs a Success tag in its body, and a 200 without a status is a failure
    // as well. Three frames are far below the time-out, so these failures must come from the
    // answer itself.
    const Case cases[] = {
        {"HTTP 500 without tags", FakeHttpAnswer::Status(500, "Internal Server Error")},
        {"HTTP 503 claiming success", FakeHttpAnswer::Status(503, "<Status>Success</Status>")},
        {"200 without a status", FakeHttpAnswer::Ok("<Information>Login.System.Nothing</Information>")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous answer was a success: a tagless one must not inherit it.
        fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
        client_->Get(Url("A"));
        Step(3);
        ASSERT_TRUE(client_->lastStatus);
        fake_->Queue(BASE, c.answer);
        client_->Get(Url("B"));
        Step(3);
        EXPECT_FALSE(client_->lastStatus);
        EXPECT_FALSE(client_->waitPanel->ActiveSelf());
    }
}

TEST_F(RequestFixture, NoAnswerTimesOutAfterFiveSecondsAndDropsTheTransfer)
{
    // A time-out is logged as an error on this channel, so the fixture is told to expect it.
    ExpectErrors("backend");
    struct Case
    {
        const char* name;
        FakeHttpAnswer answer;
    };
    // The three causes must look the same to the caller: the panel stays up for the full wait and
    // the result is TIME_OUT. The third answer does arrive but cannot be read, so it is handled
    // like no answer at all.
    const Case cases[] = {
        {"connection refused", FakeHttpAnswer::Refused()},
        {"server never answers", FakeHttpAnswer::NoAnswer()},
        {"garbage that does not read", FakeHttpAnswer::Ok("Status: <IntegerValue>x</IntegerValue>")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        client_->timeOuts = 0;
        fake_->Queue(BASE, c.answer);
        client_->Get(Url("A"));
        // Checked on both sides of the limit: after 294 frames the client still waits, and 12
        // frames later it has given up.
        Step(Frames(4.9f));
        EXPECT_EQ(client_->timeOuts, 0);
        EXPECT_TRUE(client_->waitPanel->ActiveSelf());
        Step(Frames(0.2f));
        EXPECT_EQ(client_->timeOuts, 1);
        EXPECT_FALSE(client_->lastStatus);
        EXPECT_EQ(client_->lastInformation, DataBaseHttpCallController::TIME_OUT);
        // A requestTime of -1 means that no request is being timed. The transfer must be gone too,
        // or an abandoned request would stay open on the transport.
        EXPECT_FLOAT_EQ(client_->requestTime, -1.0f);
        EXPECT_FALSE(client_->waitPanel->ActiveSelf());
        EXPECT_EQ(fake_->ActiveCount(), 0u);
    }
}

TEST_F(RequestFixture, LateAnswersAndAnswersToEarlierRequestsAreIgnored)
{
    // Arrives 6 s after it was sent: the time-out already reported the failure.
    FakeHttpAnswer late = FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>1</IntegerValue>");
    // The answer is due at frame 360, after the time-out at about frame 300. The client is then
    // stepped for 8 s, so the answer has its chance to arrive and still must not change any field.
    late.delayFrames = Frames(6.0f);
    fake_->Queue(BASE, late);
    client_->Get(Url("A"));
    StepSeconds(8.0f);
    EXPECT_EQ(client_->timeOuts, 1);
    EXPECT_EQ(client_->handled, 1);
    EXPECT_FALSE(client_->statusRequest);
    EXPECT_EQ(client_->IntegerValue, 0);

    // A slow first request overtaken by a second: only the second's answer counts.
    FakeHttpAnswer slow = FakeHttpAnswer::Ok("<Status>Error</Status><IntegerValue>1</IntegerValue>");
    // The first answer is due 30 frames after it was sent and the second request goes out after
    // two. The 60 frames stepped later cover both. The slow answer carries Error and 1, so using
    // it would show in the status or the integer. The handled count of 2 includes the time-out
    // above.
    slow.delayFrames = 30;
    fake_->Queue(BASE + std::string("Varnholt?Action=First"), slow);
    fake_->Queue(BASE + std::string("Varnholt?Action=Second"),
                 FakeHttpAnswer::Ok("<Status>Success</Status><IntegerValue>2</IntegerValue>"));
    client_->Get(Url("First"));
    Step(2);
    client_->Get(Url("Second"));
    Step(60);
    EXPECT_EQ(client_->handled, 2);
    EXPECT_TRUE(client_->statusRequest);
    EXPECT_EQ(client_->IntegerValue, 2);
}

TEST_F(RequestFixture, A5SecondTimeOutCountsRealTimeWhilePaused)
{
    fake_->Queue(BASE, FakeHttpAnswer::NoAnswer());
    client_->Get(Url("A"));
    // With a time scale of zero, scaled time stands still and a limit counted with it would never
    // be reached. The 5.2 s are real frame time, just beyond the limit.
    Game().GetTime().SetTimeScale(0.0f);
    StepSeconds(5.2f);
    EXPECT_EQ(client_->timeOuts, 1);
}

TEST_F(RequestFixture, SessionTokenTravelsWithEveryRequestAndIsNeverLogged)
{
    const std::string token = "tok-9f8e7d";
    DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    // The answer repeats the token, so the search through the log covers received text as well as
    // the URL and form that were sent.
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status><SessionToken>" + token + "</SessionToken>"));
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
    client_->Get(Url("DisplayProfil"));
    Step(3);
    client_->Post(Url("UpdateShipItems"), {{"EntityID", "1"}, {"Password", "Sea&Dog=1"}});
    Step(3);
    ASSERT_EQ(fake_->Calls().size(), 2u);
    // A GET carries the token in its query and a POST carries it in the form. The password must
    // arrive whole in the form although the log may not show it.
    EXPECT_EQ(fake_->Calls()[0].QueryValue("SessionToken"), token);
    EXPECT_EQ(fake_->Calls()[1].FormValue("SessionToken"), token);
    EXPECT_EQ(fake_->Calls()[1].FormValue("Password"), "Sea&Dog=1");
    // Searches all log entries and not only the last ones, since a request can be logged when it
    // is sent and again when it is answered.
    for (const engine::LogEntry& entry : Logs().Entries())
    {
        EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("Sea&Dog"), std::string::npos) << entry.text;
    }
    // A guest has no token and sends none.
    DataBaseHttpCallController::Shared::Of(Game()).sessionToken.clear();
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
    client_->Get(Url("DisplayScore"));
    Step(3);
    EXPECT_FALSE(fake_->Calls()[2].QueryValue("SessionToken"));
}

// ---- wait panel and base address --------------------------------------------------------------------

TEST_F(RequestFixture, WaitPanelIsFoundOrMadeOncePerClient)
{
    // A background client makes none.
    auto& background = GetScene().CreateObject("Heartbeat").AddComponent<TestClient>();
    // Must be set before LoadPanel, which otherwise finds or creates a panel for the client.
    background.isRunningInbackground = true;
    background.LoadPanel();
    EXPECT_FALSE(background.waitPanel);
    EXPECT_TRUE(GetScene().FindAllWithTag("WaitPanel").empty());

    // A scene object named "StandByPanel" is used as it is.
    engine::GameObject& existing = GetScene().CreateObject(DataBaseHttpCallController::STAND_BY_PANEL);
    // LoadPanel looks for an object of this name before it uses a template, and hides what it
    // finds. The second call must keep the same object, so a client never collects several panels.
    client_->LoadPanel();
    EXPECT_EQ(client_->waitPanel.Get(), &existing);
    EXPECT_FALSE(existing.ActiveSelf());
    client_->LoadPanel();
    EXPECT_EQ(client_->waitPanel.Get(), &existing);
}

TEST_F(RequestFixture, OnlineMapUsesTheSaveLogo)
{
    Game().Scenes().Register(DataBaseHttpCallController::ONLINE_MAP_SCENE, 3,
                             [](engine::Scene& scene)
                             {
                                 scene.CreateObject("Canvas").SetTag("Canvas");
                                 scene.CreateObject("Client").AddComponent<TestClient>();
                             });
    ASSERT_TRUE(Game().Scenes().LoadNow(DataBaseHttpCallController::ONLINE_MAP_SCENE));
    // The loaded scene has its own client and canvas. client_ and canvas_ were created in the
    // scene before it, so they are not used from here on.
    auto* client = GetScene().FindObjectOfType<TestClient>();
    ASSERT_NE(client, nullptr);
    client->LoadPanel();
    ASSERT_TRUE(client->waitPanel);
    EXPECT_EQ(client->waitPanel->Tag(), "SaveLogo");
    EXPECT_EQ(client->waitPanel->Parent(), GetScene().FindWithTag("Canvas"));
}

TEST_F(RequestFixture, LaunchTypeSelectsTheBaseAddress)
{
    auto settings = std::make_shared<engine::Settings>();
    settings->backendUrl = "https://production.example/api";
    settings->extra["localBackendUrl"] = "http://127.0.0.1:9999/";
    Game().ProvideService(settings);
    auto& config = game::GameConfigurationManager::Of(Game());
    auto& shared = DataBaseHttpCallController::Shared::Of(Game());
    struct Case
    {
        game::GameConfigurationManager::AppLaunchType type;
        const char* want;
    };
    // Release keeps whatever address is already set, Debug and Dev take backendUrl, and DevLocal
    // takes the extra setting. The configured backend address has no slash at its end and must
    // gain one, because the suffix is appended directly; the local one already ends in a slash and
    // must not get a second.
    const Case cases[] = {{game::GameConfigurationManager::AppLaunchType::Release, "http://kept/"},
                          {game::GameConfigurationManager::AppLaunchType::Debug, "https://production.example/api/"},
                          {game::GameConfigurationManager::AppLaunchType::Dev, "https://production.example/api/"},
                          {game::GameConfigurationManager::AppLaunchType::DevLocal, "http://127.0.0.1:9999/"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        // Put back for each row, otherwise the Release case could not be told apart from an
        // address left by another type. The client is the same throughout, so LoadPanel must
        // choose the address on each call and not just the first.
        shared.urlBase = "http://kept/";
        config.appLaunchType = c.type;
        client_->LoadPanel();
        EXPECT_EQ(shared.urlBase, c.want);
    }
}

TEST_F(RequestFixture, ClientDestroyedMidRequestLeavesNothingRunning)
{
    // The panel is a scene object of its own and outlives the client. If the client did not hide
    // it when destroyed, it would stay on screen with nobody left to close it.
    engine::GameObject& shared = GetScene().CreateObject(DataBaseHttpCallController::STAND_BY_PANEL);
    fake_->Queue(BASE, FakeHttpAnswer::NoAnswer());
    client_->Get(Url("A"));
    EXPECT_EQ(fake_->ActiveCount(), 1u);
    EXPECT_TRUE(shared.ActiveSelf());
    GetScene().Destroy(client_->GetObject());
    // Gives the destruction time to take effect. After that the transfer must be cancelled as
    // well, since no client remains to receive its answer.
    Step(2);
    EXPECT_EQ(fake_->ActiveCount(), 0u);
    EXPECT_FALSE(shared.ActiveSelf());
}

TEST_F(RequestFixture, WaitPanelLayoutIsReappliedWhenPrepared)
{
    int relayouts = 0;
    // The hook runs when a panel is made ready, not on each LoadPanel call: two calls lead to one
    // layout.
    DataBaseHttpCallController::Shared::Of(Game()).reapplyPanelLayout = [&](engine::GameObject& panel)
    {
        EXPECT_EQ(panel.Tag(), "WaitPanel");
        ++relayouts;
    };
    client_->LoadPanel();
    client_->LoadPanel();
    EXPECT_EQ(relayouts, 1);
}

// ---- against the stand-in backend on loopback ------------------------------------------------------

class LoopbackFixture : public testing_support::BackendLoopbackFixture
{
protected:
    void SetUp() override
    {
        BackendLoopbackFixture::SetUp();
        client_ = &GetScene().CreateObject("Client").AddComponent<TestClient>();
        // A background client needs no wait panel, so this fixture registers no templates and no
        // canvas.
        client_->isRunningInbackground = true;
    }

    // Steps until one more answer has been handled. Reading the count after the request was sent
    // is not too late, since handled only rises in OnUpdate, which needs a step. A time-out also
    // ends the wait, so the caller still has to check the status.
    void Await(TestClient& client)
    {
        const int before = client.handled;
        ASSERT_TRUE(StepUntil([&] { return client.handled > before; }, 2000));
    }

    TestClient* client_ = nullptr;
};

TEST_F(LoopbackFixture, TagAnswersOfTheRealBackend)
{
    // An empty token means that the registration failed, and the purchase below would then be
    // refused for the wrong reason.
    const std::string token = calls_->Register(*backend_, "ann@port.org", "Ann", "Sea-dog42");
    ASSERT_FALSE(token.empty());

    // A StringValue: the released versions.
    client_->Get(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::DefinitionSuffix,
                                                             "GameSettingApplicationDefinition",
                                                             {{"ApplicationMode", "Release"}}));
    Await(*client_);
    EXPECT_TRUE(client_->lastStatus);
    EXPECT_FALSE(client_->StringValue.empty());

    // An IntegerValue: the gold an item really cost.
    DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    client_->Post(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ShopTransactionSuffix,
                                                              "BuyItem", {{"AccountEmail", "ann@port.org"}}),
                  {{"EntityID", "100100201"}, {"ConsumableEntityID", "100101201"}});
    Await(*client_);
    EXPECT_TRUE(client_->lastStatus) << client_->responseDownloadHandlerText;
    EXPECT_GT(client_->IntegerValue, 0);

    // A refusal with its information key; an unknown action is a failure too.
    DataBaseHttpCallController::Shared::Of(Game()).sessionToken = "not-a-session";
    client_->Post(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ShopTransactionSuffix,
                                                              "BuyItem", {{"AccountEmail", "ann@port.org"}}),
                  {{"EntityID", "100100201"}, {"ConsumableEntityID", "100101201"}});
    Await(*client_);
    EXPECT_FALSE(client_->lastStatus);
    // Compares the key itself. informationRequest has already been translated when the client
    // copies lastInformation.
    EXPECT_EQ(client_->rawInformation, "Login.System.SessionInvalid");
    client_->Get(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ControllerSuffix,
                                                             "NoSuchAction"));
    Await(*client_);
    EXPECT_FALSE(client_->lastStatus);
}

TEST_F(LoopbackFixture, FormValuesArriveWhole)
{
    // The login only succeeds if the password reaches the backend byte for byte.
    const std::string password = "Sea&Dog=1 é船+%";
    ASSERT_FALSE(calls_->Register(*backend_, "bo+tide@port.org", "Bosun", password).empty()) << calls_->lastFailure;
    client_->Post(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::LoginSuffix, "Login"),
                  {{"AccountEmail", "bo+tide@port.org"}, {"Password", password}});
    Await(*client_);
    EXPECT_TRUE(client_->lastStatus) << client_->responseDownloadHandlerText;
    for (const engine::LogEntry& entry : Logs().Entries())
        EXPECT_EQ(entry.text.find("bo+tide@port.org"), std::string::npos) << entry.text;
}

TEST_F(LoopbackFixture, RefusedConnectionEndsAsTimeOut)
{
    ExpectErrors("backend");
    // Takes a free port on which nothing listens, so the connection is refused. The client reports
    // this only through its time-out, which is why Await needs room for more than 300 frames.
    DataBaseHttpCallController::Shared::Of(Game()).urlBase =
        "http://127.0.0.1:" + std::to_string(testing_support::LoopbackBackend::FreePort()) + "/";
    client_->Get(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ControllerSuffix,
                                                             "DisplayScore"));
    Await(*client_);
    EXPECT_EQ(client_->timeOuts, 1);
    EXPECT_FALSE(client_->lastStatus);
    EXPECT_GE(Logs().Count(engine::LogLevel::Error, "backend", "[SaveData  Header]"), 1u);
}

// ---- a misbehaving server on loopback, through the real HTTP transport -----------------------------

// Takes one connection and answers it badly: drops it, sends a tagless error page, or answers only
// once the test releases it.
class MisbehavingServer
{
public:
    enum class Behaviour
    {
        Drop,
        ErrorPage,
        ReplyWhenReleased
    };

    explicit MisbehavingServer(Behaviour behaviour) : behaviour_(behaviour)
    {
        // The port is left at zero, so the system picks a free one and getsockname reads it back.
        // If any step fails, Port stays 0 and no thread starts, which is why the tests check Port
        // first. The thread starts last, once the socket listens and all members exist; several of
        // them are declared after thread_.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~MisbehavingServer()
    {
        // The stop flag ends the polling loops and Release wakes a thread that waits to reply, so
        // join cannot hang on either. The listening socket is closed only after the join, because
        // the thread uses it until then.
        stop_ = true;
        Release();
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }

    int Port() const { return port_; }
    void Release()
    {
        // The flag stays set once given. A release that comes before the server reaches its wait
        // is therefore not lost: the condition is already true and the wait returns at once.
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

private:
    void Serve()
    {
        int client = -1;
        // Polls for 20 ms at a time instead of blocking in accept, so the destructor can end the
        // thread even if no client ever connects.
        while (!stop_ && client < 0)
        {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                client = ::accept(listener_, nullptr, nullptr);
        }
        if (client < 0)
            return;
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the request headers. That is enough here because
        // the tests only send GET requests, which have no body to wait for. A result of zero or
        // less from recv means that the client closed or failed.
        while (!stop_ && request.find("\r\n\r\n") == std::string::npos)
        {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const auto got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::string reply;
        if (behaviour_ == Behaviour::ErrorPage)
            reply = Reply("500 Internal Server Error", "<html>Internal Server Error</html>");
        else if (behaviour_ == Behaviour::ReplyWhenReleased)
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return released_; });
            reply = Reply("200 OK", "<Status>Success</Status><IntegerValue>9</IntegerValue>");
        }
        // For Drop the reply is still empty, so the connection closes without a single byte sent.
        // MSG_NOSIGNAL matters for a late reply: the client may have closed its end after the
        // time-out, and a plain send could then end the test process with SIGPIPE.
        if (!reply.empty())
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }
    static std::string Reply(const std::string& status, const std::string& body)
    {
        // The length is counted from the body in bytes, and the connection is announced as closing
        // because the server answers once and then closes the socket.
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    Behaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

class MisbehavingServerFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        client_ = &GetScene().CreateObject("Client").AddComponent<TestClient>();
        client_->isRunningInbackground = true;
    }
    void Start(const MisbehavingServer& server)
    {
        DataBaseHttpCallController::Shared::Of(Game()).urlBase =
            "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
        // Starts from values that a failure must treat differently: the status has to turn false,
        // while the integer has to keep its 1. The address is set before the URL is built, since
        // BuildRequestUrl starts from urlBase.
        client_->statusRequest = true;
        client_->IntegerValue = 1;
        client_->Get(DataBaseHttpCallController::BuildRequestUrl(Game(), DataBaseHttpCallController::ControllerSuffix,
                                                                 "DisplayProfil"));
    }

    TestClient* client_ = nullptr;
};

TEST_F(MisbehavingServerFixture, DroppedConnectionEndsAsTimeOut)
{
    ExpectErrors("backend");
    MisbehavingServer server(MisbehavingServer::Behaviour::Drop);
    ASSERT_GT(server.Port(), 0);
    Start(server);
    // The client reaches its time-out after about 300 frames, so 400 leave some margin. Fewer than
    // 300 would make the test fail before the client gives up.
    ASSERT_TRUE(StepUntil([&] { return client_->handled > 0; }, 400));
    EXPECT_EQ(client_->timeOuts, 1);
    EXPECT_FALSE(client_->lastStatus);
    EXPECT_EQ(client_->IntegerValue, 1);
    EXPECT_GE(Logs().Count(engine::LogLevel::Error, "backend", "[SaveData  Header]"), 1u);
}

TEST_F(MisbehavingServerFixture, TaglessErrorPageIsAFailure)
{
    MisbehavingServer server(MisbehavingServer::Behaviour::ErrorPage);
    ASSERT_GT(server.Port(), 0);
    Start(server);
    ASSERT_TRUE(StepUntil([&] { return client_->handled > 0; }, 400));
    // No time-out may be counted: the error page itself has to end the request. Its text stays
    // available in responseDownloadHandlerText although it contains no tags.
    EXPECT_EQ(client_->timeOuts, 0);
    EXPECT_FALSE(client_->lastStatus);
    EXPECT_EQ(client_->responseDownloadHandlerText, "<html>Internal Server Error</html>");
}

TEST_F(MisbehavingServerFixture, ReplyAfterTheTimeOutIsIgnored)
{
    MisbehavingServer server(MisbehavingServer::Behaviour::ReplyWhenReleased);
    ASSERT_GT(server.Port(), 0);
    Start(server);
    // The server holds its reply until the client has given up, so the order does not depend on
    // timing. The reply would bring Success and 9.
    ASSERT_TRUE(StepUntil([&] { return client_->timeOuts > 0; }, 400));
    server.Release();
    // Leaves the released reply a number of frames to come in. A second handled answer, a true
    // status or an integer other than 1 would show that it had been accepted.
    Step(60);
    EXPECT_EQ(client_->handled, 1);
    EXPECT_FALSE(client_->statusRequest);
    EXPECT_EQ(client_->IntegerValue, 1);
    EXPECT_EQ(client_->lastInformation, DataBaseHttpCallController::TIME_OUT);
}

} // namespace
