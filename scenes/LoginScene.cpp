// The login scene: the controller on the "Canvas" object, its UI file (eight screens, the
// progress line, the wait panel), and what each button, field and toggle does.
#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "scenes/AccountUiKit.h"
#include "scenes/LoginKeyboard.h"
#include "scenes/StartUpScenes.h"

#include <string>

namespace game
{
namespace
{
using engine::GameObject;
namespace ui = account_ui;
namespace names = login_screen;
using L = LoginController;
using Action = void (L::*)();

std::string Join(const char* screen, const char* child)
{
    return std::string(screen) + "/" + child;
}

// Turns a controller method into a plain callback for buttons and fields. The handle is looked up
// at each call, so nothing happens once the controller is gone.
std::function<void()> Call(engine::Handle<L> login, Action action)
{
    return [login, action]
    {
        if (L* c = login.Get())
            (c->*action)();
    };
}

// Enter in a field submits its screen; a password field's reveal toggle shows it in clear.
void WireField(GameObject& canvas, const char* screen, const char* field, engine::Handle<L> login, Action submit)
{
    GameObject* o = canvas.FindChild(Join(screen, field));
    // A missing object and an object without an InputField both end up null here, and the field is
    // then logged and skipped while the others are still wired.
    auto* input = o ? o->GetComponent<engine::InputField>() : nullptr;
    if (!input)
    {
        engine::Log::Error("ui", std::string("no field ") + screen + "/" + field);
        return;
    }
    // The submitted text is dropped; the action takes no argument.
    input->onSubmit.AddListener([call = Call(login, submit)](const std::string&) { call(); });
    // The reveal toggle is looked up from the field's parent, not from the field. Without one, the
    // field still submits on Enter.
    GameObject* reveal = o->Parent() ? o->Parent()->FindChild(names::REVEAL) : nullptr;
    if (auto* toggle = reveal ? reveal->GetComponent<engine::Toggle>() : nullptr)
    {
        engine::Handle<engine::InputField> handle(input);
        // The toggle's new value is ignored too: the controller is handed the field itself and
        // works from that. Both handles must still be alive for the call to be made.
        toggle->onValueChanged.AddListener(
            [login, handle](bool)
            {
                L* c = login.Get();
                engine::InputField* f = handle.Get();
                if (c && f)
                    c->PasswordState(*f);
            });
    }
}
} // namespace

// The order matters: the canvas and controller come first, then the UI file is loaded into the
// canvas, and only then can the paths below be found.
void BuildLoginScene(engine::Scene& scene)
{
    ui::BuildCamera(scene);
    GameObject& canvas = ui::BuildCanvas(scene, names::CONTROLLER);
    auto& login = canvas.AddComponent<LoginController>();
    // If the file fails to load, the build stops with the controller in place but no button or
    // field wired.
    if (!ui::LoadUi(scene, names::UI_FILE, canvas))
        return;
    engine::Handle<L> h(&login);
    // The controller gets the template's name, not an object; RegisterLoginScene registers the
    // template under that same name.
    login.virtualKeyboard = LOGIN_KEYBOARD_TEMPLATE;
    login.loginBtn = canvas.FindChild(Join(names::MAIN_SCREEN, names::LOGIN_BUTTON));
    login.signUpBtn = canvas.FindChild(Join(names::MAIN_SCREEN, names::SIGNUP_BUTTON));
    login.DeleteBtn = canvas.FindChild(Join(names::MAIN_SCREEN, names::DELETE_BUTTON));

    struct Click
    {
        const char* screen;
        const char* button;
        Action action;
    };
    // Several screens share button names such as the back and send buttons, so each entry needs
    // its screen. Back leads to the login screen from the two password screens that follow it, and
    // to the main screen from the others.
    const Click clicks[] = {
        {names::MAIN_SCREEN, names::LOGIN_BUTTON, &L::GoLoginScreen},
        {names::MAIN_SCREEN, names::SIGNUP_BUTTON, &L::GoSignUpcreen},
        {names::MAIN_SCREEN, names::GUEST_BUTTON, &L::GoMenuAsGuest},
        {names::MAIN_SCREEN, names::DELETE_BUTTON, &L::GoDeleteScreen},
        {names::MAIN_SCREEN, names::QUIT_BUTTON, &L::Quit},
        {names::CONNECT_SCREEN, names::CONNECT_BUTTON, &L::TryToConnect},
        {names::CONNECT_SCREEN, names::FORGOT_BUTTON, &L::GoReinitPwdScreen},
        {names::CONNECT_SCREEN, names::BACK_BUTTON, &L::GoMainScreen},
        {names::SIGNUP_SCREEN, names::TERMS_BUTTON, &L::OpenContract},
        {names::SIGNUP_SCREEN, names::CREATE_BUTTON, &L::TryToSignup},
        {names::SIGNUP_SCREEN, names::BACK_BUTTON, &L::GoMainScreen},
        {names::SUPPRESSION_SCREEN, names::SEND_BUTTON, &L::TryToDeleteAccount},
        {names::SUPPRESSION_SCREEN, names::BACK_BUTTON, &L::GoMainScreen},
        {names::REINTPWD_SCREEN, names::SEND_BUTTON, &L::TryToReinitPWd},
        {names::REINTPWD_SCREEN, names::BACK_BUTTON, &L::GoLoginScreen},
        {names::SENDCODE_SCREEN, names::SEND_BUTTON, &L::TryToSendCode},
        {names::SENDCODE_SCREEN, names::BACK_BUTTON, &L::GoMainScreen},
        {names::CHANGEPWD_SCREEN, names::SEND_BUTTON, &L::TryToSendNewPwd},
        {names::CHANGEPWD_SCREEN, names::BACK_BUTTON, &L::GoLoginScreen},
        {names::ERROR_SCREEN, names::RETRY_BUTTON, &L::RetryDefinitions},
        {names::ERROR_SCREEN, names::QUIT_BUTTON, &L::Quit},
    };
    for (const Click& c : clicks)
        ui::OnClick(canvas, Join(c.screen, c.button), Call(h, c.action));

    struct Field
    {
        const char* screen;
        const char* field;
        Action submit;
    };
    // Each field submits with the same method as its screen's send, connect or create button, so
    // Enter and the click must be changed together.
    const Field fields[] = {
        {names::CONNECT_SCREEN, names::MAIL_FIELD, &L::TryToConnect},
        {names::CONNECT_SCREEN, names::PASSWORD_FIELD, &L::TryToConnect},
        {names::SIGNUP_SCREEN, names::MAIL_FIELD, &L::TryToSignup},
        {names::SIGNUP_SCREEN, names::PSEUDO_FIELD, &L::TryToSignup},
        {names::SIGNUP_SCREEN, names::FIRST_PASSWORD_FIELD, &L::TryToSignup},
        {names::SIGNUP_SCREEN, names::SECOND_PASSWORD_FIELD, &L::TryToSignup},
        {names::SUPPRESSION_SCREEN, names::MAIL_FIELD, &L::TryToDeleteAccount},
        {names::REINTPWD_SCREEN, names::MAIL_FIELD, &L::TryToReinitPWd},
        {names::SENDCODE_SCREEN, names::CODE_FIELD, &L::TryToSendCode},
        {names::CHANGEPWD_SCREEN, names::FIRST_PASSWORD_FIELD, &L::TryToSendNewPwd},
        {names::CHANGEPWD_SCREEN, names::SECOND_PASSWORD_FIELD, &L::TryToSendNewPwd},
    };
    for (const Field& f : fields)
        WireField(canvas, f.screen, f.field, h, f.submit);

    // The terms toggle is optional here: if it is missing, the contract field is left as it was
    // and no listener is added.
    if (GameObject* terms = canvas.FindChild(Join(names::SIGNUP_SCREEN, names::TERMS_TOGGLE)))
        if (auto* toggle = terms->GetComponent<engine::Toggle>())
        {
            login.contract = toggle;
            toggle->onValueChanged.AddListener(
                [h](bool)
                {
                    // The new value is not passed on; AcceptContract is called on both ticking and
                    // unticking.
                    if (L* c = h.Get())
                        c->AcceptContract();
                });
        }
}

// Registers the keyboard template along with the scene, so the name stored by BuildLoginScene is
// known before the scene can be built from this registration.
void RegisterLoginScene(engine::GameInstance& instance)
{
    RegisterLoginKeyboard(instance.GetResources());
    instance.Scenes().Register(std::string(LOGIN_SCENE), LOGIN_BUILD_INDEX, BuildLoginScene);
}

} // namespace game
