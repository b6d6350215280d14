/*
 * Links a component to its surroundings by going through object_, which GameObject::Attach sets;
 * these accessors therefore cannot be used in a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine
{

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return object_->GetTransform();
}

Scene& Component::GetScene() const
{
    return object_->GetScene();
}

GameInstance& Component::Instance() const
{
    return object_->Instance();
}

const Time& Component::GetTime() const
{
    return Instance().GetTime();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Enabling again clears the fault mark before RefreshLive looks at the component; disabling
    // leaves it set.
    if (enabled)
        faulted_ = false;
    object_->GetScene().RefreshLive(*this);
}

bool Component::IsActiveAndEnabled() const
{
    return live_ && !destroyed_ && !object_->IsDestroyed();
}

RoutineId Component::StartRoutine(Routine routine)
{
    // live_ is not consulted, so an enabled component on an active object may start a routine
    // before its OnEnable has run.
    if (destroyed_ || !enabled_ || object_->IsDestroyed() || !object_->ActiveInHierarchy())
    {
        Log::Warning("routine", "a routine cannot start on an inactive component of \"" + object_->Name() + "\"");
        return 0;
    }
    return Instance().Routines().Start(std::move(routine), this, Token());
}

void Component::StopRoutine(RoutineId id)
{
    // A failed StartRoutine returns 0, so its result can be passed here unchecked.
    if (id != 0)
        Instance().Routines().Stop(id);
}

void Component::StopAllRoutines()
{
    Instance().Routines().StopOwnedBy(this);
}

} // namespace engine
