/*
 * Walks a map's object tree and puts an OnlineRockCollider on each object tagged as rock; on
 * start, each of these looks up the scene's ambient source.
 */
#include "online_ship/OnlineRockCollider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game
{
namespace
{
constexpr const char* ROCK_TAG = "Rock";

void Mark(engine::GameObject& o)
{
    // Rocks that already have the component are skipped, so marking a map twice adds nothing.
    if (o.CompareTag(ROCK_TAG) && !o.GetComponent<OnlineRockCollider>())
        o.AddComponent<OnlineRockCollider>();
    for (engine::GameObject* child : o.Children())
        Mark(*child);
}
} // namespace

void OnlineRockCollider::OnStart()
{
    if (engine::GameObject* source = GetScene().Find(AMBIENT_SOURCE))
        ambientSource = source->GetComponent<engine::AudioSource>();
}

void MarkOnlineRocks(engine::GameObject& mapRoot)
{
    Mark(mapRoot);
}

} // namespace game
