/*
 * Runs the login scene: it shows one screen at a time, sends requests to the account server and
 * acts on the answers. A request runs as a routine that stores its outcome in shared members, and
 * OnUpdate later reads them and chooses the next screen by loginStatus. That status must therefore
 * be set before a request is sent, since it also selects the reader of the answer. A serial
 * number, raised at each request, screen change and time-out, makes late answers harmless to the
 * screen now shown. Opening the scene first loads the game's definition tables, and a successful
 * login or guest entry ends in the main menu.
 */
#include "account/LoginController.h"

#include "account/AccountScenes.h"
#include "account/GuestIdentity.h"
#include "account/LoginScreenNames.h"
#include "account/VideoSkipButton.h"
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"
#include "engine/services/Localisation.h"
#include "engine/services/Preferences.h"
#include "engine/services/SecretStore.h"
#include "engine/services/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/KeyboardScript.h"

#include <algorithm>

namespace game
{
namespace
{
namespace names = login_screen;
constexpr const char* LOG_TAG = "login";
constexpr const char* DOWNLOAD_HEADER = "[SaveData  Header]  ";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
// Compared with the action the server asks for, and also used as the last part of a translation
// key in HandleLoginAnswer.
constexpr const char* VALIDATE_ACTION = "ValidateEmailByTemporaryCode";

// Screen() uses a ScreenIndex as the position in this list, so the order must follow that enum. A
// swapped pair would open the wrong screen without any error.
constexpr std::array<const char*, 8> SCREEN_NAMES = {
    names::MAIN_SCREEN,     names::SIGNUP_SCREEN,   names::CONNECT_SCREEN,   names::SUPPRESSION_SCREEN,
    names::REINTPWD_SCREEN, names::SENDCODE_SCREEN, names::CHANGEPWD_SCREEN, names::ERROR_SCREEN};

// Takes the text between the first opening tag and the next closing one. For "<salt>AB==</salt>"
// and the tag "salt", the content starts at 6 and the closing tag at 10, so four characters,
// "AB==", come back. A missing tag gives nullopt, while an empty element gives an empty string.
// Tags with attributes are not matched.
std::optional<std::string> ElementText(const std::string& text, const std::string& tag)
{
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    const auto start = text.find(open);
    if (start == std::string::npos)
        return std::nullopt;
    const auto end = text.find(close, start + open.size());
    if (end == std::string::npos)
        return std::nullopt;
    return text.substr(start + open.size(), end - start - open.size());
}

// The selectable widgets of a screen in tree order (fields, toggles, buttons).
void CollectSelectables(engine::GameObject& root, std::vector<engine::GameObject*>& out)
{
    // An inactive object ends the walk for its whole subtree, so a screen has to be activated
    // before its widgets are collected.
    if (!root.ActiveInHierarchy())
        return;
    if (auto* s = root.GetComponent<engine::Selectable>(); s && s->Interactable() && s->IsActiveAndEnabled())
        out.push_back(&root);
    for (engine::GameObject* child : root.Children())
        CollectSelectables(*child, out);
}
} // namespace

// ---- opening ----

void LoginController::OnStart()
{
    engine::GameInstance& instance = Instance();
    // Comes before the lookups below, which search the scene and this object's children.
    LoadPanel();
    waitingPanel = GetScene().Find(names::WAITING_PANEL);
    SetWaiting(true);
    // The configuration once per game, also when the scene is opened directly.
    VideoSkipButton::StartUp(instance);
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    for (std::size_t i = 0; i < screens.size(); ++i)
    {
        screens[i] = GetObject().FindChild(SCREEN_NAMES[i]);
        if (engine::GameObject* screen = screens[i].Get())
            screen->SetActive(false);
    }
    SaveDataManager& saves = SaveDataManager::Of(instance);
    // The loaded record is handed over before LoadDatas is called below; when none can be loaded,
    // the manager keeps what it has.
    if (auto record = ZarnDatabaseController::LoadLocalDataSave(instance))
        saves.SetVhSaveData(std::move(record));
    if (const auto url = instance.Service<engine::Settings>().Get("termsUrl"))
        termsUrl = *url;

    // Starts the chain of table requests. The wait panel shown above stays up until a later step,
    // such as GoMainScreen or an error, hides it.
    LoadGameSettingExperienceDefinition();

    const bool developer = config.appLaunchType == GameConfigurationManager::AppLaunchType::Dev ||
                           config.appLaunchType == GameConfigurationManager::AppLaunchType::DevLocal;
    if (engine::GameObject* button = DeleteBtn.Get())
        button->SetActive(developer);
    SaveData& record = saves.LoadDatas();
    engine::Preferences& preferences = instance.Service<engine::Preferences>();
    // The remembered address only fills a gap: an e-mail already in the record is kept. The change
    // is made in memory and no file is written here.
    if (!record.data_Email && preferences.HasKey(EMAIL_ACCOUNT_KEY))
        record.data_Email = preferences.GetString(EMAIL_ACCOUNT_KEY);
    SetProgress({});
}

// ---- per frame ----

void LoginController::OnUpdate(float)
{
    engine::GameInstance& instance = Instance();
    // Unscaled, so a paused or slowed game clock does not hold back the request time-out.
    const float unscaled = instance.GetTime().unscaledDeltaTime;

    // Keyboard conveniences of a desktop form: Tab and Shift+Tab move between the widgets of the
    // screen, Enter in a text field submits the screen.
    const engine::Keyboard& keys = instance.Service<engine::InputDevices>().GetKeyboard();
    if (keys.WasPressedThisFrame(engine::Key::Tab))
        MoveSelection(keys.IsHeld(engine::Key::LeftShift) || keys.IsHeld(engine::Key::RightShift) ? -1 : 1);
    PadOnKeyboard();

    // 1. Request clock.
    if (!requestReponseTreated && requestTime >= 0.0f && requestTime < REQUEST_TIME_OUT_SECONDS)
        requestTime += unscaled;
    if (!requestReponseTreated && requestTime >= REQUEST_TIME_OUT_SECONDS)
    {
        // A time-out is given the form of a refused answer: the handlers below see a false status
        // and TIME_OUT as the message, and need no branch of their own.
        statusRequest = false;
        informationRequest = TIME_OUT;
        requestReponseTreated = true;
        requestTime = -1.0f;
        ++answerSerial_; // a late answer lands on nothing
        SetWaiting(false);
        // A lost table would leave the player on the wait panel: offer a retry instead.
        switch (loginStatus)
        {
        case LoginStatus::WaitingShipDefinitionResponse:
        case LoginStatus::WaitingGameSettingExperienceDefinitionResponse:
        case LoginStatus::WaitingGameSettingPhysicsGameplayDefinitionResponse:
        case LoginStatus::WaitingConsumableDefinitionResponse:
            // DisplayErrorMessage clears requestReponseTreated and stops the clock, so this branch
            // runs once per time-out and not again on the next frame.
            DisplayErrorMessage(TIME_OUT);
            return;
        default:
            break;
        }
    }
    // 2.
    if (!requestReponseTreated)
        return;
    // 3.
    if (!infosText.empty())
        informationRequest = infosText;
    // 4.
    switch (loginStatus)
    {
    case LoginStatus::WaitingForLoginResponse:
        HandleLoginAnswer();
        break;
    case LoginStatus::WaitingForSignUpResponse:
    case LoginStatus::WaitingForReinitPwdResponse:
    case LoginStatus::WaitingForSendCodeActivationResponse:
    case LoginStatus::WaitingForSendCodeChangePwdResponse:
    case LoginStatus::WaitingForChangePwdResponse:
    case LoginStatus::WaitingForDeleteAccountResponse:
        HandleAccountAnswer();
        break;
    default:
        // 5. Progress messages live only while a request is out.
        SetProgress({});
        break;
    }
}

// ---- screens ----

engine::GameObject* LoginController::Screen(ScreenIndex index) const
{
    return screens[static_cast<std::size_t>(index)].Get();
}

engine::Text* LoginController::InformationText(ScreenIndex index) const
{
    engine::GameObject* screen = Screen(index);
    engine::GameObject* text = screen ? screen->FindChild(names::INFORMATION_TEXT) : nullptr;
    // The error screen may lack an information line; its title then takes the text.
    if (!text && screen && index == ScreenIndex::ErrorScreen)
        text = screen->FindChild(names::TITLE_TEXT);
    return text ? text->GetComponent<engine::Text>() : nullptr;
}

engine::InputField* LoginController::Field(ScreenIndex index, const char* path) const
{
    engine::GameObject* screen = Screen(index);
    engine::GameObject* field = screen ? screen->FindChild(path) : nullptr;
    return field ? field->GetComponent<engine::InputField>() : nullptr;
}

// A missing screen or field reads as an empty string, which TryToConnect treats like a field left
// blank.
std::string LoginController::FieldText(ScreenIndex index, const char* path) const
{
    const engine::InputField* field = Field(index, path);
    return field ? field->GetText() : std::string();
}

std::string LoginController::Tr(const std::string& key) const
{
    // An unknown key (such as "Time out") reads as nothing.
    return Instance().Service<engine::Localisation>().Find(key).value_or(std::string());
}

// Differs from Tr in what happens to unknown text: "Time out" has neither prefix and comes back
// unchanged, while Tr would turn it into an empty string. A key with a known prefix but no
// translation is also returned as it is.
std::string LoginController::Shown(const std::string& information) const
{
    // The backend answers with keys of the game's tables; a raw key would mean nothing to a player.
    if (information.starts_with("Login.System.") || information.starts_with("Friends."))
        if (auto text = Instance().Service<engine::Localisation>().Find(information))
            return *text;
    return information;
}

void LoginController::SetInformation(ScreenIndex index, const std::string& text)
{
    if (engine::Text* info = InformationText(index))
        info->text = text;
}

// The argument is a translation key, not display text; an empty key clears the line.
void LoginController::SetProgress(const std::string& key)
{
    engine::GameObject* o = GetObject().FindChild(names::DISPLAY_CURRENT_INFORMATION);
    engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    if (text)
        text->text = key.empty() ? std::string() : Tr(key);
}

void LoginController::SetWaiting(bool shown)
{
    if (engine::GameObject* panel = waitingPanel.Get())
        panel->SetActive(shown);
}

void LoginController::OpenKeyboard(engine::GameObject& field)
{
    // One keyboard at a time: an open one is kept, even when another field asks. Objects without
    // an input field are ignored.
    if (keyboard || virtualKeyboard.empty() || !field.GetComponent<engine::InputField>())
        return;
    engine::GameObject* made = GetScene().Instantiate(virtualKeyboard, {}, 0.0f, &GetObject());
    auto* script = made ? made->GetComponent<KeyboardScript>() : nullptr;
    if (!script)
        return;
    // The handle is set only once the script is known to exist, because the other keyboard methods
    // treat a set handle as an open keyboard.
    keyboard = made;
    isVirtualKeyboardOn = true;
    script->DisplayOnScreenKeyboard("Activate", &field);
}

void LoginController::CloseKeyboard()
{
    // The handle can still yield an object that is already marked as destroyed, so that is checked
    // before the script is called.
    if (engine::GameObject* open = keyboard.Get(); open && !open->IsDestroyed())
        if (auto* script = open->GetComponent<KeyboardScript>())
            script->DisplayOnScreenKeyboard("Deactivate", nullptr);
    keyboard = nullptr;
    isVirtualKeyboardOn = false;
}

void LoginController::PadOnKeyboard()
{
    engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    const engine::Gamepad* pad = devices.CurrentGamepad();
    if (!pad)
        return;
    engine::GameObject* open = keyboard.Get();
    if (open && open->IsDestroyed())
        open = nullptr;
    // Recomputed from the handle on each frame with a gamepad, so the flag also follows a keyboard
    // that was destroyed without CloseKeyboard.
    isVirtualKeyboardOn = open != nullptr;
    if (!open)
    {
        // With no keyboard open, the south button opens one if an input field is selected. The
        // method then returns, so the same press is not also read as a keyboard command.
        if (!pad->WasPressedThisFrame(engine::GamepadButton::ButtonSouth))
            return;
        engine::EventSystem* events = engine::EventSystem::Current(Instance());
        if (engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr)
            if (selected->GetComponent<engine::InputField>())
                OpenKeyboard(*selected);
        return;
    }
    auto* script = open->GetComponent<KeyboardScript>();
    if (!script)
        return;
    using B = engine::GamepadButton;
    if (pad->WasPressedThisFrame(B::ButtonWest))
        script->BackSpace();
    if (pad->WasPressedThisFrame(B::LeftShoulder))
    {
        if (engine::GameObject* symbols = script->SymbLayout.Get(); symbols && symbols->ActiveSelf())
            script->ToLetters();
        else
        {
            // Notes which of the four letter layouts is visible before the symbols are shown,
            // since afterwards that could no longer be read from the active states.
            for (auto* layout :
                 {&script->EngLayoutMin, &script->EngLayoutMaj, &script->FrLayoutMin, &script->FrLayoutMaj})
                if (engine::GameObject* l = layout->Get(); l && l->ActiveSelf())
                    script->currentLayout = l;
            script->ShowLayout(script->SymbLayout.Get());
        }
    }
    if (pad->WasPressedThisFrame(B::LeftTrigger))
        script->ShiftLayout();
    if (pad->WasPressedThisFrame(B::Select))
        script->ShiftCaretPosition("Previous");
    if (pad->WasPressedThisFrame(B::Start))
        script->ShiftCaretPosition("Next");
    if (pad->WasPressedThisFrame(B::ButtonEast))
        CloseKeyboard();
}

// Common start of every screen change: it closes the keyboard, hides all the screens and abandons
// the request in progress. It leaves loginStatus alone, so callers set that themselves.
void LoginController::RefreshStatusAndScreen()
{
    CloseKeyboard();
    for (auto& screen : screens)
        if (engine::GameObject* o = screen.Get())
            o->SetActive(false);
    statusRequest = false;
    requestReponseTreated = false;
    // No request is out after a screen change; an answer to one of the screen left is nobody's.
    requestTime = -1.0f;
    ++answerSerial_;
}

// The order matters. The screen is activated first because CollectSelectables skips inactive
// objects, and GetAllSelectables hides buttons before the first widget is picked, so focus cannot
// land on one of them. The information line is emptied here, so a caller with a message must set
// it after this call. The status is set even if the screen does not exist.
void LoginController::ShowScreen(ScreenIndex index, LoginStatus status)
{
    RefreshStatusAndScreen();
    SetProgress({}); // the progress line belongs to the request just answered
    engine::GameObject* screen = Screen(index);
    if (screen)
    {
        screen->SetActive(true);
        GetAllSelectables(*screen);
        SetInformation(index, {});
        std::vector<engine::GameObject*> selectables;
        CollectSelectables(*screen, selectables);
        GameGenericMethods::SelectGameObject(selectables.empty() ? nullptr : selectables.front());
    }
    loginStatus = status;
}

void LoginController::GoMainScreen()
{
    ShowScreen(ScreenIndex::MainScreen, LoginStatus::Main);
    SetWaiting(false);
    // Replaces the focus chosen by ShowScreen: a player whose record holds an e-mail starts on the
    // login button, the others on sign-up.
    lastObjectSelected = CheckIfLoginInDataSave() ? loginBtn : signUpBtn;
    GameGenericMethods::SelectGameObject(lastObjectSelected.Get());
}

void LoginController::GoLoginScreen()
{
    ShowScreen(ScreenIndex::LoginScreen, LoginStatus::Login);
    OfferRememberedLogin();
}

void LoginController::OfferRememberedLogin()
{
    engine::GameInstance& instance = Instance();
    engine::Preferences& preferences = instance.Service<engine::Preferences>();
    // FindService may give null, unlike the services taken by reference, so each use of the secret
    // store is guarded.
    engine::SecretStore* secrets = instance.FindService<engine::SecretStore>();
    // A password left in the plain store by an older build moves into the protected one (or is
    // dropped when there is none): it must not stay in a file.
    if (preferences.HasKey(PASSWORD_KEY))
    {
        const std::string old = preferences.GetString(PASSWORD_KEY);
        if (secrets && secrets->IsAvailable())
            (void)secrets->Set(PASSWORD_KEY, old);
        preferences.DeleteKey(PASSWORD_KEY);
        (void)preferences.Save();
    }
    // The address and the password are remembered separately, and each fills its own field when
    // present. With only the address known, the player still has to type the password.
    const bool hasMail = preferences.HasKey(EMAIL_ACCOUNT_KEY);
    const auto remembered =
        secrets && secrets->IsAvailable() ? secrets->Get(PASSWORD_KEY) : std::optional<std::string>();
    if (hasMail)
        if (engine::InputField* field = Field(ScreenIndex::LoginScreen, names::MAIL_FIELD))
            field->SetText(preferences.GetString(EMAIL_ACCOUNT_KEY));
    if (remembered)
        if (engine::InputField* field = Field(ScreenIndex::LoginScreen, names::PASSWORD_FIELD))
            field->SetText(*remembered);
    // Ticked without notifying, so that restoring the choice does not count as the player changing
    // it.
    if (engine::GameObject* remember = GetScene().Find(names::REMEMBER_ME))
        if (auto* toggle = remember->GetComponent<engine::Toggle>(); toggle && hasMail)
            toggle->SetIsOnWithoutNotify(true);
    // With both fields filled the connect button gets the focus, so one press is enough to log in.
    if (hasMail && remembered)
        if (engine::GameObject* screen = Screen(ScreenIndex::LoginScreen))
            GameGenericMethods::SelectGameObject(screen->FindChild(names::CONNECT_BUTTON));
}

void LoginController::GoSignUpcreen()
{
    ShowScreen(ScreenIndex::SignUpScreen, LoginStatus::SignUp);
}

void LoginController::GoDeleteScreen()
{
    ShowScreen(ScreenIndex::DeleteScreen, LoginStatus::DeleteAccount);
}

void LoginController::GoReinitPwdScreen()
{
    ShowScreen(ScreenIndex::ReinitPwdScreen, LoginStatus::ReinitPwd);
}

void LoginController::GoSendCodeForActivationScreen()
{
    // GoSendCodeScreen passes loginStatus on unchanged, so it has to be set first. It is what
    // separates the two uses of the one code screen: activating an account and changing a
    // password.
    loginStatus = LoginStatus::SendCodeForActivation;
    GoSendCodeScreen();
}

void LoginController::GoSendCodeForChangePwdScreen()
{
    loginStatus = LoginStatus::SendCodeForChangePwd;
    GoSendCodeScreen();
}

void LoginController::GoSendCodeScreen()
{
    ShowScreen(ScreenIndex::SendCodeScreen, loginStatus);
}

void LoginController::GoChangePwdScreen()
{
    ShowScreen(ScreenIndex::ChangePwdScreen, LoginStatus::ChangePwd);
}

// loginStatus survives this call, so the step that failed is still known while the error is shown.
// The request state is reset, which keeps OnUpdate from handling the failure again.
void LoginController::DisplayErrorMessage(const std::string& error)
{
    const LoginStatus status = loginStatus;
    RefreshStatusAndScreen();
    loginStatus = status;
    SetWaiting(false);
    engine::GameObject* screen = Screen(ScreenIndex::ErrorScreen);
    if (!screen)
        return;
    screen->SetActive(true);
    std::string text = Tr("Login.ConnectionError");
    const std::string mark = "#error#";
    // The translated sentence carries the mark where the detail belongs: "Failed: #error#" with
    // "Time out" becomes "Failed: Time out". A text without the mark is shown as it is, without
    // the detail.
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), error);
    if (engine::GameObject* title = screen->FindChild(names::TITLE_TEXT))
        if (auto* t = title->GetComponent<engine::Text>())
            t->text = text;
    GameGenericMethods::SelectGameObject(GetScene().Find(names::QUIT_BUTTON));
}

// Begins again at the same request as OnStart, so the whole chain of tables is loaded anew, not
// just the one that failed.
void LoginController::RetryDefinitions()
{
    RefreshStatusAndScreen();
    SetWaiting(true);
    LoadGameSettingExperienceDefinition();
}

// ---- login ----

void LoginController::TryToConnect()
{
    infosText.clear();
    CloseKeyboard();
    engine::GameObject* remember = GetScene().Find(names::REMEMBER_ME);
    const engine::Toggle* toggle = remember ? remember->GetComponent<engine::Toggle>() : nullptr;
    // Read now and kept in a member, because GoMenuAsLogin needs the choice only after the answer
    // has arrived.
    isRememberMeRequired = toggle && toggle->IsOn();
    const std::string mail = FieldText(ScreenIndex::LoginScreen, names::MAIL_FIELD);
    sPassword = FieldText(ScreenIndex::LoginScreen, names::PASSWORD_FIELD);

    bool refused = false;
    // Notes a refusal without leaving the method, so the remaining checks still run and infosText
    // collects one line for each.
    auto refuse = [&](const char* key)
    {
        refused = true;
        const std::string text = Tr(key);
        SetInformation(ScreenIndex::LoginScreen, text);
        infosText += text + "\n";
    };
    if (mail.empty() || sPassword.empty())
        refuse("Login.System.ParameterEmpty");
    if (!mail.empty() && IsEmailUnknownFormat(mail))
        refuse("Login.System.EmailUnknownFormat");
    if (sPassword.empty())
        refuse("Login.System.IncorrectPassword");
    // Nothing has been sent and loginStatus is unchanged, so the player can correct the fields and
    // try again.
    if (refused)
        return;

    SetProgress("Login.System.TryConnect");
    if (engine::GameObject* screen = Screen(ScreenIndex::LoginScreen))
        screen->SetActive(false);
    // Must precede SendLoginForm: FormatResquestResponseData looks at this status to know that the
    // answer belongs to a login.
    loginStatus = LoginStatus::WaitingForLoginResponse;
    email = mail;
    SetWaiting(true);
    // The password goes to the server, which checks it; over HTTPS in production.
    SendLoginForm("Login", {{"AccountEmail", email}, {"Password", sPassword}});
}

void LoginController::ReadLoginAnswer(const std::string& text)
{
    // Emptied before anything is read, so a refused or incomplete answer cannot be combined with
    // values from an earlier attempt.
    password.reset();
    salt.reset();
    pseudo.clear();
    sessionToken_.clear();
    if (!statusRequest)
        return;
    if (const auto key = ElementText(text, "password"))
        password = Base64DecodeInByteArray(*key);
    if (const auto s = ElementText(text, "salt"))
        salt = Base64DecodeInByteArray(*s);
    pseudo = ElementText(text, "pseudo").value_or(std::string());
    sessionToken_ = ElementText(text, SESSION_TOKEN_FIELD).value_or(std::string());
}

// Decides where a finished login leads: to the code screen if the server asks for validation, back
// to the login screen with a reason, or on to the menu. Each message is set after the screen
// change, because ShowScreen clears the line.
void LoginController::HandleLoginAnswer()
{
    SetWaiting(false);
    if (!statusRequest)
    {
        if (actionRequired == VALIDATE_ACTION)
        {
            TryToAskCode();
            const std::string gathered = infosText;
            const std::string information = informationRequest;
            GoSendCodeForActivationScreen();
            SetInformation(ScreenIndex::SendCodeScreen,
                           gathered + Tr(information) + "\n" + Tr("Login.System." + std::string(VALIDATE_ACTION)));
            return;
        }
        const std::string information = informationRequest;
        GoLoginScreen();
        SetInformation(ScreenIndex::LoginScreen, Shown(information));
        return;
    }
    // An accepted answer that lacks either value cannot be checked against the typed password and
    // is reported as an unknown e-mail.
    if (!password || !salt)
    {
        GoLoginScreen();
        SetInformation(ScreenIndex::LoginScreen, Tr("Login.System.MailUnknown"));
        return;
    }
    // Derives a key from the typed password with the salt received and compares it with the key in
    // the answer. A failed derivation counts as a wrong password. sPassword must still hold the
    // typed text here, so it is cleared only in GoMenuAsLogin.
    const auto derived = engine::Pbkdf2HmacSha1(sPassword, *salt, KEY_ITERATIONS, KEY_BYTES);
    if (derived && engine::ConstantTimeEqual(*derived, *password))
    {
        GoMenuAsLogin();
        return;
    }
    GoLoginScreen();
    SetInformation(ScreenIndex::LoginScreen, Tr("Login.System.IncorrectPassword"));
}

void LoginController::GoMenuAsLogin()
{
    engine::GameInstance& instance = Instance();
    engine::Preferences& preferences = instance.Service<engine::Preferences>();
    engine::SecretStore* secrets = instance.FindService<engine::SecretStore>();
    if (isRememberMeRequired)
    {
        preferences.SetString(EMAIL_ACCOUNT_KEY, email);
        // Without a keyring only the e-mail is remembered: the password never goes into a file.
        if (secrets && secrets->IsAvailable())
            (void)secrets->Set(PASSWORD_KEY, sPassword);
    }
    else
    {
        // Logging in without the box ticked also forgets what an earlier login had stored, both
        // the address and the password.
        preferences.DeleteKey(EMAIL_ACCOUNT_KEY);
        if (secrets)
            secrets->Delete(PASSWORD_KEY);
    }
    preferences.DeleteKey(PASSWORD_KEY);
    (void)preferences.Save();

    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    config.appUserType = GameConfigurationManager::AppUserType::Login;
    // Changes the cached record only; no save is made here. The name, login and token are all in
    // place before the menu scene is loaded.
    SaveDataManager::Of(instance).LoadDatas().data_CaptName = pseudo;
    config.appUserLoginName = email;
    config.appUserPlayerName = pseudo;
    Shared::Of(instance).sessionToken = sessionToken_;
    // Cleared only now, since the key check and the secret store both needed it.
    sPassword.clear();
    engine::Log::Info(LOG_TAG, "logged in as " + MaskEmail(email));
    LoadMainMenuScene(instance);
}

void LoginController::GoMenuAsGuest()
{
    const std::string name = MakeGuestIdentity(Instance());
    engine::Log::Info(LOG_TAG, "playing as " + name);
    LoadMainMenuScene(Instance());
}

void LoginController::Quit()
{
    Instance().Service<engine::Application>().Quit();
}

// ---- requests ----

void LoginController::SendLoginForm(const char* action, Form form)
{
    StartRoutine(SpecificDownLoad(BuildRequestUrl(Instance(), LoginSuffix, action), std::move(form)));
}

// The parameters are taken by value so that the routine owns them: it goes on after the caller has
// returned, when references to the caller's temporaries would be dangling.
engine::Routine LoginController::SpecificDownLoad(std::string url, std::optional<Form> form)
{
    requestReponseTreated = false;
    requestTime = 0.0f;
    // Each request remembers its own number. If this one is 5 and a screen change raises the
    // counter to 6, the comparison after the wait fails and the answer is dropped.
    const std::uint64_t serial = ++answerSerial_;
    const char* header = form ? UPLOAD_HEADER : DOWNLOAD_HEADER;
    // Built before url and form are moved into the request, and masked because a form can hold a
    // password.
    const std::string logged = MaskRequestForLog(url, form.value_or(Form{}));
    engine::Log::Info(LOG_TAG, header + logged);
    engine::GameInstance& instance = Instance();
    std::shared_ptr<engine::HttpRequest> request =
        form ? SendForm(instance, std::move(url), std::move(*form)) : SendGet(instance, std::move(url));
    co_await engine::WaitForRequest(request);
    if (serial != answerSerial_)
        co_return; // the screen moved on, or the request timed out: this answer is ignored
    if (request->NoAnswer())
    {
        engine::Log::Error(LOG_TAG, header + request->Error());
        // Without any answer there is nothing to read, so the error screen opens straight away and
        // does not wait for the time-out.
        DisplayErrorMessage(request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, header + MaskAnswerForLog(request->Body()));
    FormatResquestResponseData(request->Body());
}

// Brings line ends to a single form, so "a\r\nb" becomes "a\nb" while a lone carriage return
// stays, then passes the text to the reader that fits loginStatus.
void LoginController::FormatResquestResponseData(std::string textStream)
{
    std::string text;
    text.reserve(textStream.size());
    for (std::size_t i = 0; i < textStream.size(); ++i)
    {
        if (textStream[i] == '\r' && i + 1 < textStream.size() && textStream[i + 1] == '\n')
            continue;
        text += textStream[i];
    }
    // Emptied first, so an action asked for by an earlier answer cannot steer this one.
    actionRequired.clear();
    FormatActionRequiredData(text);
    // A table reader sends the next request itself, whose clock then runs: every step of the chain
    // has its own time-out.
    switch (loginStatus)
    {
    case LoginStatus::WaitingShipDefinitionResponse:
        FormatDisplayShipDefinitionData(text);
        return;
    case LoginStatus::WaitingGameSettingExperienceDefinitionResponse:
        FormatGameSettingExperienceDefinition(text);
        return;
    case LoginStatus::WaitingGameSettingPhysicsGameplayDefinitionResponse:
        FormatGameSettingPhysicsGameplayDefinition(text);
        return;
    case LoginStatus::WaitingConsumableDefinitionResponse:
        FormatDisplayConsumablepDefinitionData(text);
        return;
    default:
        // Every other answer of this scene is a status answer; an unreadable one is left to the
        // request clock.
        statusRequest = false;
        informationRequest.clear();
        // Returning here leaves requestReponseTreated false, so OnUpdate goes on counting and ends
        // the request as a time-out.
        if (!FormatResquestResponse(text))
            return;
        if (loginStatus == LoginStatus::WaitingForLoginResponse)
            ReadLoginAnswer(text);
        break;
    }
    // Hands the result to OnUpdate, which acts on it. The fields above must be filled before this
    // is set.
    requestReponseTreated = true;
}

// ---- widgets ----

void LoginController::GetAllSelectables(engine::GameObject& screen)
{
    engine::GameObject* cases = screen.FindChild(names::CASES);
    if (!cases)
        return;
    std::vector<engine::GameObject*> stack{cases};
    while (!stack.empty())
    {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o != cases && o->Name().find("Button") != std::string::npos && o->GetComponent<engine::Selectable>())
            o->SetActive(false);
        if (auto* field = o->GetComponent<engine::InputField>())
            field->DeactivateInputField();
        for (engine::GameObject* child : o->Children())
            stack.push_back(child);
    }
}

void LoginController::PasswordState(engine::InputField& fieldtoDisplay)
{
    // The toggle is looked up from the field's parent, so each field finds the one beside it. If
    // there is none, the text stays masked.
    engine::GameObject* reveal =
        fieldtoDisplay.GetObject().Parent() ? fieldtoDisplay.GetObject().Parent()->FindChild(names::REVEAL) : nullptr;
    const engine::Toggle* toggle = reveal ? reveal->GetComponent<engine::Toggle>() : nullptr;
    const bool shown = toggle && toggle->IsOn();
    fieldtoDisplay.inputType = shown ? engine::InputType::Standard : engine::InputType::Password;
    // Redraws the text already typed in the new mode.
    fieldtoDisplay.ForceLabelUpdate();
}

// Works on the field selected at the time of the call. State 0 hides the placeholder; another
// state brings it back, but only if the field is empty. State 1 with a gamepad also remembers the
// field as the last selected object.
void LoginController::DeactivatePlaceholder(int state)
{
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    engine::InputField* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    if (!field)
        return;
    if (engine::Graphic* placeholder = field->placeholder.Get())
    {
        if (state == 0)
            placeholder->GetObject().SetActive(false);
        else if (field->GetText().empty())
            placeholder->GetObject().SetActive(true);
    }
    if (state == 1 && Instance().Service<engine::InputDevices>().CurrentGamepad())
        lastObjectSelected = selected;
}

// Unlike GetObject without arguments, which returns this component's own object, this one moves
// the focus. The first call selects and sets backCompleted; calls that follow while it is set
// change nothing, until a RefreshBack routine has waited out the delay and cleared it.
void LoginController::GetObject(engine::GameObject* selectableObject)
{
    StartRoutine(RefreshBack());
    if (backCompleted)
        return;
    GameGenericMethods::SelectGameObject(selectableObject);
    backCompleted = true;
}

engine::Routine LoginController::RefreshBack()
{
    co_await engine::WaitSeconds(BACK_DEBOUNCE_SECONDS);
    backCompleted = false;
}

bool LoginController::CheckIfLoginInDataSave() const
{
    const auto& record = SaveDataManager::Of(Instance()).VhSaveData();
    return record && record->data_Email && !record->data_Email->empty();
}

void LoginController::MoveSelection(int step)
{
    engine::GameObject* screen = nullptr;
    // There is no early exit, so if several screens were active the last in the list, up to the
    // error screen, would be used.
    for (auto& s : screens)
        if (engine::GameObject* o = s.Get(); o && o->ActiveInHierarchy())
            screen = o;
    if (!screen)
        return;
    std::vector<engine::GameObject*> selectables;
    CollectSelectables(*screen, selectables);
    if (selectables.empty())
        return;
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    engine::GameObject* current = events ? events->CurrentSelectedGameObject() : nullptr;
    const auto at = std::find(selectables.begin(), selectables.end(), current);
    const int count = static_cast<int>(selectables.size());
    // If the focus is outside the list, it goes to the first widget whatever the direction.
    int index = at == selectables.end() ? 0 : static_cast<int>(at - selectables.begin()) + step;
    // The remainder can be negative in C++, so count is added before the second one. With three
    // widgets, stepping back from 0 gives -1, then 2, the last widget; stepping forward from 2
    // gives 3, then 0.
    index = ((index % count) + count) % count;
    // Editing ends in the field being left before the focus moves on.
    if (engine::InputField* field = current ? current->GetComponent<engine::InputField>() : nullptr)
        field->DeactivateInputField();
    GameGenericMethods::SelectGameObject(selectables[static_cast<std::size_t>(index)]);
}

} // namespace game
