/*
 * Answers questions about the running application. The device type and default reachability are
 * copied from Settings at construction, so later changes there do not show here.
 */
#include "engine/services/Application.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Settings.h"

#include <utility>

#ifndef VARNHOLT_VERSION
// Serves only when the build defines no version.
#define VARNHOLT_VERSION "0.0.0"
#endif

namespace engine
{

Application::Application(GameInstance& instance) : instance_(&instance)
{
    const Settings& settings = instance.Service<Settings>();
    mobile_ = settings.IsMobile();
    defaultReachable_ = settings.internetReachable;
}

const char* Application::Version()
{
    return VARNHOLT_VERSION;
}

const char* Application::PlatformName()
{
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Desktop";
#endif
}

void Application::Quit()
{
    instance_->Quit();
}

bool Application::InternetReachable() const
{
    // A provider is asked anew on each call; setting an empty function brings the default back.
    return reachability_ ? reachability_() : defaultReachable_;
}

void Application::SetReachabilityProvider(std::function<bool()> provider)
{
    reachability_ = std::move(provider);
}

} // namespace engine
