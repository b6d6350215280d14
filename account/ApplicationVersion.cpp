/*
 * Builds the request for the released versions and turns its answer into a verdict. A failed
 * request gives Unknown before the list is looked at; otherwise the list is walked piece by piece
 * for an exact match. The functions keep no state between calls, so answers may be judged in
 * whatever order they arrive.
 */
#include "account/ApplicationVersion.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"

namespace game
{

bool IsVersionListed(std::string_view releasedVersions, std::string_view version)
{
    std::size_t start = 0;
    while (true)
    {
        // For "1.0|1.2" and version "1.2", the first bar is at 3 and gives "1.0"; the search
        // restarts at 4, finds no bar and takes the rest, "1.2". Whole pieces are compared, so
        // "1.1" does not match "1.10".
        const std::size_t bar = releasedVersions.find('|', start);
        const std::string_view piece =
            releasedVersions.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (piece == version)
            return true;
        if (bar == std::string_view::npos)
            return false;
        start = bar + 1;
    }
}

VersionVerdict JudgeVersionAnswer(bool success, std::string_view releasedVersions, std::string_view version)
{
    // A refused, broken or missing answer says nothing about this version.
    if (!success)
        return VersionVerdict::Unknown;
    return IsVersionListed(releasedVersions, version) ? VersionVerdict::Current : VersionVerdict::Obsolete;
}

std::string VersionRequestUrl(engine::GameInstance& instance, bool withApplicationMode)
{
    DataBaseHttpCallController::Form query = {{"Format", "String"}, {"AllReleaseVersion", "true"}};
    if (withApplicationMode)
    {
        // Keeps the pointer valid if the launch type holds a value outside the cases below.
        const char* mode = "Release";
        switch (GameConfigurationManager::Of(instance).appLaunchType)
        {
        case GameConfigurationManager::AppLaunchType::Release:
            mode = "Release";
            break;
        case GameConfigurationManager::AppLaunchType::Debug:
            mode = "Debug";
            break;
        case GameConfigurationManager::AppLaunchType::Dev:
            mode = "Dev";
            break;
        case GameConfigurationManager::AppLaunchType::DevLocal:
            mode = "DevLocal";
            break;
        }
        query.emplace_back("ApplicationMode", mode);
    }
    return DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::DefinitionSuffix,
                                                       "GameSettingApplicationDefinition", query);
}

} // namespace game
