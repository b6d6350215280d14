#pragma once
// The intro "video": no clip is decoded; the game's own animated title card plays for a set
// length with a generated chord, and offers what the splash needs of a video (length, audio track
// volume, hiding).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class AudioSource;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class IntroVideoPlayer final : public engine::Component
{
public:
    void OnStart() override;
    // dt: scaled seconds; the card's animation follows the time played.
    void OnUpdate(float dt) override;

    // Volume 0..1 of the direct audio track (the card has one, track 0).
    void SetDirectAudioVolume(int track, float volume);
    float GetDirectAudioVolume(int track) const;

    float length = 4.0f;            // seconds the intro lasts
    float targetCameraAlpha = 1.0f; // 0 hides the card
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::AudioSource> sound;
    float time = 0.0f;

private:
    float volume_ = 1.0f;
};

} // namespace game
