// The login scene's account requests other than the login: sign-up, codes, password reset and
// deletion, and how each answer is handled.
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/ui/Toggle.h"

#include <cstdlib>
#include <filesystem>

namespace game
{
namespace
{
namespace names = login_screen;

// Looks for the tool at three fixed paths rather than through PATH, and stops at the first one
// present.
bool HasXdgOpen()
{
    for (const char* dir : {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"})
    {
        // The error_code overload reports a failed lookup as false instead of throwing, so an
        // unreadable directory just moves the loop on to the next path.
        std::error_code error;
        if (std::filesystem::exists(dir, error))
            return true;
    }
    return false;
}

// Only plain web addresses are handed to the browser, and never through a shell's quoting rules.
bool IsPlainWebAddress(const std::string& url)
{
    if (!url.starts_with("https://") && !url.starts_with("http://"))
        return false;
    for (char c : url)
        if (c <= ' ' || c == '\'' || c == '"' || c == '\\' || c == '`' || c == '$' || c == ';' || c == '|' ||
            c == '&' || c == '<' || c == '>' || c == '(' || c == ')')
            return false;
    return true;
}
} // namespace

// Fills the shared salt and password members with a fresh salt and the key derived from it; the
// typed password itself is not stored here. Callers may dereference both optionals only after a
// true result, since either can be empty after a false one.
bool LoginController::MakeNewKey(const std::string& newPassword)
{
    salt = engine::RandomSalt(SALT_BYTES);
    // The key depends on the salt, so the salt is drawn first, and without one no derivation is
    // attempted.
    password = salt ? engine::Pbkdf2HmacSha1(newPassword, *salt, KEY_ITERATIONS, KEY_BYTES) : std::nullopt;
    if (!salt || !password)
    {
        engine::Log::Warning("login", "no secure random source: no new password made");
        return false;
    }
    return true;
}

// Checks the whole form before sending anything and gathers every refusal, so the player can see
// all problems at once. A refusal takes the same route as a server answer: the waiting status is
// set up front, and HandleAccountAnswer then returns to the sign-up screen with the gathered text.
void LoginController::TryToSignup()
{
    // These values already describe a failed, finished request, so an early return below needs no
    // further setup. They are changed only once all checks have passed.
    loginStatus = LoginStatus::WaitingForSignUpResponse;
    statusRequest = false;
    requestReponseTreated = true;
    infosText.clear();

    bool refused = false;
    // Keeps one line per refusal in infosText. With the contract not accepted and all four fields
    // empty, two lines are gathered: the contract and the empty parameter. The later checks skip
    // empty values.
    auto refuse = [&](const std::string& shown, const std::string& gathered)
    {
        refused = true;
        SetInformation(ScreenIndex::SignUpScreen, shown);
        infosText += gathered + "\n";
    };
    if (!isContractAccepted)
        refuse(Tr("Login.System.LContractNotAccepted"), Tr("Login.System.ContractNotAccepted"));
    CloseKeyboard();
    const std::string mail = FieldText(ScreenIndex::SignUpScreen, names::MAIL_FIELD);
    const std::string name = FieldText(ScreenIndex::SignUpScreen, names::PSEUDO_FIELD);
    const std::string first = FieldText(ScreenIndex::SignUpScreen, names::FIRST_PASSWORD_FIELD);
    const std::string second = FieldText(ScreenIndex::SignUpScreen, names::SECOND_PASSWORD_FIELD);
    if (mail.empty() || name.empty() || first.empty() || second.empty())
    {
        const std::string text = Tr("Login.System.ParameterEmpty");
        refuse(text, text);
    }
    if (!mail.empty() && IsEmailUnknownFormat(mail))
    {
        const std::string text = Tr("Login.System.EmailUnknownFormat");
        refuse(text, text);
    }
    email = mail;
    // Two empty passwords are already reported as missing, so the mismatch and format checks leave
    // them out. If only one is empty, the mismatch is reported as well.
    const bool bothEmpty = first.empty() && second.empty();
    if (first != second && !bothEmpty)
    {
        const std::string text = Tr("Login.System.DifferentPwd");
        refuse(text, text);
    }
    if (IsPasswordNotAvailableFormat(first) && !bothEmpty)
    {
        const std::string text = Tr("Login.System.PasswordNotAvailableFormat");
        refuse(text, text);
    }
    // A local refusal is handled by the next frame, like an answer.
    if (refused)
        return;
    if (!MakeNewKey(first))
    {
        refuse(Tr("Login.System.ServerError"), Tr("Login.System.ServerError"));
        return;
    }
    SetProgress("Login.System.TrySignUp");
    // From here a real answer is awaited, so the flag set for local refusals has to be cleared
    // before the form goes out.
    requestReponseTreated = false;
    if (engine::GameObject* screen = Screen(ScreenIndex::SignUpScreen))
        screen->SetActive(false);
    SetWaiting(true);
    // Only the derived key and its salt are sent, in Base64 because both are raw bytes; the login
    // form needs text.
    SendLoginForm("CreationAccount", {{"AccountEmail", email},
                                      {"AccountPlayerName", name},
                                      {"Password", Base64Encode(std::span<const std::uint8_t>(*password))},
                                      {"Salt", Base64Encode(std::span<const std::uint8_t>(*salt))}});
}

// Sends the request for the current email but sets neither the status nor the waiting panel. A
// caller that waits for the answer must prepare both first, as TryToReinitPWd does.
void LoginController::TryToAskCode()
{
    SetProgress("Login.System.CodeAsked");
    SendLoginForm("AskTemporaryCode", {{"AccountEmail", email}});
}

// One screen serves both account activation and password change, so the current status decides
// which action checks the code. The code is sent as typed, with the email kept from the earlier
// step.
void LoginController::TryToSendCode()
{
    CloseKeyboard();
    const std::string code = FieldText(ScreenIndex::SendCodeScreen, names::CODE_FIELD);
    const char* action = nullptr;
    if (loginStatus == LoginStatus::SendCodeForChangePwd)
        action = "ValidateTemporaryCode";
    else if (loginStatus == LoginStatus::SendCodeForActivation)
        action = "ValidateEmailByTemporaryCode";
    else
        return; // the code screen is shown only in the two code states
    SetProgress("Login.System.CodeSent");
    requestReponseTreated = false;
    if (engine::GameObject* screen = Screen(ScreenIndex::SendCodeScreen))
        screen->SetActive(false);
    // The status is replaced only after the action has been chosen from it. Each code state has
    // its own waiting state, which later tells HandleAccountAnswer which screen follows.
    loginStatus = loginStatus == LoginStatus::SendCodeForChangePwd ? LoginStatus::WaitingForSendCodeChangePwdResponse
                                                                   : LoginStatus::WaitingForSendCodeActivationResponse;
    SetWaiting(true);
    SendLoginForm(action, {{"AccountEmail", email}, {"Code", code}});
}

void LoginController::TryToReinitPWd()
{
    CloseKeyboard();
    // TryToAskCode reads the email member, not the field, so it has to be stored before that call.
    email = FieldText(ScreenIndex::ReinitPwdScreen, names::MAIL_FIELD);
    SetProgress("Login.System.TryNewPwd");
    requestReponseTreated = false;
    if (engine::GameObject* screen = Screen(ScreenIndex::ReinitPwdScreen))
        screen->SetActive(false);
    loginStatus = LoginStatus::WaitingForReinitPwdResponse;
    SetWaiting(true);
    TryToAskCode();
}

// Unlike sign-up, a refusal here is written straight to the screen and returns with the status
// unchanged, so the player can correct the fields and try again.
void LoginController::TryToSendNewPwd()
{
    CloseKeyboard();
    const std::string first = FieldText(ScreenIndex::ChangePwdScreen, names::FIRST_PASSWORD_FIELD);
    const std::string second = FieldText(ScreenIndex::ChangePwdScreen, names::SECOND_PASSWORD_FIELD);
    if (first != second)
    {
        SetInformation(ScreenIndex::ChangePwdScreen, Tr("Login.System.DifferentPwd"));
        return;
    }
    // Two empty fields are equal and pass the comparison above, so emptiness is caught here.
    if (first.empty() || IsPasswordNotAvailableFormat(first))
    {
        SetInformation(ScreenIndex::ChangePwdScreen, Tr("Login.System.PasswordNotAvailableFormat"));
        return;
    }
    if (!MakeNewKey(first))
    {
        SetInformation(ScreenIndex::ChangePwdScreen, Tr("Login.System.ServerError"));
        return;
    }
    SetProgress("Login.System.TryNewPwd");
    requestReponseTreated = false;
    if (engine::GameObject* screen = Screen(ScreenIndex::ChangePwdScreen))
        screen->SetActive(false);
    loginStatus = LoginStatus::WaitingForChangePwdResponse;
    SetWaiting(true);
    SendLoginForm("RecordNewPassword", {{"AccountEmail", email},
                                        {"Password", Base64Encode(std::span<const std::uint8_t>(*password))},
                                        {"Salt", Base64Encode(std::span<const std::uint8_t>(*salt))}});
}

// Checks the address locally, then sends the deletion. The email member is overwritten only after
// the checks pass, so a refused entry leaves the previous one in place.
void LoginController::TryToDeleteAccount()
{
    CloseKeyboard();
    infosText.clear();
    const std::string mail = FieldText(ScreenIndex::DeleteScreen, names::MAIL_FIELD);
    bool refused = false;
    auto refuse = [&](const char* key)
    {
        refused = true;
        const std::string text = Tr(key);
        SetInformation(ScreenIndex::DeleteScreen, text);
        infosText += text;
    };
    // The two checks exclude each other, so at most one refusal is gathered and no line separator
    // is needed.
    if (mail.empty())
        refuse("Login.System.ParameterEmpty");
    else if (IsEmailUnknownFormat(mail))
        refuse("Login.System.EmailUnknownFormat");
    if (refused)
        return;
    SetProgress("Login.System.TryDelete");
    requestReponseTreated = false;
    if (engine::GameObject* screen = Screen(ScreenIndex::DeleteScreen))
        screen->SetActive(false);
    loginStatus = LoginStatus::WaitingForDeleteAccountResponse;
    email = mail;
    SetWaiting(true);
    SendLoginForm("DeleteAccount", {{"AccountEmail", email}});
}

void LoginController::AcceptContract()
{
    // A missing toggle counts as not accepted, which makes TryToSignup refuse.
    const engine::Toggle* toggle = contract.Get();
    isContractAccepted = toggle && toggle->IsOn();
}

void LoginController::OpenContract()
{
    // The address is a setting; it reaches xdg-open only when it is a plain web address.
    if (HasXdgOpen() && IsPlainWebAddress(termsUrl))
    {
        // The trailing "&" runs the tool in the background, so the game does not wait for the
        // browser; the output is discarded.
        const std::string command = "xdg-open '" + termsUrl + "' >/dev/null 2>&1 &";
        if (std::system(command.c_str()) == 0)
            return;
    }
    engine::Log::Info("login", "terms of use: " + termsUrl);
    // Reached when the tool is absent, the address is refused or the shell reports an error: the
    // player can still read the address on the sign-up screen.
    SetInformation(ScreenIndex::SignUpScreen, termsUrl);
}

// Picks the next screen from the waiting status and the request result. In each case the screen is
// changed first and its text set afterwards.
void LoginController::HandleAccountAnswer()
{
    SetWaiting(false);
    // Copied before any screen change, so the text shown belongs to this answer even if a screen
    // method alters these members.
    const std::string information = informationRequest;
    const std::string gathered = infosText;
    const bool success = statusRequest;
    switch (loginStatus)
    {
    case LoginStatus::WaitingForSignUpResponse:
        if (success)
            GoSendCodeForActivationScreen();
        else
            GoSignUpcreen();
        // Sign-up alone puts the gathered local refusals in front of the answer's text.
        SetInformation(success ? ScreenIndex::SendCodeScreen : ScreenIndex::SignUpScreen,
                       gathered + "\n" + Tr(information));
        break;
    case LoginStatus::WaitingForReinitPwdResponse:
        if (success)
            GoSendCodeForChangePwdScreen();
        else
        {
            // A refused reset request returns to the login screen, not to the reset form.
            GoLoginScreen();
            SetInformation(ScreenIndex::LoginScreen, Shown(information));
        }
        break;
    case LoginStatus::WaitingForSendCodeActivationResponse:
        if (success)
            GoLoginScreen();
        else
        {
            GoSendCodeForActivationScreen();
            SetInformation(ScreenIndex::SendCodeScreen, Shown(information));
        }
        break;
    case LoginStatus::WaitingForSendCodeChangePwdResponse:
        if (success)
        {
            GoChangePwdScreen();
            SetInformation(ScreenIndex::ChangePwdScreen, Shown(information));
        }
        else
        {
            // A rejected code returns to the same code state, so the next try uses the same action
            // again.
            GoSendCodeForChangePwdScreen();
            SetInformation(ScreenIndex::SendCodeScreen, Shown(information));
        }
        break;
    case LoginStatus::WaitingForChangePwdResponse:
        if (success)
        {
            GoLoginScreen();
            SetInformation(ScreenIndex::LoginScreen, Shown(information));
        }
        else
        {
            // A refused new password leads back to the email step, so the player has to ask for
            // another code.
            GoReinitPwdScreen();
            SetInformation(ScreenIndex::ReinitPwdScreen, Shown(information));
        }
        break;
    case LoginStatus::WaitingForDeleteAccountResponse:
        if (success)
        {
            GoSignUpcreen();
            SetInformation(ScreenIndex::SignUpScreen, Shown(information));
        }
        else
        {
            GoDeleteScreen();
            SetInformation(ScreenIndex::DeleteScreen, Shown(information));
        }
        break;
    // Other statuses change no screen here, yet the waiting panel is still hidden and the key and
    // salt are still cleared.
    default:
        break;
    }
    // Keys and salts of a request are not kept once it is answered.
    password.reset();
    salt.reset();
}

} // namespace game
