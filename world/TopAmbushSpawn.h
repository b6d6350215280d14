#pragma once
// A trigger zone that drops a ready-made ambush round the player as it sails in, pulls the camera
// to frame it, and takes it away once the player has left.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class TargetGroup;
} // namespace engine

namespace game
{
class SoundManager;

class TopAmbushSpawn final : public engine::Component
{
public:
    static constexpr float CAMERA_WEIGHT = 3.0f;
    static constexpr float CAMERA_RADIUS = 50.0f;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Routine HideIcon();
    engine::Routine DestroyAmbushTop();
    engine::Routine RetourZone();

    std::string ambushTop; // template of the ambush
    engine::Handle<engine::GameObject> AmbushTop;
    bool topZone = true;
    bool ambushPop = false;
    std::vector<engine::AudioClipPtr> ambushClip;
    engine::Handle<engine::GameObject> alertAmbush; // the zone's own alert icon
    engine::Handle<engine::TargetGroup> targetGroup;
    engine::Handle<SoundManager> soundMana;
};

} // namespace game
