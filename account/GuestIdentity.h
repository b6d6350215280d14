#pragma once
// The one way a player becomes a guest (guest button, offline entries): a "Guest_" name with six
// random digits, the default ship, and no account.
#include <string>

namespace engine
{
class GameInstance;
}

namespace game
{

inline constexpr const char* GUEST_PREFIX = "Guest_";

// Sets the cached save record's captain name and the configuration's player name, ship and user
// type; clears the login name and session. Writes no file. Returns the name.
std::string MakeGuestIdentity(engine::GameInstance& instance);

} // namespace game
