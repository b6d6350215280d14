// The login scene against the stand-in backend: sign-up, e-mail validation, login outcomes,
// password reset, field checks, time-outs, remember-me and what the log may hold.
#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Crypto.h"
#include "engine/services/Localisation.h"
#include "engine/services/Preferences.h"
#include "engine/services/SecretStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/account/AccountFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>

namespace
{
using engine::FakeHttpAnswer;
using game::LoginController;
using testing_support::AccountFixture;
using Status = LoginController::LoginStatus;
namespace names = game::login_screen;

// Runs the login scene by typing and clicking as a player would, either against a local backend or
// against queued fake answers. The fixture's helpers fill one screen each, and MakeAccount chains
// them into a validated account. Progress is followed through the controller's loginStatus and the
// active scene, and the outcome is read from the information text of the screen concerned. HTTP
// and the secret store must be chosen before OpenLogin, because opening the scene already uses
// them. The key derivation is tested on its own first, since the fake login answers are built with
// it.
constexpr const char* PASSWORD = "Sail0r!Gold";
constexpr const char* NEW_PASSWORD = "N3w#Course";

// Writes two lower-case digits per byte, high half first, so a leading zero is kept: the byte 12
// becomes "0c" and not "c".
std::string Hex(const engine::Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(LoginKey, Pbkdf2HmacSha1MatchesTheRfc6070Vectors)
{
    struct Case
    {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* want;
    };
    // The lengths cover the cut of the output: SHA-1 gives 20 bytes a block, so 25 needs a second
    // block cut to 5 bytes, and 16 cuts the first. The last row gives its string lengths
    // explicitly because of the zero byte inside; without the 9, the password would end after
    // "pass".
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"}};
    for (const Case& c : cases)
    {
        // Names the expected key in a failure message, as the rows have no name of their own.
        SCOPED_TRACE(c.want);
        const engine::Bytes salt(c.salt.begin(), c.salt.end());
        const auto key = engine::Pbkdf2HmacSha1(c.password, salt, c.iterations, c.length);
        // The result is optional-like and is dereferenced on the next line, so an empty one must
        // end the test here.
        ASSERT_TRUE(key);
        EXPECT_EQ(Hex(*key), c.want);
    }
}

class LoginFlowTest : public AccountFixture
{
protected:
    // Returns once the main screen is up. With a fake client the definition tables must be queued
    // beforehand, as the tests that use one do.
    void OpenLogin()
    {
        Load(game::LOGIN_SCENE);
        ASSERT_TRUE(WaitForMainScreen());
    }
    // Reads the message line of one screen. A screen that is not found gives "(no screen)", so it
    // cannot be mistaken for a screen with an empty message.
    std::string Info(const char* screen)
    {
        engine::GameObject* o =
            GetScene().Find(std::string(names::CONTROLLER) + "/" + screen + "/" + names::INFORMATION_TEXT);
        return o ? o->GetComponent<engine::Text>()->text : "(no screen)";
    }
    std::string Path(const char* screen, const char* child)
    {
        return std::string(names::CONTROLLER) + "/" + screen + "/" + child;
    }
    // Expected messages are looked up by key, so the tests compare with whatever wording the
    // localisation service gives and do not repeat it.
    std::string Text(const std::string& key) { return Game().Service<engine::Localisation>().Text(key); }
    // The controller is fetched anew on each frame and checked for null, because it goes away when
    // the scene changes. The result is false if the status is not reached within the given number
    // of frames.
    bool WaitForStatus(Status status, int frames = 900)
    {
        return StepUntil([&] { return Login() && Login()->loginStatus == status; }, frames);
    }
    // Must start on the main screen, since its first click is on that screen's sign-up button;
    // callers that are elsewhere go through GoMainScreen first. The password goes into both fields
    // and the terms are accepted, so the local checks on those pass.
    void SignUp(const std::string& mail, const std::string& nick, const std::string& password)
    {
        Click(Path(names::MAIN_SCREEN, names::SIGNUP_BUTTON));
        Type(Path(names::SIGNUP_SCREEN, names::MAIL_FIELD), mail);
        Type(Path(names::SIGNUP_SCREEN, names::PSEUDO_FIELD), nick);
        Type(Path(names::SIGNUP_SCREEN, names::FIRST_PASSWORD_FIELD), password);
        Type(Path(names::SIGNUP_SCREEN, names::SECOND_PASSWORD_FIELD), password);
        GetScene().Find(Path(names::SIGNUP_SCREEN, names::TERMS_TOGGLE))->GetComponent<engine::Toggle>()->SetIsOn(true);
        Click(Path(names::SIGNUP_SCREEN, names::CREATE_BUTTON));
    }
    // Serves both the activation and the password reset, which share the code screen. The
    // controller's status tells which of the two is under way.
    void SendCode(const std::string& code)
    {
        Type(Path(names::SENDCODE_SCREEN, names::CODE_FIELD), code);
        Click(Path(names::SENDCODE_SCREEN, names::SEND_BUTTON));
    }
    // Can be called from another login screen too: it moves to the login form when the status says
    // it is not there. It returns right after the click, so callers wait for the answer
    // themselves.
    void LogIn(const std::string& mail, const std::string& password, bool remember = false)
    {
        if (Login()->loginStatus != Status::Login)
            Login()->GoLoginScreen();
        Step();
        Type(Path(names::CONNECT_SCREEN, names::MAIL_FIELD), mail);
        Type(Path(names::CONNECT_SCREEN, names::PASSWORD_FIELD), password);
        // The toggle is set without its change event, so only the state read at the connect click
        // counts and a value left from an earlier login is overwritten.
        GetScene()
            .Find(Path(names::CONNECT_SCREEN, names::REMEMBER_ME))
            ->GetComponent<engine::Toggle>()
            ->SetIsOnWithoutNotify(remember);
        Click(Path(names::CONNECT_SCREEN, names::CONNECT_BUTTON));
    }
    // A validated account made through the screens.
    void MakeAccount(const std::string& mail, const std::string& nick, const std::string& password)
    {
        SignUp(mail, nick, password);
        ASSERT_TRUE(WaitForStatus(Status::SendCodeForActivation));
        const std::string code = backend->LatestCode();
        // A code of six characters shows that the mail has really been received before it is typed
        // in.
        ASSERT_EQ(code.size(), 6u);
        SendCode(code);
        ASSERT_TRUE(WaitForStatus(Status::Login));
    }
};

TEST_F(LoginFlowTest, NewPlayerSignsUpValidatesWithTheMailedCodeAndReachesTheMainMenu)
{
    ASSERT_TRUE(UseBackend());
    OpenLogin();
    // The server refuses a name it could not show safely; the sign-up screen says why.
    SignUp("anne@example.com", "Anne <b>", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::SignUp));
    // The status can be back at SignUp a little before the message is written, so a few frames are
    // allowed for the text.
    StepUntil([this] { return !Info(names::SIGNUP_SCREEN).empty(); }, 10);
    EXPECT_NE(Info(names::SIGNUP_SCREEN).find(Text("Login.System.NameNotValid")), std::string::npos);
    // The refused sign-up leaves its own screen open, while SignUp begins with a click on the main
    // screen.
    Login()->GoMainScreen();
    SignUp("anne@example.com", "Anne Bonny", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::SendCodeForActivation));
    EXPECT_NE(Info(names::SENDCODE_SCREEN).find(Text("Login.System.AccountCreated")), std::string::npos);
    SendCode(backend->LatestCode());
    ASSERT_TRUE(WaitForStatus(Status::Login));
    // Validation leaves no message behind, so later checks on this line see only what the login
    // itself wrote.
    EXPECT_EQ(Info(names::CONNECT_SCREEN), "");

    LogIn("anne@example.com", PASSWORD);
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 900));
    const auto& config = game::GameConfigurationManager::Of(Game());
    EXPECT_EQ(config.appUserType, game::GameConfigurationManager::AppUserType::Login);
    EXPECT_EQ(config.appUserLoginName, "anne@example.com");
    EXPECT_EQ(config.appUserPlayerName, "Anne Bonny");
    // The name given at sign-up comes back with the login and lands in the save record as well as
    // in the configuration.
    EXPECT_EQ(game::SaveDataManager::Of(Game()).LoadDatas().data_CaptName, "Anne Bonny");
    // The token has to be filled for the log check below to mean something, as searching for an
    // empty string finds a match in any text.
    EXPECT_FALSE(game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken.empty());

    // Nothing secret reached the log, and no address in the clear.
    const std::string code = backend->LatestCode();
    // Goes over all entries kept so far, so the refused sign-up, the validation and the login are
    // covered together.
    for (const engine::LogEntry& e : Logs().Entries())
    {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.text.find(PASSWORD), std::string::npos);
        EXPECT_EQ(e.text.find("anne@example.com"), std::string::npos);
        // A value in one of these tags may only begin with an asterisk: "<salt>***" passes, while
        // "<salt>ab" is reported.
        EXPECT_FALSE(std::regex_search(e.text, std::regex("<(password|salt|SessionToken)>[^*]")));
        // With an empty code the search would be for "Code=" alone and would match a masked entry
        // too, hence the first condition.
        EXPECT_TRUE(code.empty() || e.text.find("Code=" + code) == std::string::npos);
        EXPECT_EQ(e.text.find(game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken), std::string::npos);
        // The form fields are matched by their shape: eight or more characters of an encoded value
        // after the equals sign fail, while a run of asterisks does not match.
        EXPECT_FALSE(std::regex_search(e.text, std::regex("(Salt|Password)=[A-Za-z0-9%+/]{8,}")));
    }
}

TEST_F(LoginFlowTest, LoginOutcomesAgainstTheBackend)
{
    ASSERT_TRUE(UseBackend());
    OpenLogin();
    MakeAccount("mary@example.com", "Mary Read", PASSWORD);

    // A wrong password and an unknown address get the same refusal.
    for (const char* mail : {"mary@example.com", "nobody@example.com"})
    {
        SCOPED_TRACE(mail);
        // The unknown address is tried with a well-formed password and the known one with a wrong
        // password, so each attempt has a single cause. Both must end in the same text, which does
        // not tell whether an account exists.
        LogIn(mail, std::string(mail) == "nobody@example.com" ? PASSWORD : "Wr0ng!pass");
        ASSERT_TRUE(WaitForStatus(Status::Login));
        EXPECT_EQ(Info(names::CONNECT_SCREEN), Text("Login.System.LoginFailed"));
        EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE);
    }

    // An address not validated yet: a new code is mailed and the code screen opens.
    Login()->GoMainScreen();
    SignUp("jack@example.com", "Calico Jack", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::SendCodeForActivation));
    // The first code is kept to tell the second mail from the first, since the backend only hands
    // out its latest code.
    const std::string first = backend->LatestCode();
    LogIn("jack@example.com", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::SendCodeForActivation));
    // The code screen can open before the new mail is in, so the status alone is not enough and
    // the code itself is awaited.
    ASSERT_TRUE(StepUntil([&] { return backend->LatestCode() != first; }, 300)) << "a new code was asked";
    EXPECT_NE(Info(names::SENDCODE_SCREEN).find(Text("Login.System.ValidateEmailByTemporaryCode")), std::string::npos);
    SendCode(backend->LatestCode());
    ASSERT_TRUE(WaitForStatus(Status::Login));
}

TEST_F(LoginFlowTest, SuccessWithoutTheKeyIsAnUnknownMailAndAWrongKeyAWrongPassword)
{
    UseFakeHttp();
    const std::string base = "http://127.0.0.1:8180/";
    // Opening the login scene fetches four definition tables. Empty answers are enough to get past
    // that stage.
    for (const char* table : {"GameSettingExperienceDefinition", "GameSettingPhysicsGameplayDefinition",
                              "DisplayShipDefinition", "DisplayItemDefinition"})
        http->Queue(base + "VarnholtDefinition?Action=" + table, FakeHttpAnswer::Ok(""));
    const engine::Bytes salt = {1, 2, 3, 4};
    // A key derived from another password with the same salt, 1000 rounds and 20 bytes. It is well
    // formed, so the refusal can come only from the comparison.
    const auto other = engine::Pbkdf2HmacSha1("not it", salt, 1000, 20);
    // Two answers are queued for the same address and are used in turn: the first login gets
    // success without key and salt, the second gets both with the wrong key.
    http->Queue(base + "VarnholtLogin?Action=Login",
                FakeHttpAnswer::Ok("<Status>Success</Status><Information></Information><pseudo>X</pseudo>"));
    http->Queue(base + "VarnholtLogin?Action=Login",
                FakeHttpAnswer::Ok("<Status>Success</Status><Information></Information><password>" +
                                   engine::Base64Encode(*other) + "</password><salt>" + engine::Base64Encode(salt) +
                                   "</salt><pseudo>X</pseudo>"));
    OpenLogin();
    LogIn("x@example.com", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::Login));
    // The answer says Success, yet without a key there is nothing to compare with, and the player
    // is told that the address is unknown.
    EXPECT_EQ(Info(names::CONNECT_SCREEN), Text("Login.System.MailUnknown"));
    LogIn("x@example.com", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::Login));
    EXPECT_EQ(Info(names::CONNECT_SCREEN), Text("Login.System.IncorrectPassword"));
    EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE);
    // The password travels in the login form for the server to check.
    EXPECT_EQ(http->Calls().back().FormValue("Password"), PASSWORD);
}

TEST_F(LoginFlowTest, PasswordResetNeedsTheCodeAndOnlyTheNewPasswordOpensTheAccount)
{
    ASSERT_TRUE(UseBackend());
    OpenLogin();
    MakeAccount("grace@example.com", "Grace OMalley", PASSWORD);

    Login()->GoReinitPwdScreen();
    Step();
    Type(Path(names::REINTPWD_SCREEN, names::MAIL_FIELD), "grace@example.com");
    Click(Path(names::REINTPWD_SCREEN, names::SEND_BUTTON));
    ASSERT_TRUE(WaitForStatus(Status::SendCodeForChangePwd));
    // Picks a wrong code that is sure to be wrong: "000000", or "111111" should the real one
    // happen to be "000000".
    SendCode("000000" == backend->LatestCode() ? "111111" : "000000");
    ASSERT_TRUE(WaitForStatus(Status::SendCodeForChangePwd, 900));
    // A wrong code leads back to the same status, so the wait above may end before the message is
    // written. The text is what shows that the answer has come.
    StepUntil([this] { return !Info(names::SENDCODE_SCREEN).empty(); }, 60);
    EXPECT_EQ(Info(names::SENDCODE_SCREEN), Text("Login.System.CodeIncorrect"));
    // One wrong attempt does not use up the code, so the mailed one still opens the change screen.
    SendCode(backend->LatestCode());
    ASSERT_TRUE(WaitForStatus(Status::ChangePwd));

    Type(Path(names::CHANGEPWD_SCREEN, names::FIRST_PASSWORD_FIELD), NEW_PASSWORD);
    Type(Path(names::CHANGEPWD_SCREEN, names::SECOND_PASSWORD_FIELD), NEW_PASSWORD);
    Click(Path(names::CHANGEPWD_SCREEN, names::SEND_BUTTON));
    ASSERT_TRUE(WaitForStatus(Status::Login));
    EXPECT_EQ(Info(names::CONNECT_SCREEN), Text("Login.System.PasswordChanged"));

    // The old password is tried first, because a login with the new one leaves the login scene and
    // ends the sequence.
    LogIn("grace@example.com", PASSWORD);
    ASSERT_TRUE(WaitForStatus(Status::Login));
    EXPECT_EQ(Info(names::CONNECT_SCREEN), Text("Login.System.LoginFailed"));
    LogIn("grace@example.com", NEW_PASSWORD);
    EXPECT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 900));
}

TEST_F(LoginFlowTest, RecordingANewPasswordWithoutAValidatedCodeIsRefused)
{
    ASSERT_TRUE(UseBackend());
    OpenLogin();
    MakeAccount("anne2@example.com", "Anne Two", PASSWORD);
    // The address is set by hand and the change screen opened directly, which skips the code. The
    // form is then valid locally, and the refusal has to come from the server.
    Login()->email = "anne2@example.com";
    Login()->GoChangePwdScreen();
    Step();
    Type(Path(names::CHANGEPWD_SCREEN, names::FIRST_PASSWORD_FIELD), NEW_PASSWORD);
    Type(Path(names::CHANGEPWD_SCREEN, names::SECOND_PASSWORD_FIELD), NEW_PASSWORD);
    Click(Path(names::CHANGEPWD_SCREEN, names::SEND_BUTTON));
    // After the refusal the player is sent back to the screen that asks for a code, where the
    // reason is shown.
    ASSERT_TRUE(WaitForStatus(Status::ReinitPwd));
    EXPECT_EQ(Info(names::REINTPWD_SCREEN), Text("Login.System.ResetNotAuthorised"));
}

TEST_F(LoginFlowTest, FieldChecksRefuseLocallyAndSendNothing)
{
    UseFakeHttp();
    const std::string base = "http://127.0.0.1:8180/VarnholtDefinition?Action=";
    for (const char* table : {"GameSettingExperienceDefinition", "GameSettingPhysicsGameplayDefinition",
                              "DisplayShipDefinition", "DisplayItemDefinition"})
        http->Queue(base + table, FakeHttpAnswer::Ok(""));
    OpenLogin();
    // Counts the requests made while opening, so the last check can show that nothing was added
    // after them.
    const std::size_t tables = http->Calls().size();

    struct LoginCase
    {
        const char* mail;
        const char* password;
        const char* shown;
    };
    // The rows also fix the order of the checks: with both fields empty the message is about the
    // password, and "ParameterEmpty" appears only when the password is given and the address is
    // not. An address needs both the @ and a dot after it.
    const LoginCase logins[] = {{"", "", "Login.System.IncorrectPassword"},
                                {"captain.example.com", PASSWORD, "Login.System.EmailUnknownFormat"},
                                {"captain@example", PASSWORD, "Login.System.EmailUnknownFormat"},
                                {"captain@example.com", "", "Login.System.IncorrectPassword"},
                                {"", PASSWORD, "Login.System.ParameterEmpty"}};
    for (const LoginCase& c : logins)
    {
        SCOPED_TRACE(std::string(c.mail) + " / " + c.password);
        LogIn(c.mail, c.password);
        // Read straight after the click without a step, as the refusal is decided locally.
        EXPECT_EQ(Info(names::CONNECT_SCREEN), Text(c.shown));
    }

    struct SignUpCase
    {
        const char* name;
        bool terms;
        const char* mail;
        const char* first;
        const char* second;
        const char* shown;
    };
    // The first five rows each break one rule and keep the rest valid, so the message can be
    // traced to that rule. "differ" drops the last letter of the repeat. The last row breaks
    // several at once, and the empty fields decide its message.
    const SignUpCase signups[] = {
        {"terms", false, "a@b.co", PASSWORD, PASSWORD, "Login.System.LContractNotAccepted"},
        {"bad mail", true, "a@bco", PASSWORD, PASSWORD, "Login.System.EmailUnknownFormat"},
        {"differ", true, "a@b.co", PASSWORD, "Sail0r!Gol", "Login.System.DifferentPwd"},
        {"lower only", true, "a@b.co", "sailorgold", "sailorgold", "Login.System.PasswordNotAvailableFormat"},
        {"no sign", true, "a@b.co", "Sail0rGold", "Sail0rGold", "Login.System.PasswordNotAvailableFormat"},
        {"empty", true, "", "", "", "Login.System.ParameterEmpty"}};
    for (const SignUpCase& c : signups)
    {
        SCOPED_TRACE(c.name);
        // The screen is opened again for each row, so that every case starts from the sign-up
        // status.
        Login()->GoSignUpcreen();
        Step();
        Type(Path(names::SIGNUP_SCREEN, names::MAIL_FIELD), c.mail);
        Type(Path(names::SIGNUP_SCREEN, names::PSEUDO_FIELD), "Nick");
        Type(Path(names::SIGNUP_SCREEN, names::FIRST_PASSWORD_FIELD), c.first);
        Type(Path(names::SIGNUP_SCREEN, names::SECOND_PASSWORD_FIELD), c.second);
        GetScene()
            .Find(Path(names::SIGNUP_SCREEN, names::TERMS_TOGGLE))
            ->GetComponent<engine::Toggle>()
            ->SetIsOn(c.terms);
        Login()->TryToSignup();
        // This must be read before the next step, because the step rewrites the line with the
        // gathered messages and it would no longer equal the single text.
        EXPECT_EQ(Info(names::SIGNUP_SCREEN), Text(c.shown));
        Step(); // the local refusal comes back like an answer: the gathered messages and a line break
        EXPECT_EQ(Login()->loginStatus, Status::SignUp);
        EXPECT_FALSE(Info(names::SIGNUP_SCREEN).empty());
    }
    Login()->GoDeleteScreen();
    Step();
    // The delete form is sent with nothing typed, which has to stop at the same check for empty
    // fields.
    Login()->TryToDeleteAccount();
    EXPECT_EQ(Info(names::SUPPRESSION_SCREEN), Text("Login.System.ParameterEmpty"));
    EXPECT_EQ(http->Calls().size(), tables) << "no request leaves on a local refusal";
}

TEST_F(LoginFlowTest, UnansweredLoginTimesOutAndTheLateAnswerIsIgnored)
{
    UseFakeHttp();
    const std::string base = "http://127.0.0.1:8180/";
    for (const char* table : {"GameSettingExperienceDefinition", "GameSettingPhysicsGameplayDefinition",
                              "DisplayShipDefinition", "DisplayItemDefinition"})
        http->Queue(base + "VarnholtDefinition?Action=" + table, FakeHttpAnswer::Ok(""));
    const engine::Bytes salt = {9, 9, 9};
    // The key is the right one for the typed password, so this answer would log the player in if
    // it were taken. That makes staying on the login scene a real proof.
    const auto key = engine::Pbkdf2HmacSha1(PASSWORD, salt, 1000, 20);
    FakeHttpAnswer late = FakeHttpAnswer::Ok("<Status>Success</Status><Information></Information><password>" +
                                             engine::Base64Encode(*key) + "</password><salt>" +
                                             engine::Base64Encode(salt) + "</salt><pseudo>Late</pseudo>");
    // 6 * 60 is 360 frames, chosen to fall after the time-out and inside the last two seconds
    // stepped below.
    late.delayFrames = 6 * 60;
    http->Queue(base + "VarnholtLogin?Action=Login", late);
    OpenLogin();
    LogIn("late@example.com", PASSWORD);
    // 4.8 seconds is just short of the limit and the next 0.4 just past it, so the time-out must
    // fall between 4.8 and 5.2 seconds.
    StepSeconds(4.8f);
    EXPECT_EQ(Login()->loginStatus, Status::WaitingForLoginResponse);
    StepSeconds(0.4f);
    EXPECT_EQ(Login()->loginStatus, Status::Login);
    EXPECT_EQ(Info(names::CONNECT_SCREEN), "Time out");
    // The waiting panel has to go with the time-out, not with the answer, which is still to come.
    EXPECT_EQ(GetScene().Find(names::WAITING_PANEL), nullptr);
    // Brings the total to 7.2 seconds, past the moment at which the delayed answer arrives.
    StepSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE) << "the answer came after its time: nobody takes it";
    EXPECT_EQ(Login()->loginStatus, Status::Login);
}

TEST_F(LoginFlowTest, RememberMeKeepsTheMailInPreferencesAndThePasswordOnlyInTheKeyring)
{
    ASSERT_TRUE(UseBackend());
    auto secrets = std::make_shared<engine::MemorySecretStore>();
    // The store is provided before the scene opens, because opening it is what moves the old
    // password across.
    Game().ProvideService<engine::SecretStore>(secrets);
    engine::Preferences& preferences = Game().Service<engine::Preferences>();
    // An older build left the password in the plain store.
    preferences.SetString(LoginController::PASSWORD_KEY, "old secret");
    // Written to disk on purpose: the file check below then shows that the old value was removed
    // from the file and not only from memory.
    ASSERT_TRUE(preferences.Save());
    OpenLogin();
    MakeAccount("ching@example.com", "Ching Shih", PASSWORD);
    EXPECT_FALSE(preferences.HasKey(LoginController::PASSWORD_KEY)) << "moved out of the plain store";
    EXPECT_EQ(secrets->Get(LoginController::PASSWORD_KEY), "old secret");

    LogIn("ching@example.com", PASSWORD, true);
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 900));
    EXPECT_EQ(preferences.GetString(LoginController::EMAIL_ACCOUNT_KEY), "ching@example.com");
    EXPECT_EQ(secrets->Get(LoginController::PASSWORD_KEY), PASSWORD);
    // Reads the file itself, since the preferences object could already be right while the disk
    // still holds an older state.
    std::ifstream file(preferences.File());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().find(PASSWORD), std::string::npos);
    EXPECT_EQ(text.str().find("old secret"), std::string::npos);
    // Neither the save record nor any other file of the game holds the password.
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    // Forces a write of the save record, so there is a file to search even if the game has not
    // saved on its own yet.
    ASSERT_TRUE(saves.SaveData(saves.LoadDatas()));
    const std::filesystem::path saveFile = game::ZarnDatabaseController::SaveFilePath(Game());
    ASSERT_TRUE(std::filesystem::exists(saveFile));
    // Searches both folders with their subfolders, which also catches copies or temporary files
    // that no one listed by name.
    for (const std::filesystem::path& folder : {preferences.File().parent_path(), saveFile.parent_path()})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (!entry.is_regular_file())
                continue;
            // Opened as binary so that the bytes are compared as stored, whatever the format of
            // the file.
            std::ifstream stored(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.find(PASSWORD), std::string::npos) << entry.path();
        }

    // Back on the login screen both are offered; logging in without remember-me forgets both.
    OpenLogin();
    Login()->GoLoginScreen();
    Step();
    auto field = [&](const char* path)
    { return GetScene().Find(Path(names::CONNECT_SCREEN, path))->GetComponent<engine::InputField>()->GetText(); };
    EXPECT_EQ(field(names::MAIL_FIELD), "ching@example.com");
    EXPECT_EQ(field(names::PASSWORD_FIELD), PASSWORD);
    // Both fields were filled in for the player, and the login succeeds with the toggle off. That
    // success is what clears the address and the password.
    LogIn("ching@example.com", PASSWORD, false);
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 900));
    EXPECT_FALSE(preferences.HasKey(LoginController::EMAIL_ACCOUNT_KEY));
    // The keyring entry must be gone altogether; an empty string left in its place would still
    // count as a value.
    EXPECT_FALSE(secrets->Get(LoginController::PASSWORD_KEY).has_value());
}

TEST_F(LoginFlowTest, WithoutAKeyringOnlyTheMailIsRemembered)
{
    ASSERT_TRUE(UseBackend());
    OpenLogin();
    MakeAccount("ned@example.com", "Ned Low", PASSWORD);
    LogIn("ned@example.com", PASSWORD, true);
    ASSERT_TRUE(StepUntil([this] { return ActiveScene() == game::MAIN_MENU_SCENE; }, 900));
    // This test provides no secret store, unlike the one before. The password then has to be
    // dropped, not written to the preferences as a fallback.
    engine::Preferences& preferences = Game().Service<engine::Preferences>();
    EXPECT_EQ(preferences.GetString(LoginController::EMAIL_ACCOUNT_KEY), "ned@example.com");
    EXPECT_FALSE(preferences.HasKey(LoginController::PASSWORD_KEY));
}

TEST_F(LoginFlowTest, GuestEntryNamesTheCaptainWithSixDigits)
{
    ASSERT_TRUE(UseBackend());
    // Five entries, each from a freshly loaded login scene, so the pattern is tried on more than
    // one name.
    for (std::uint64_t run = 0; run < 5; ++run)
    {
        OpenLogin();
        Click(Path(names::MAIN_SCREEN, names::GUEST_BUTTON));
        // Checked without a step or a wait: the guest button changes the scene during the click
        // and does not depend on an answer.
        EXPECT_EQ(ActiveScene(), game::MAIN_MENU_SCENE);
        const auto& config = game::GameConfigurationManager::Of(Game());
        // The whole name must match, so the number always has six digits: 42 would have to read
        // "Guest_000042".
        EXPECT_TRUE(std::regex_match(config.appUserPlayerName, std::regex("Guest_[0-9]{6}")))
            << config.appUserPlayerName;
        EXPECT_EQ(config.appUserType, game::GameConfigurationManager::AppUserType::Guest);
    }
}

} // namespace
