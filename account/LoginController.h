#pragma once
// The login scene's controller: downloads the definition tables, then runs the eight screens
// (main, sign-up, login, deletion, forgotten password, code, new password, connection error), the
// login with its remember-me option, the guest entry and the account requests, on one state
// advanced each frame.
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/services/Crypto.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class InputField;
class Text;
class Toggle;
} // namespace engine

namespace game
{

class LoginController final : public DataBaseHttpCallController
{
public:
    enum class LoginStatus
    {
        Main = 0,
        Login = 1,
        WaitingForLoginResponse = 2,
        SignUp = 3,
        WaitingForSignUpResponse = 4,
        ReinitPwd = 5,
        WaitingForReinitPwdResponse = 6,
        SendCodeForActivation = 7,
        WaitingForSendCodeActivationResponse = 8,
        SendCodeForChangePwd = 9,
        WaitingForSendCodeChangePwdResponse = 10,
        ChangePwd = 11,
        WaitingForChangePwdResponse = 12,
        WaitingShipDefinitionResponse = 13,
        WaitingGameSettingExperienceDefinitionResponse = 14,
        WaitingGameSettingPhysicsGameplayDefinitionResponse = 15,
        WaitingConsumableDefinitionResponse = 16,
        DeleteAccount = 17,
        WaitingForDeleteAccountResponse = 18,
        DisplayInformation = 19
    };
    enum class ScreenIndex
    {
        MainScreen = 0,
        SignUpScreen = 1,
        LoginScreen = 2,
        DeleteScreen = 3,
        ReinitPwdScreen = 4,
        SendCodeScreen = 5,
        ChangePwdScreen = 6,
        ErrorScreen = 7
    };

    static constexpr const char* EMAIL_ACCOUNT_KEY = "EmailAccount";
    static constexpr const char* PASSWORD_KEY = "PassWord";
    static constexpr int KEY_ITERATIONS = 1000;
    static constexpr std::size_t KEY_BYTES = 20;
    static constexpr std::size_t SALT_BYTES = 20;
    static constexpr float BACK_DEBOUNCE_SECONDS = 0.5f;

    // Unhides the Component accessor next to the widget operation of the same name.
    using engine::Component::GetObject;

    void OnStart() override;
    // dt: scaled seconds; the request clock counts real seconds.
    void OnUpdate(float dt) override;

    // ---- screens ----
    void GoMainScreen();
    void GoLoginScreen();
    void GoSignUpcreen();
    void GoDeleteScreen();
    void GoReinitPwdScreen();
    void GoSendCodeForActivationScreen();
    void GoSendCodeForChangePwdScreen();
    void GoSendCodeScreen();
    void GoChangePwdScreen();
    // The connection error screen, "Login.ConnectionError" with "#error#" replaced.
    void DisplayErrorMessage(const std::string& error);
    void RefreshStatusAndScreen();

    // ---- actions ----
    void TryToConnect();
    void GoMenuAsGuest();
    void GoMenuAsLogin();
    void Quit();
    void TryToSignup();
    void TryToAskCode();
    void TryToSendCode();
    void TryToReinitPWd();
    void TryToSendNewPwd();
    void TryToDeleteAccount();
    void AcceptContract();
    void OpenContract();
    // The error screen's retry: the definition chain again from its first table.
    void RetryDefinitions();

    // ---- widgets ----
    void GetObject(engine::GameObject* selectableObject);
    void DeactivatePlaceholder(int state);
    void PasswordState(engine::InputField& fieldtoDisplay);
    void GetAllSelectables(engine::GameObject& screen);
    engine::Routine RefreshBack();
    bool CheckIfLoginInDataSave() const;

    // ---- definition chain ----
    void LoadGameSettingExperienceDefinition();
    void LoadGameSettingPhysicsGameplayDefinition();
    void LoadDisplayShipDefinition();
    void LoadDisplayConsumableDefinition();
    void FormatGameSettingExperienceDefinition(const std::string& textStream);
    void FormatGameSettingPhysicsGameplayDefinition(const std::string& textStream);
    void FormatDisplayShipDefinitionData(const std::string& textStream);
    void FormatDisplayConsumablepDefinitionData(const std::string& textStream);
    engine::Routine SpecificDownLoad(std::string url, std::optional<Form> form);
    void FormatResquestResponseData(std::string textStream);

    // The screen objects in ScreenIndex order (found by name on the first frame).
    std::array<engine::Handle<engine::GameObject>, 8> screens;
    engine::Handle<engine::GameObject> loginBtn;
    engine::Handle<engine::GameObject> DeleteBtn;
    engine::Handle<engine::GameObject> signUpBtn;
    engine::Handle<engine::Toggle> contract;
    engine::Handle<engine::GameObject> waitingPanel;

    std::string email;
    std::string pseudo;
    std::string sPassword;
    std::optional<engine::Bytes> password;
    std::optional<engine::Bytes> salt;
    bool isRememberMeRequired = false;
    bool isContractAccepted = false;
    std::string infosText;
    engine::Handle<engine::GameObject> lastObjectSelected;
    bool backCompleted = false;
    LoginStatus loginStatus = LoginStatus::Main;

    // The on-screen keyboard for typing with a pad: its template, and the instance while open.
    std::string virtualKeyboard;
    engine::Handle<engine::GameObject> keyboard;
    bool isVirtualKeyboardOn = false;
    // Opens the keyboard on a text field (the pad's south button on a selected field does it).
    void OpenKeyboard(engine::GameObject& field);
    void CloseKeyboard();

    // The terms page; a setting ("termsUrl") overrides it.
    std::string termsUrl = "https://varnholt.example/terms";

private:
    engine::GameObject* Screen(ScreenIndex index) const;
    engine::Text* InformationText(ScreenIndex index) const;
    engine::InputField* Field(ScreenIndex index, const char* path) const;
    std::string FieldText(ScreenIndex index, const char* path) const;
    void ShowScreen(ScreenIndex index, LoginStatus status);
    void SetInformation(ScreenIndex index, const std::string& text);
    void SetProgress(const std::string& key);
    std::string Tr(const std::string& key) const;
    void SetWaiting(bool shown);
    void ReadLoginAnswer(const std::string& text);
    void HandleLoginAnswer();
    void HandleAccountAnswer();
    bool MakeNewKey(const std::string& newPassword);
    void SendLoginForm(const char* action, Form form);
    void MoveSelection(int step);
    // The pad's keys while the keyboard is open: West erases, the left shoulder switches to the
    // symbols and back, the left trigger shifts, Select and Start move the caret, East closes.
    void PadOnKeyboard();
    // A backend information key shown in the player's language; other text as received.
    std::string Shown(const std::string& information) const;
    void OfferRememberedLogin();

    std::string sessionToken_; // from the login answer; never logged
    bool definitionsLoaded_ = false;
    std::uint64_t answerSerial_ = 0;
};

} // namespace game
