#pragma once
// Plays small state machines on an object: the HUD's "Appear"/"Disappear" pop-ups, the cannon
// buttons' "Fire" flash, walking and flying birds. States are data: how long they last, what they
// set on the object on entry, and the transitions out of them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct AnimatorState
{
    std::string name;
    float duration = 0.0f; // seconds until "exit time"; 0: the state never reaches it
    // Applied to the object on entry; unset fields leave it alone.
    std::optional<Vec2> scale;
    std::optional<bool> active;
    std::optional<Color> color; // handed to Animator::applyColor
    std::function<void(GameObject&)> onEnter;
};

enum class AnimatorCondition
{
    None,
    BoolTrue,
    BoolFalse,
    Greater, // int or float parameter above threshold
    Less,
    Equals // int parameter equal to threshold
};

// Every condition it names must hold at once. A trigger that fires the transition is used up.
struct AnimatorTransition
{
    std::string from; // a state name, or "*" for any state
    std::string to;
    std::string trigger;   // empty: no trigger needed
    std::string parameter; // empty: no parameter test
    AnimatorCondition condition = AnimatorCondition::None;
    float threshold = 0.0f;
    bool onExitTime = false; // also wait until the state's duration has passed
};

struct AnimatorController
{
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // tried in order; the first that holds is taken
    std::string defaultState;                    // empty: the first state
};

class Animator : public Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override; // advances the state time, then takes at most one transition

    // Checks the description: transitions naming unknown states are dropped with an error logged
    // under "animator", an unknown default falls back to the first state. Enters the default state.
    void SetController(AnimatorController controller);

    // A trigger stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const; // false when never set
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to a state now. An unknown name logs an error and changes nothing.
    bool Play(std::string_view stateName);
    // Empty before a controller is set.
    const std::string& CurrentStateName() const;
    float StateTime() const { return stateTime_; } // seconds in the current state
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }

    // Receives a state's colour; the game points it at its sprite or image. Without it the colour
    // is only kept in CurrentColor().
    std::function<void(GameObject&, Color)> applyColor;
    Color CurrentColor() const { return color_; }
    bool useUnscaledTime = false; // for animations that run while the game is paused

private:
    int FindState(std::string_view name) const;
    void Enter(int state);
    bool Holds(const AnimatorTransition& t) const;

    AnimatorController controller_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    Color color_ = Color::White();
    bool enteredOnce_ = false;
};

} // namespace engine
