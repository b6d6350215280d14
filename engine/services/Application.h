#pragma once
// What the game asks of the application: its version, the platform, whether it runs as a mobile
// device, internet reachability, and quitting. Screen size, orientation and frame rate are the
// Display service's.
#include <functional>

namespace engine
{

class GameInstance;

class Application
{
public:
    // Takes the device type and the default reachability from the instance's Settings.
    explicit Application(GameInstance& instance);

    // The project version, "major.minor.patch"; compared with the backend's released versions.
    static const char* Version();
    // "Linux" on our desktop build; also sent as the store name of purchases.
    static const char* PlatformName();
    // True when the device type is "Mobile" (touch layout and the mobile branches of the screens).
    bool IsMobilePlatform() const { return mobile_; }
    void SetMobilePlatform(bool mobile) { mobile_ = mobile; }

    // Asks the runner to stop after the current frame.
    void Quit();

    // Whether the internet can be reached, as the provider says. A runner or a test sets the
    // provider; without one the settings' internetReachable flag answers.
    bool InternetReachable() const;
    void SetReachabilityProvider(std::function<bool()> provider);

private:
    GameInstance* instance_;
    bool mobile_ = false;
    bool defaultReachable_ = true;
    std::function<bool()> reachability_;
};

} // namespace engine
