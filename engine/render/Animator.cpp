/*
 * Runs a state machine that changes a GameObject's scale, colour and active flag as states are
 * entered. SetController installs the states and transitions, and callers then set named triggers,
 * bools, integers and floats. OnUpdate advances the time in the current state and takes the first
 * transition that Holds accepts; Enter, also reached through Play, applies the new state. A
 * current_ of -1 means there is no state, and updates then do nothing.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{

const std::string EMPTY;
constexpr std::string_view ANY_STATE = "*";

// Reading a missing name gives the fallback without inserting it. Holds relies on that: a name's
// presence in ints_ decides whether it is compared as an integer or a float.
template <class Map, class T> T Lookup(const Map& map, std::string_view name, T fallback)
{
    const auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

} // namespace

void Animator::OnStart()
{
    // Entry effects wait for the first frame so a builder may set the controller before the object is wired.
    if (current_ >= 0 && !enteredOnce_)
        Enter(current_);
}

// The controller is stored first because FindState searches it. Kept transitions stay in order,
// which is their priority. The start is the named default, else state 0, else -1. Parameters and
// triggers already set carry over. On an inactive object Enter is left to OnStart.
void Animator::SetController(AnimatorController controller)
{
    controller_ = std::move(controller);
    std::vector<AnimatorTransition> kept;
    for (AnimatorTransition& t : controller_.transitions)
    {
        const bool fromOk = t.from == ANY_STATE || FindState(t.from) >= 0;
        if (!fromOk || FindState(t.to) < 0)
        {
            Log::Error("animator", "transition " + t.from + " -> " + t.to + " names an unknown state; dropped");
            continue;
        }
        kept.push_back(std::move(t));
    }
    controller_.transitions = std::move(kept);
    int start = controller_.states.empty() ? -1 : 0;
    if (!controller_.defaultState.empty())
    {
        if (const int found = FindState(controller_.defaultState); found >= 0)
            start = found;
        else
            Log::Error("animator", "unknown default state " + controller_.defaultState);
    }
    current_ = start;
    stateTime_ = 0.0f;
    enteredOnce_ = false;
    if (current_ >= 0 && IsActiveAndEnabled())
        Enter(current_);
}

int Animator::FindState(std::string_view name) const
{
    for (std::size_t i = 0; i < controller_.states.size(); ++i)
        if (controller_.states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& Animator::CurrentStateName() const
{
    return current_ >= 0 ? controller_.states[static_cast<std::size_t>(current_)].name : EMPTY;
}

void Animator::SetTrigger(std::string_view name)
{
    triggers_[std::string(name)] = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (auto it = triggers_.find(name); it != triggers_.end())
        it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    return Lookup(triggers_, name, false);
}

void Animator::SetBool(std::string_view name, bool value)
{
    bools_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const
{
    return Lookup(bools_, name, false);
}

void Animator::SetInteger(std::string_view name, int value)
{
    ints_[std::string(name)] = value;
}

int Animator::GetInteger(std::string_view name) const
{
    return Lookup(ints_, name, 0);
}

void Animator::SetFloat(std::string_view name, float value)
{
    floats_[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const
{
    return Lookup(floats_, name, 0.0f);
}

bool Animator::Play(std::string_view stateName)
{
    const int state = FindState(stateName);
    if (state < 0)
    {
        Log::Error("animator", "no state named " + std::string(stateName) + " on " + GetObject().Name());
        return false;
    }
    Enter(state);
    return true;
}

// Restarts the clock even when the state is already current, so Play can replay it. Scale, colour
// and active are optional, and an absent one leaves the object as it was.
void Animator::Enter(int state)
{
    current_ = state;
    stateTime_ = 0.0f;
    enteredOnce_ = true;
    const AnimatorState& s = controller_.states[static_cast<std::size_t>(state)];
    GameObject& object = GetObject();
    if (s.scale)
        object.GetTransform().SetLocalScale(*s.scale);
    if (s.color)
    {
        color_ = *s.color;
        if (applyColor)
            applyColor(object, color_);
    }
    if (s.onEnter)
        s.onEnter(object);
    // Last, since hiding the object disables this component too.
    if (s.active)
        object.SetActive(*s.active);
}

bool Animator::Holds(const AnimatorTransition& t) const
{
    if (t.from != ANY_STATE && t.from != CurrentStateName())
        return false;
    if (t.from == ANY_STATE && t.to == CurrentStateName() && t.trigger.empty())
        return false; // an any-state transition without a trigger would restart its target every frame
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger))
        return false;
    // A duration of zero or less never counts as finished, so an exit-time transition cannot leave
    // such a state. With duration 0.5 it is refused at 0.49 and allowed from 0.5 on.
    if (t.onExitTime)
    {
        const float duration = controller_.states[static_cast<std::size_t>(current_)].duration;
        if (duration <= 0.0f || stateTime_ < duration)
            return false;
    }
    if (t.parameter.empty() || t.condition == AnimatorCondition::None)
        return true;
    // A name never set reads as false or 0, so BoolFalse, or Less with threshold 1, holds before
    // anyone sets it. If a name exists as both integer and float, the integer is used.
    const bool isInt = ints_.find(t.parameter) != ints_.end();
    const float value = isInt ? static_cast<float>(GetInteger(t.parameter)) : GetFloat(t.parameter);
    switch (t.condition)
    {
    case AnimatorCondition::BoolTrue:
        return GetBool(t.parameter);
    case AnimatorCondition::BoolFalse:
        return !GetBool(t.parameter);
    case AnimatorCondition::Greater:
        return value > t.threshold;
    case AnimatorCondition::Less:
        return value < t.threshold;
    case AnimatorCondition::Equals:
        return value == t.threshold;
    case AnimatorCondition::None:
        break;
    }
    return true;
}

void Animator::OnUpdate(float dt)
{
    if (current_ < 0)
        return;
    stateTime_ += useUnscaledTime ? GetTime().unscaledDeltaTime : dt;
    for (const AnimatorTransition& t : controller_.transitions)
        if (Holds(t))
        {
            // Only the trigger of the transition taken is used up; others stay set for later
            // updates. Clearing it before Enter lets onEnter set it again without losing it. The
            // return allows one transition per update.
            if (!t.trigger.empty())
                triggers_[t.trigger] = false;
            Enter(FindState(t.to));
            return;
        }
}

} // namespace engine
