/*
 * Works out at each step how many ambushes the player's gold multiplier allows and keeps the
 * shared count from staying below zero; the ambush zones read the cap and change the count
 * themselves.
 */
#include "world/AmbushCount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "solo/PlayerController.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
constexpr float BEAT = 2.0f; // squared: a step every 4 s
} // namespace

int AmbushCount::MaxAmbushFor(int m)
{
    if (m <= 1)
        return 0;
    if (m <= 5)
        return 1;
    if (m <= 8)
        return 2;
    if (m <= 11)
        return 3;
    return 4;
}

void AmbushCount::OnStart()
{
    if (engine::GameObject* player = GetScene().FindWithTag(world_names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    nbrAmbuses = 0;
    maxAmbush = 0;
    Period = BEAT;
}

void AmbushCount::TimedUpdate(float /*globalDeltaTime*/)
{
    // The cap is 0 until the first step, and without a player the last one stands.
    if (const PlayerController* player = playerControl.Get())
        maxAmbush = MaxAmbushFor(player->goldMultiplier);
    if (nbrAmbuses < 0)
        nbrAmbuses = 0;
}

} // namespace game
