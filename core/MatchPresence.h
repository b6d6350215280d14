#pragma once
// Whether an online match runs in this game instance: the match manager registers itself here, so
// the ship model can tell solo from online without linking to the online folder.
#include "engine/core/Handle.h"

namespace engine
{
class Component;
class GameInstance;
class GameObject;
} // namespace engine

namespace game
{

class MatchPresence
{
public:
    // The presence of the running game instance (asserts there is one).
    static MatchPresence& Get();
    static MatchPresence& Of(engine::GameInstance& instance);
    // True while the registered match manager lives.
    static bool IsOnline();

    // Called by the match manager when it is created; it stops counting once the manager is gone.
    void Register(engine::Component& matchManager) { matchManager_ = &matchManager; }
    bool HasMatch() const { return static_cast<bool>(matchManager_); }
    engine::Component* Manager() const { return matchManager_.Get(); }

    // The ship this client sails in the match, set when a ship is loaded.
    engine::Handle<engine::GameObject> localPlayer;

private:
    engine::Handle<engine::Component> matchManager_;
};

} // namespace game
