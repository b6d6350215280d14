/*
 * Plays an actor's list of beats by counting updates, not seconds. OnStart builds the actor's
 * bubbles and loads the first duration; OnUpdate counts it down, then takes the next beat, shows
 * its text and gives the actor its weight in the camera's target group. Reaching the last beat
 * takes the actor out of the group and moves the story on. The duration field holds the state:
 * above 0 waits, 0 advances, -1 is over.
 */
#include "world/ActorCinematicTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TargetGroup.h"
#include "world/SpeechBubble.h"
#include "world/StoryModeController.h"
#include "world/WayPointGeneric.h"

namespace game
{
namespace
{
constexpr const char* GROUP = "CameraTargetGroup";
constexpr const char* ACTOR_CANVAS = "ActorLocalCanvas";
constexpr int FRAMES_PER_SECOND = 60;

engine::TargetGroup* Group(engine::Scene& scene)
{
    engine::GameObject* o = scene.Find(GROUP);
    return o ? o->GetComponent<engine::TargetGroup>() : nullptr;
}
} // namespace

void ActorCinematicTimer::OnStart()
{
    // The actor's own bubbles, drawn like the player's canvas.
    engine::GameObject& canvas = SpeechBubble::Build(GetScene().CreateObject("ActorCanvasHolder"), ACTOR_CANVAS);
    ActorLocalCanvas = &canvas;
    SpeechBubble::Hide(&canvas, SpeechBubble::LOOKOUT);
    SpeechBubble::Hide(&canvas, SpeechBubble::CAPTAIN);
    index = 0;
    // The first beat is only a delay: OnUpdate raises the index before it reads a beat, so this
    // one's text and weight are not applied. An empty list starts as over.
    duration = moviesFrames.empty() ? -1 : moviesFrames.front().duration;
}

void ActorCinematicTimer::OnUpdate(float /*dt*/)
{
    if (engine::GameObject* canvas = ActorLocalCanvas.Get())
        canvas->GetTransform().SetPosition(GetTransform().Position());
    // With a duration of 2, two updates count down and the third advances.
    if (duration > 0)
    {
        --duration;
        return;
    }
    if (duration == -1)
        return;
    ++index;
    // A list of one beat ends here; a longer one ends at the check on its last beat below.
    if (index >= static_cast<int>(moviesFrames.size()))
    {
        duration = -1;
        LeaveFraming();
        EndStoryStep();
        return;
    }
    const FrameSetting& beat = moviesFrames[static_cast<std::size_t>(index)];
    duration = beat.duration;
    if (!beat.bubbleText.empty())
    {
        const char* bubble = beat.isBubbleUp ? SpeechBubble::LOOKOUT : SpeechBubble::CAPTAIN;
        SpeechBubble::Show(ActorLocalCanvas.Get(), bubble, beat.bubbleText);
        // Whole-number division: 150 frames keep the bubble up for 2 seconds.
        StartRoutine(undisplaySpeechBubble(bubble, static_cast<float>(beat.duration / FRAMES_PER_SECOND)));
    }
    if (engine::TargetGroup* group = Group(GetScene()))
    {
        group->RemoveMember(GetObject());
        group->AddMember(GetObject(), static_cast<float>(beat.poids), static_cast<float>(beat.radius));
    }
    // The last beat ends the step as soon as it begins; its duration only times its bubble.
    if (index == static_cast<int>(moviesFrames.size()) - 1)
    {
        duration = -1;
        LeaveFraming();
        EndStoryStep();
    }
}

// The bubble's name is taken by value so that the routine still owns it after the wait.
engine::Routine ActorCinematicTimer::undisplaySpeechBubble(std::string bubble, float seconds)
{
    co_await engine::WaitSeconds(seconds);
    SpeechBubble::Hide(ActorLocalCanvas.Get(), bubble.c_str());
}

void ActorCinematicTimer::LeaveFraming()
{
    if (engine::TargetGroup* group = Group(GetScene()))
        group->RemoveMember(GetObject());
}

void ActorCinematicTimer::EndStoryStep()
{
    // After the story is over, or with no story in the scene, there is no step to end.
    auto* story = GetScene().FindObjectOfType<StoryModeController>();
    if (WayPointGeneric* step = story ? story->CurrentStep() : nullptr)
        step->NextStep();
}

void ActorCinematicTimer::OnDestroy(engine::DestroyReason /*reason*/)
{
    // The holder was created as a scene object of its own, so it is destroyed here along with the
    // actor.
    if (engine::GameObject* canvas = ActorLocalCanvas.Get())
        if (engine::GameObject* holder = canvas->Parent())
            GetScene().Destroy(*holder);
}

} // namespace game
