#pragma once
// Who holds the game's time stopped. Each panel that freezes play (pause menu, banking, shop,
// tutorial lesson, the frozen end screen) takes a hold under its own name and gives it back when
// it closes; time runs again only once no hold is left, so one panel closing cannot restart play
// under another that is still open.
#include <set>
#include <string>
#include <string_view>

namespace engine
{
class GameInstance;
}

namespace game
{

class PauseOwners
{
public:
    static constexpr const char* PAUSE_MENU = "PauseMenu";
    static constexpr const char* BANKING = "Banking";
    static constexpr const char* SHOP = "Shop";
    static constexpr const char* TUTORIAL = "Tutorial";
    static constexpr const char* GAME_OVER = "GameOver";

    static PauseOwners& Of(engine::GameInstance& instance);

    // Time scale 0 while this owner holds it; holding twice is one hold.
    static void Hold(engine::GameInstance& instance, std::string_view owner);
    // Gives the owner's hold back; time scale 1 once nobody holds it. Releasing without a hold
    // only restarts time when no one else holds it.
    static void Release(engine::GameInstance& instance, std::string_view owner);
    // A new scene starts running: no holds, time scale 1.
    static void Clear(engine::GameInstance& instance);

    bool IsHeld(std::string_view owner) const { return holders_.find(std::string(owner)) != holders_.end(); }
    bool AnyHeld() const { return !holders_.empty(); }

private:
    std::set<std::string, std::less<>> holders_;
};

} // namespace game
