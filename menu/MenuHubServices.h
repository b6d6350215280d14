#pragma once
// What the main menu asks of the account screens that share its canvas (top bar, player panel,
// mails, friends, transactions, presence). The top bar component on the "Canvas" object
// implements it; without one the menu simply skips these steps.
#include <string_view>

namespace engine
{
class GameObject;
}

namespace game
{
class KeyboardScript;

class MenuHubServices
{
public:
    virtual ~MenuHubServices() = default;

    // Hides the main panels while a top-bar panel is open.
    virtual void HideMainPanels() = 0;
    virtual void OpenPlayerInfos() = 0;
    virtual void OpenGoldTransactionPanel() = 0;
    virtual void OpenIngotTransactionPanel() = 0;
    // list: "Mails", "Friends" or "Transactions".
    virtual void SwitchPage(std::string_view list, bool next) = 0;

    // The on-screen keyboard of the top bar; null when it was never made.
    virtual KeyboardScript* Keyboard() = 0;
    virtual bool IsVirtualKeyboardOn() const = 0;
    virtual void SetVirtualKeyboardOn(bool on) = 0;

    virtual bool IsFriendSearchActive() const = 0;
    // Text typed in the friend search field.
    virtual std::size_t FriendSearchLength() const = 0;
    virtual void CancelFriendSearch() = 0;
    // Ends a friend search typed on the on-screen keyboard (the name-length check).
    virtual void CheckNameLength() = 0;
    // Closes the friend chat or the mail answer panel when one shows; false when none did.
    virtual bool CloseOpenSubPanel() = 0;
    // The ingot marker of the header shown in the lair (1), the lair's ships (2) or the shops (3).
    virtual bool IsIngotMarkerShown(int index) const = 0;

    // The offline presence report before a log-out or quit.
    virtual void SendOfflineStatus() = 0;
};

} // namespace game
