#pragma once
// The end-of-match experience panel of the online HUD: after a short pause the bar fills with the
// match's gain over three seconds, levelling up (effect and sound) each time it passes a level's
// span, then shows the way back to the lobby and records the new level and experience.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace engine
{
class Animator;
class Button;
class GameObject;
class ParticleSystem;
class Slider;
class Text;
} // namespace engine

namespace game
{

class EndGameController final : public engine::Component
{
public:
    static constexpr int OPEN_DELAY_FRAMES = 50;
    static constexpr float FILL_SECONDS = 3.0f;
    static constexpr int IDLE = -1;
    static constexpr int DONE = -3;

    void OnStart() override;
    void OnUpdate(float dt) override; // dt: scaled seconds of the fixed step

    // Only while idle: the fill starts OPEN_DELAY_FRAMES frames later. False otherwise.
    bool Open();
    // The match results were stored by the backend: a panel not opened yet stays hidden; one the
    // player has opened carries on (or stays finished) rather than vanishing under the player.
    void ResultsConfirmed();

    int CurrentLevel() const { return currentLevel; }
    int GoldGain() const { return goldGain; }
    void SetGoldGain(int gold) { goldGain = gold; }
    int ExperienceGain() const { return experienceGain; }
    void SetExperienceGain(int xp) { experienceGain = xp; }

    int currentLevel = 0;
    int goldGain = 0;
    int experienceGain = 0;
    int experienceOnCurrentLevel = 0;
    int experienceGainConsumed = 0;
    int experienceRequiredForReachLevel = 0;
    int Timer = IDLE;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> xpProgress;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::GameObject> endItemPanel;
    engine::Handle<engine::Animator> XPSliderAnim;
    engine::Handle<engine::Animator> levelUpAnim;
    engine::Handle<engine::GameObject> lvlUpParticle;
    std::vector<engine::AudioClipPtr> lvlUpSound;
    engine::AudioClipPtr XPStopSound;
    // Where the local ship is, for the level-up sounds; unset or empty: the sounds play unplaced.
    std::function<engine::GameObject*()> localPlayer;

private:
    engine::Text* TextAt(const char* path) const;
    void PlaySound(const engine::AudioClipPtr& clip);
    void Finish();
    double carried_ = 0.0; // the fraction of a point each frame leaves for the next
    bool started_ = false;
};

} // namespace game
