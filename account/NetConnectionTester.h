#pragma once
// Tests internet reachability every 4 s for a player who is not a guest; the third failure in a
// row opens the "Disconnected" scene.
#include "core/TimedUpdateClass.h"

namespace game
{

class NetConnectionTester final : public TimedUpdateClass
{
public:
    static constexpr int FAILURES_BEFORE_DISCONNECT = 3;

    void OnStart() override;
    void TimedUpdate(float globalDeltaTime) override;

    void TestConnection();

    bool firstWarning = false;
    bool secondWarning = false;
};

} // namespace game
