#include "world/FortressCineTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TargetGroup.h"

namespace game
{
namespace
{
constexpr const char* GROUP_NAME = "CameraTargetGroup";
constexpr float WEIGHT = 1.5f;
constexpr float RADIUS = 65.0f;
} // namespace

void FortressCineTarget::OnCreate()
{
    if (engine::GameObject* group = GetScene().Find(GROUP_NAME))
        targetGroup = group->GetComponent<engine::TargetGroup>();
    target = GetScene().FindWithTag("Player");
}

void FortressCineTarget::OnUpdate(float /*dt*/)
{
    const engine::GameObject* ship = target.Get();
    engine::TargetGroup* group = targetGroup.Get();
    if (!ship || !group)
        return;
    // The ship's approach brings the fort into the frame; once it sails right up to the fort
    // the fort leaves it again, so the close fight is framed on the ship alone.
    const float d = engine::Vec2::Distance(GetTransform().Position(), ship->GetTransform().Position());
    const bool member = group->FindMember(GetObject()) >= 0;
    if (d < JOIN_DISTANCE && d >= LEAVE_DISTANCE && !member)
        group->AddMember(GetObject(), WEIGHT, RADIUS);
    else if ((d < LEAVE_DISTANCE || d >= JOIN_DISTANCE) && member)
        group->RemoveMember(GetObject());
}

} // namespace game
