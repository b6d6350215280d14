#pragma once
// Caps how many ambushes may stand at once ("AmbushHandler"), by the player's gold multiplier.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"

namespace game
{
class PlayerController;

class AmbushCount final : public TimedUpdateClass
{
public:
    // The cap at multiplier m.
    static int MaxAmbushFor(int m);

    void OnStart() override;
    // Every 4 s of scaled time.
    void TimedUpdate(float globalDeltaTime) override;

    int nbrAmbuses = 0; // ambushes standing
    int maxAmbush = 0;
    engine::Handle<PlayerController> playerControl;
};

} // namespace game
