#pragma once
// The verdict on the backend's list of released versions, shared by the splash and the version
// watch.
#include <string>
#include <string_view>

namespace engine
{
class GameInstance;
}

namespace game
{

enum class VersionVerdict
{
    Current,  // the list holds this game's version
    Obsolete, // a successful answer whose list lacks it
    Unknown   // no usable answer: asked again later, never read as obsolete
};

// The released versions joined by "|" (empty pieces kept), compared exactly and case-sensitively.
bool IsVersionListed(std::string_view releasedVersions, std::string_view version);
VersionVerdict JudgeVersionAnswer(bool success, std::string_view releasedVersions, std::string_view version);

// The version request: "Format=String&AllReleaseVersion=true", then the launch type as
// ApplicationMode when asked for.
std::string VersionRequestUrl(engine::GameInstance& instance, bool withApplicationMode);

} // namespace game
