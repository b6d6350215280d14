#pragma once
// The sound hub of the solo scenes, on "AUDIO_SOURCES": the scene's named sources by role, each
// at the volume of its group (music, effects, voices), the background music that never stays
// silent long, and the gold run's two alternating choir lines.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class AudioSource;
}

namespace game
{

class SoundManager final : public engine::Component
{
public:
    static constexpr const char* AUDIO_SOURCES = "AUDIO_SOURCES";
    static constexpr float MUSIC_CHECK_EVERY = 5.0f; // scaled seconds

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // Gives every source the current volume of its group; in the gold run the choirs take turns.
    void UpdateVolumeTreatment();
    // Starts a new random music clip when the music has stopped.
    void RebootMusic();

    // The one of the running scene, or null.
    static SoundManager* Find(engine::Scene& scene);

    engine::Handle<engine::AudioSource> gameMusic;
    engine::Handle<engine::AudioSource> shopMusic;
    engine::Handle<engine::AudioSource> ambianceMusic;
    engine::Handle<engine::AudioSource> playerSounds;
    engine::Handle<engine::AudioSource> enemySounds;
    engine::Handle<engine::AudioSource> merchantSounds;
    engine::Handle<engine::AudioSource> bossSounds;
    engine::Handle<engine::AudioSource> UISounds;
    engine::Handle<engine::AudioSource> bonusSounds;
    engine::Handle<engine::AudioSource> fortressSounds;
    engine::Handle<engine::AudioSource> allySounds;
    engine::Handle<engine::AudioSource> choeursVoice;
    engine::Handle<engine::AudioSource> playerVoice;
    engine::Handle<engine::AudioSource> portVoice;
    engine::Handle<engine::AudioSource> bossVoice;
    engine::Handle<engine::AudioSource> enemyVoice;
    engine::Handle<engine::AudioSource> merchantVoice;
    engine::Handle<engine::AudioSource> bankerVoice;
    engine::Handle<engine::AudioSource> shopVoice;

    engine::AudioClipPtr choeur1;
    engine::AudioClipPtr choeur2;
    bool choeur1Playing = false;
    bool choeur2Playing = false;
    std::vector<engine::AudioClipPtr> menuMusics;
    float musicReboot = 0.0f; // scaled seconds since the last music check

private:
    void PlayRandomMusic();
    bool GoldRun() const;

    float music_ = 0.0f;
    float effects_ = 0.0f;
    float voices_ = 0.0f;
};

} // namespace game
