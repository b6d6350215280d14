#pragma once
// Object names of the login scene, spelled once: the controller finds its screens, fields and
// texts by these, and the scene builder makes them.
namespace game::login_screen
{

inline constexpr const char* UI_FILE = "ui/login.json";
inline constexpr const char* CONTROLLER = "LoginCanvas"; // tagged "Canvas"
inline constexpr const char* MAIN_SCREEN = "MAIN_SCREEN";
inline constexpr const char* SIGNUP_SCREEN = "SIGNUP_SCREEN";
inline constexpr const char* CONNECT_SCREEN = "CONNECT_SCREEN";
inline constexpr const char* SUPPRESSION_SCREEN = "SUPPRESSION_SCREEN";
inline constexpr const char* REINTPWD_SCREEN = "REINTPWD_SCREEN";
inline constexpr const char* SENDCODE_SCREEN = "SENDCODE_SCREEN";
inline constexpr const char* CHANGEPWD_SCREEN = "CHANGEPWD_SCREEN";
inline constexpr const char* ERROR_SCREEN = "ERROR_SCREEN";

inline constexpr const char* CASES = "Cases";
inline constexpr const char* INFORMATION_TEXT = "Cases/InformationText";
inline constexpr const char* MAIL_FIELD = "Cases/Mail/InputField";
inline constexpr const char* PASSWORD_FIELD = "Cases/Password/InputField";
inline constexpr const char* PSEUDO_FIELD = "Cases/Pseudo/InputField";
inline constexpr const char* FIRST_PASSWORD_FIELD = "Cases/FirstPassword/InputField";
inline constexpr const char* SECOND_PASSWORD_FIELD = "Cases/SecondPassword/InputField";
inline constexpr const char* CODE_FIELD = "Cases/Code/InputField";
// The reveal toggle beside each password field, under the field's case.
inline constexpr const char* REVEAL = "Reveal";

inline constexpr const char* DISPLAY_CURRENT_INFORMATION = "DisplayCurrentInformation";
inline constexpr const char* REMEMBER_ME = "RememberMe";
inline constexpr const char* WAITING_PANEL = "WaitingPanel";
inline constexpr const char* TITLE_TEXT = "TitleText";

// Buttons, children of their screens (never under "Cases", whose buttons are hidden on entry).
inline constexpr const char* LOGIN_BUTTON = "LoginButton";
inline constexpr const char* SIGNUP_BUTTON = "SignUpButton";
inline constexpr const char* GUEST_BUTTON = "GuestButton";
inline constexpr const char* DELETE_BUTTON = "DeleteButton";
inline constexpr const char* QUIT_BUTTON = "QuitButton";
inline constexpr const char* CONNECT_BUTTON = "ConnectButton";
inline constexpr const char* FORGOT_BUTTON = "ForgotButton";
inline constexpr const char* CREATE_BUTTON = "CreateButton";
inline constexpr const char* TERMS_TOGGLE = "Contract";
inline constexpr const char* TERMS_BUTTON = "TermsButton";
inline constexpr const char* SEND_BUTTON = "SendButton";
inline constexpr const char* BACK_BUTTON = "BackButton";
inline constexpr const char* RETRY_BUTTON = "RetryButton";

} // namespace game::login_screen
