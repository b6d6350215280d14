#pragma once
// One actor of a story cinematic: frame-counted beats, each with an optional speech bubble over
// the actor and a new weight in the camera's framing; the last beat ends the story's step.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class ActorCinematicTimer final : public engine::Component
{
public:
    struct FrameSetting
    {
        FrameSetting(int poidsValue = 20, int radiusValue = 20, int durationFrames = 0, std::string text = {},
                     bool bubbleUp = true)
            : poids(poidsValue), radius(radiusValue), duration(durationFrames), bubbleText(std::move(text)),
              isBubbleUp(bubbleUp)
        {
        }
        int poids = 20;
        int radius = 20;
        int duration = 0; // frames
        std::string bubbleText;
        bool isBubbleUp = true; // the lookout bubble, else the captain's
    };

    // The sequence starts when the actor's object is first active.
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy(engine::DestroyReason reason) override;

    engine::Routine undisplaySpeechBubble(std::string bubble, float seconds);

    std::vector<FrameSetting> moviesFrames;
    int index = 0;
    int duration = 0; // frames left in the beat; -1 once over
    engine::Handle<engine::GameObject> ActorLocalCanvas;

private:
    void LeaveFraming();
    void EndStoryStep();
};

} // namespace game
