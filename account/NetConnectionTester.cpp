/*
 * Turns a run of failed reachability checks into a jump to the disconnected scene. Each timed
 * update for a non-guest asks the application whether the internet is reachable; two flags
 * remember the first and second failure, and a success clears both, so only consecutive failures
 * add up. The success path also installs a gamepad listener, once per game instance, which logs
 * pads coming and going by comparing the current list with the one it kept.
 */
#include "account/NetConnectionTester.h"

#include "account/AccountScenes.h"
#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"

#include <map>
#include <set>
#include <string>

namespace game
{
namespace
{

// Logs pads coming and going, once per game instance however many testers run.
struct DeviceChangeLog
{
    bool registered = false;
    std::map<int, std::string> connected;
    // Ids stay here after a pad leaves, which tells a return from a first arrival: pad 3, present
    // at registration, pulled out and plugged in again, is logged as reconnected.
    std::set<int> seen;
};

void RegisterDeviceChangeLog(engine::GameInstance& instance)
{
    DeviceChangeLog& log = instance.Service<DeviceChangeLog>();
    if (log.registered)
        return;
    log.registered = true;
    engine::InputDevices& devices = instance.Service<engine::InputDevices>();
    for (const auto& pad : devices.Gamepads())
    {
        log.connected[pad->Id()] = pad->Name();
        log.seen.insert(pad->Id());
    }
    engine::GameInstance* game = &instance;
    devices.AddListener({{},
                         [game]
                         {
                             DeviceChangeLog& state = game->Service<DeviceChangeLog>();
                             std::map<int, std::string> now;
                             for (const auto& pad : game->Service<engine::InputDevices>().Gamepads())
                                 now[pad->Id()] = pad->Name();
                             for (const auto& [id, name] : now)
                                 if (!state.connected.contains(id))
                                 {
                                     const bool again = state.seen.contains(id);
                                     engine::Log::Warning(
                                         "input",
                                         std::string(again ? "Device reconnected: " : "New device added: ") + name);
                                     state.seen.insert(id);
                                 }
                             for (const auto& [id, name] : state.connected)
                                 if (!now.contains(id))
                                     engine::Log::Warning("input", "Device disconnected: " + name);
                             // Replaced last, because both loops above compare the new list with
                             // the old one.
                             state.connected = std::move(now);
                         }});
}

} // namespace

void NetConnectionTester::OnStart()
{
    firstWarning = false;
    secondWarning = false;
    Period = 2.0f;
}

void NetConnectionTester::TimedUpdate(float)
{
    if (GameConfigurationManager::Of(Instance()).appUserType != GameConfigurationManager::AppUserType::Guest)
        TestConnection();
}

void NetConnectionTester::TestConnection()
{
    engine::GameInstance& instance = Instance();
    if (instance.Service<engine::Application>().InternetReachable())
    {
        firstWarning = false;
        secondWarning = false;
        RegisterDeviceChangeLog(instance);
        return;
    }
    if (!firstWarning)
    {
        firstWarning = true;
        return;
    }
    if (!secondWarning)
    {
        secondWarning = true;
        return;
    }
    // Both flags stay set, so failures after the third arrive here too; the pending check keeps
    // them from asking for a second load while one is under way.
    if (!instance.Scenes().LoadPending())
        (void)instance.Scenes().LoadScene(DISCONNECTED_SCENE);
}

} // namespace game
