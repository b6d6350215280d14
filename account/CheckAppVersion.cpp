/*
 * Counts down while a player is logged in, sends a version request when the count runs out and
 * judges the answer in OnUpdate. Ask runs as a routine: it leaves its result in statusRequest and
 * StringValue, then raises requestReponseTreated. OnUpdate reads them, lowers the flag and opens
 * the obsolete scene if the version is missing. For a guest, OnUpdate returns before any of this.
 */
#include "account/CheckAppVersion.h"

#include "account/AccountScenes.h"
#include "account/ApplicationVersion.h"
#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpRequest.h"
#include "engine/services/Application.h"

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "version";
constexpr const char* LOG_HEADER = "[SaveData  Header]  ";
} // namespace

void CheckAppVersion::OnStart()
{
    Period = 4.0f;
    isRunningInbackground = true;
}

void CheckAppVersion::LoadGameSettingApplicationDefinition()
{
    const std::string url = VersionRequestUrl(Instance(), true);
    engine::Log::Info(LOG_TAG, LOG_HEADER + MaskRequestForLog(url));
    StartRoutine(Ask(url));
}

engine::Routine CheckAppVersion::Ask(std::string url)
{
    std::shared_ptr<engine::HttpRequest> request = SendGet(Instance(), std::move(url));
    co_await engine::WaitForRequest(request);
    // A lost answer is only a missed beat: the next check goes out 16 s after this one was sent.
    if (request->NoAnswer())
    {
        engine::Log::Warning(LOG_TAG, LOG_HEADER + request->Error());
        co_return;
    }
    // Both fields are shared with earlier checks, so they are reset before the parse; an old list
    // cannot be judged as this answer.
    statusRequest = false;
    StringValue.clear();
    if (!FormatResquestResponse(request->Body()))
        co_return;
    // A failed reply may still have a body that parses, so the HTTP result has the last word.
    if (request->Result() != engine::HttpResult::Success)
        statusRequest = false;
    requestReponseTreated = true;
}

void CheckAppVersion::OnUpdate(float dt)
{
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    if (config.appUserType == GameConfigurationManager::AppUserType::Guest)
        return;
    const bool loggedIn = !config.appUserLoginName.empty();
    if (loggedIn)
    {
        // The count runs in units of Period: 4.0 falls by dt / 4 and reaches zero after 16 s. It
        // starts at 0, so the first check leaves on the first logged-in update.
        currentDelay -= dt / Period;
        globalDeltaTime += dt;
    }
    if (currentDelay <= 0.0f && loggedIn)
    {
        LoadGameSettingApplicationDefinition();
        currentDelay = Period;
        globalDeltaTime = 0.0f;
    }
    if (!requestReponseTreated)
        return;
    const VersionVerdict verdict = JudgeVersionAnswer(statusRequest, StringValue, engine::Application::Version());
    requestReponseTreated = false;
    StringValue.clear();
    // The wait restarts from the answer: one that is treated 2 s after sending puts the next check
    // 18 s after that sending.
    currentDelay = Period;
    // A failed check is asked again at the next beat; only a real answer can retire the version.
    if (verdict == VersionVerdict::Obsolete && !instance.Scenes().LoadPending())
    {
        engine::Log::Warning(LOG_TAG,
                             std::string("version ") + engine::Application::Version() + " is no longer released");
        (void)instance.Scenes().LoadScene(VERSION_OBSOLETE_BUILD_INDEX);
    }
}

} // namespace game
