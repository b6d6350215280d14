// The login scene: the controller on the "Canvas" object, its eight screens, the progress line
// and the wait panel.
#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "engine/Button.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "scenes/AccountUiKit.h"
#include "scenes/StartUpScenes.h"

#include <string>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::InputContentType;
using engine::Vec2;
namespace ui = account_ui;
namespace names = login_screen;

constexpr float FIELD_STEP = 78.0f;

using Action = void (LoginController::*)();

void Bind(engine::Button& button, engine::Handle<LoginController> login, Action action)
{
    button.onClick.AddListener(
        [login, action]
        {
            if (LoginController* c = login.Get())
                (c->*action)();
        });
}

// Enter in a field submits its screen.
void SubmitOnEnter(engine::InputField& field, engine::Handle<LoginController> login, Action action)
{
    field.onSubmit.AddListener(
        [login, action](const std::string&)
        {
            if (LoginController* c = login.Get())
                (c->*action)();
        });
}

void RevealOnToggle(engine::InputField& field, engine::Handle<LoginController> login)
{
    GameObject* reveal = field.GetObject().Parent()->FindChild(names::REVEAL);
    auto* toggle = reveal ? reveal->GetComponent<engine::Toggle>() : nullptr;
    if (!toggle)
        return;
    engine::Handle<engine::InputField> handle(&field);
    toggle->onValueChanged.AddListener(
        [login, handle](bool)
        {
            LoginController* c = login.Get();
            engine::InputField* f = handle.Get();
            if (c && f)
                c->PasswordState(*f);
        });
}

struct Form
{
    GameObject* screen;
    GameObject* card;
    GameObject* cases;
};

Form MakeForm(engine::Scene& scene, GameObject& canvas, const char* name, Vec2 size, const std::string& title)
{
    GameObject& screen = ui::Screen(scene, name, canvas, size, title);
    GameObject& cases = ui::Stretched(scene, names::CASES, screen);
    return {&screen, &screen, &cases};
}

engine::InputField& AddField(engine::Scene& scene, Form& form, int row, const char* caseName, const char* captionKey,
                             const char* hintKey, InputContentType type, engine::Handle<LoginController> login,
                             Action submit)
{
    engine::InputField& field = ui::Field(scene, caseName, *form.cases, {0.0f, -70.0f - FIELD_STEP * row},
                                          ui::Tr(scene, captionKey), ui::Tr(scene, hintKey), type);
    SubmitOnEnter(field, login, submit);
    if (type == InputContentType::Password)
        RevealOnToggle(field, login);
    return field;
}

void AddInformation(engine::Scene& scene, Form& form, int row)
{
    engine::Text& info = ui::Label(scene, "InformationText", *form.cases, {0.5f, 1.0f},
                                   {0.0f, -70.0f - FIELD_STEP * row}, {440.0f, 70.0f}, "", 18.0f);
    info.color = Color::Rgba8(255, 150, 120);
}

engine::Button& AddButton(engine::Scene& scene, Form& form, const char* name, Vec2 offset, const char* key,
                          engine::Handle<LoginController> login, Action action, float width = 200.0f)
{
    engine::Button& button =
        ui::Button(scene, name, *form.card, {0.5f, 0.0f}, offset, {width, 50.0f}, ui::Tr(scene, key));
    Bind(button, login, action);
    return button;
}
} // namespace

void BuildLoginScene(engine::Scene& scene)
{
    ui::BuildCamera(scene);
    GameObject& canvas = ui::BuildCanvas(scene, names::CONTROLLER);
    auto& login = canvas.AddComponent<LoginController>();
    engine::Handle<LoginController> h(&login);
    using L = LoginController;

    // Main screen.
    {
        Form f = MakeForm(scene, canvas, names::MAIN_SCREEN, {520.0f, 470.0f}, "VARNHOLT");
        login.loginBtn =
            &AddButton(scene, f, names::LOGIN_BUTTON, {0, 330}, "Login.LogIn", h, &L::GoLoginScreen, 360).GetObject();
        login.signUpBtn =
            &AddButton(scene, f, names::SIGNUP_BUTTON, {0, 265}, "Login.SignUp", h, &L::GoSignUpcreen, 360).GetObject();
        AddButton(scene, f, names::GUEST_BUTTON, {0, 200}, "Login.Guest", h, &L::GoMenuAsGuest, 360);
        login.DeleteBtn =
            &AddButton(scene, f, names::DELETE_BUTTON, {0, 135}, "Login.Delete", h, &L::GoDeleteScreen, 360)
                 .GetObject();
        AddButton(scene, f, names::QUIT_BUTTON, {0, 40}, "Login.Quit", h, &L::Quit, 360);
    }
    // Login.
    {
        Form f = MakeForm(scene, canvas, names::CONNECT_SCREEN, {520.0f, 520.0f}, ui::Tr(scene, "Login.LogIn"));
        AddField(scene, f, 0, "Mail", "Login.Email", "Login.EmailHint", InputContentType::EmailAddress, h,
                 &L::TryToConnect);
        AddField(scene, f, 1, "Password", "Login.Password", "Login.PasswordHint", InputContentType::Password, h,
                 &L::TryToConnect);
        ui::Toggle(scene, names::REMEMBER_ME, *f.card, {0.5f, 1.0f}, {-60.0f, -250.0f},
                   ui::Tr(scene, "Login.Remember"));
        AddInformation(scene, f, 3);
        AddButton(scene, f, names::CONNECT_BUTTON, {0, 100}, "Login.LogIn", h, &L::TryToConnect, 420);
        AddButton(scene, f, names::FORGOT_BUTTON, {-110, 35}, "Login.Forgot", h, &L::GoReinitPwdScreen);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoMainScreen);
    }
    // Sign-up.
    {
        Form f = MakeForm(scene, canvas, names::SIGNUP_SCREEN, {520.0f, 700.0f}, ui::Tr(scene, "Login.SignUp"));
        AddField(scene, f, 0, "Mail", "Login.Email", "Login.EmailHint", InputContentType::EmailAddress, h,
                 &L::TryToSignup);
        AddField(scene, f, 1, "Pseudo", "Login.Pseudo", "Login.PseudoHint", InputContentType::Standard, h,
                 &L::TryToSignup);
        AddField(scene, f, 2, "FirstPassword", "Login.Password", "Login.PasswordHint", InputContentType::Password, h,
                 &L::TryToSignup);
        AddField(scene, f, 3, "SecondPassword", "Login.PasswordAgain", "Login.PasswordHint", InputContentType::Password,
                 h, &L::TryToSignup);
        engine::Toggle& terms = ui::Toggle(scene, names::TERMS_TOGGLE, *f.card, {0.5f, 1.0f}, {-110.0f, -400.0f},
                                           ui::Tr(scene, "Login.AcceptTerms"), 260.0f);
        login.contract = &terms;
        terms.onValueChanged.AddListener(
            [h](bool)
            {
                if (LoginController* c = h.Get())
                    c->AcceptContract();
            });
        engine::Button& read = ui::Button(scene, names::TERMS_BUTTON, *f.card, {0.5f, 1.0f}, {140.0f, -400.0f},
                                          {160.0f, 42.0f}, ui::Tr(scene, "Login.ReadTerms"));
        Bind(read, h, &L::OpenContract);
        AddInformation(scene, f, 5);
        AddButton(scene, f, names::CREATE_BUTTON, {-110, 35}, "Login.Create", h, &L::TryToSignup);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoMainScreen);
    }
    // Deletion (developer builds).
    {
        Form f = MakeForm(scene, canvas, names::SUPPRESSION_SCREEN, {520.0f, 380.0f}, ui::Tr(scene, "Login.Delete"));
        AddField(scene, f, 0, "Mail", "Login.Email", "Login.EmailHint", InputContentType::EmailAddress, h,
                 &L::TryToDeleteAccount);
        AddInformation(scene, f, 1);
        AddButton(scene, f, names::SEND_BUTTON, {-110, 35}, "Login.Delete", h, &L::TryToDeleteAccount);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoMainScreen);
    }
    // Forgotten password.
    {
        Form f = MakeForm(scene, canvas, names::REINTPWD_SCREEN, {520.0f, 380.0f}, ui::Tr(scene, "Login.Forgot"));
        AddField(scene, f, 0, "Mail", "Login.Email", "Login.EmailHint", InputContentType::EmailAddress, h,
                 &L::TryToReinitPWd);
        AddInformation(scene, f, 1);
        AddButton(scene, f, names::SEND_BUTTON, {-110, 35}, "Login.SendCode", h, &L::TryToReinitPWd);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoLoginScreen);
    }
    // Code.
    {
        Form f = MakeForm(scene, canvas, names::SENDCODE_SCREEN, {520.0f, 400.0f}, ui::Tr(scene, "Login.CodeTitle"));
        engine::InputField& code = AddField(scene, f, 0, "Code", "Login.Code", "Login.CodeHint",
                                            InputContentType::IntegerNumber, h, &L::TryToSendCode);
        code.characterLimit = 12;
        AddInformation(scene, f, 1);
        AddButton(scene, f, names::SEND_BUTTON, {-110, 35}, "Login.Validate", h, &L::TryToSendCode);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoMainScreen);
    }
    // New password.
    {
        Form f = MakeForm(scene, canvas, names::CHANGEPWD_SCREEN, {520.0f, 460.0f}, ui::Tr(scene, "Login.NewPassword"));
        AddField(scene, f, 0, "FirstPassword", "Login.Password", "Login.PasswordHint", InputContentType::Password, h,
                 &L::TryToSendNewPwd);
        AddField(scene, f, 1, "SecondPassword", "Login.PasswordAgain", "Login.PasswordHint", InputContentType::Password,
                 h, &L::TryToSendNewPwd);
        AddInformation(scene, f, 2);
        AddButton(scene, f, names::SEND_BUTTON, {-110, 35}, "Login.Save", h, &L::TryToSendNewPwd);
        AddButton(scene, f, names::BACK_BUTTON, {110, 35}, "Login.Back", h, &L::GoLoginScreen);
    }
    // Connection error.
    {
        Form f = MakeForm(scene, canvas, names::ERROR_SCREEN, {560.0f, 340.0f}, ui::Tr(scene, "Login.ErrorTitle"));
        ui::Label(scene, names::TITLE_TEXT, *f.card, {0.5f, 1.0f}, {0.0f, -80.0f}, {500.0f, 120.0f}, "", 20.0f);
        AddButton(scene, f, names::RETRY_BUTTON, {-110, 35}, "Login.Retry", h, &L::RetryDefinitions);
        AddButton(scene, f, names::QUIT_BUTTON, {110, 35}, "Login.Quit", h, &L::Quit);
    }

    ui::Label(scene, names::DISPLAY_CURRENT_INFORMATION, canvas, {0.5f, 0.0f}, {0.0f, 12.0f}, {800.0f, 30.0f}, "",
              20.0f);
    GameObject& wait = ui::Stretched(scene, names::WAITING_PANEL, canvas);
    wait.AddComponent<engine::Image>().color = Color::Rgba8(0, 0, 0, 120);
    ui::Label(scene, "Text", wait, {0.5f, 0.5f}, {}, {600.0f, 60.0f}, ui::Tr(scene, "Login.PleaseWait"), 28.0f);
}

void RegisterLoginScene(engine::GameInstance& instance)
{
    instance.Scenes().Register(std::string(LOGIN_SCENE), LOGIN_BUILD_INDEX, BuildLoginScene);
}

} // namespace game
