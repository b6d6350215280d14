/*
 * Runs the end-of-match panel as a small state machine kept in Timer: idle, counting down, filling
 * at zero, done. OnStart finds the widgets by path and reads the stored level and progress; Open
 * starts the countdown, and OnUpdate then moves the gain into the bar, raises the level and calls
 * Finish. Finish shows the lobby button, saves the record and sets DONE, so the gain is added
 * once. The gains must be set before the fill begins, since a frame's share is worked out from
 * them. A missing widget is skipped and the counting goes on without it.
 */
#include "menu/EndGameController.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

using engine::GameObject;
constexpr const char* GRID = "EndXPPanel/Grid";

} // namespace

// Looks the path up under the grid on every call and keeps nothing. A missing grid, object or Text
// gives null, which the callers test before writing.
engine::Text* EndGameController::TextAt(const char* path) const
{
    GameObject* grid = GetObject().FindChild(GRID);
    GameObject* o = grid ? grid->FindChild(path) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void EndGameController::OnStart()
{
    // OnUpdate waits for this flag, so neither countdown nor fill can run before the level,
    // progress and span below have been read.
    started_ = true;
    if (GameObject* items = endItemPanel.Get())
        items->SetActive(false);
    GameObject* grid = GetObject().FindChild(GRID);
    if (GameObject* o = grid ? grid->FindChild("XP/Slider") : nullptr)
    {
        slider = o->GetComponent<engine::Slider>();
        XPSliderAnim = o->GetComponent<engine::Animator>();
        // The effect is a sibling of the bar, hence the step through the parent. It stays inactive
        // until a level is gained.
        if (GameObject* fx = o->Parent() ? o->Parent()->FindChild("FxMerge") : nullptr)
        {
            lvlUpParticle = fx;
            fx->SetActive(false);
        }
    }
    if (GameObject* o = grid ? grid->FindChild("XP/Slider/LevelBackground") : nullptr)
        levelUpAnim = o->GetComponent<engine::Animator>();
    // Both animators are held still here: the bar's starts on the first filling frame, the level's
    // at the first level gained.
    for (engine::Animator* a : {XPSliderAnim.Get(), levelUpAnim.Get()})
        if (a)
            a->SetEnabled(false);
    if (GameObject* o = grid ? grid->FindChild("XP/Slider/PlayerExperience") : nullptr)
        xpProgress = o->GetComponent<engine::Text>();
    if (GameObject* o = grid ? grid->FindChild("ToLobbyButton") : nullptr)
    {
        button = o->GetComponent<engine::Button>();
        // The button is hidden by switching off its graphics and the button itself, while its
        // object is left as it is. Finish switches the same parts on again, so the two places must
        // stay matched.
        for (engine::Graphic* g : o->GetComponentsInChildren<engine::Graphic>(true))
            g->SetEnabled(false);
        if (engine::Button* b = button.Get())
            b->SetEnabled(false);
    }

    SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // The level comes from the experience itself, so the shown and the stored level agree.
    GameConfigurationManager::GetPlayerLevelByGlobalExperience(record, config.MaxLevelForPlayer);
    currentLevel = record.data_PlayerLvl;
    experienceOnCurrentLevel = record.data_ExperienceOnCurrentLevel;
    if (engine::Text* t = TextAt("XP/Slider/LevelBackground/Text"))
        t->text = std::to_string(currentLevel);
    // The span of the current level is the delta asked for the next one: at level 4 the bar runs
    // up to the delta of level 5.
    experienceRequiredForReachLevel =
        GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(currentLevel + 1);
    if (engine::Slider* s = slider.Get())
    {
        s->SetMaxValue(static_cast<float>(experienceRequiredForReachLevel));
        s->SetValueWithoutNotify(static_cast<float>(experienceOnCurrentLevel));
    }
    experienceGainConsumed = 0;
    carried_ = 0.0;
    if (engine::Text* t = TextAt("XP/Slider/GainedExperience"))
        t->text = "+" + std::to_string(experienceGain) + " xP";
    if (GameObject* grid2 = GetObject().FindChild(GRID))
        if (GameObject* gained = grid2->FindChild("LevelGained"))
            gained->SetActive(false);
    if (engine::Text* t = TextAt("Gold/Text"))
        t->text = std::to_string(goldGain);
}

bool EndGameController::Open()
{
    // A call while counting, filling or done is refused. Accepting it would restart the countdown
    // and, after DONE, add the gain a second time.
    if (Timer != IDLE)
        return false;
    GetObject().SetActive(true);
    Timer = OPEN_DELAY_FRAMES;
    return true;
}

// The countdown counts as opened too, since Open has already moved Timer from IDLE to 50.
void EndGameController::ResultsConfirmed()
{
    // A fill under way records the gain itself when it ends; a finished one has recorded it, and
    // made idle again it could be opened and counted a second time.
    if (Timer != IDLE)
        return;
    GetObject().SetActive(false);
}

void EndGameController::PlaySound(const engine::AudioClipPtr& clip)
{
    if (!clip)
        return;
    // The callback may be unset, and calling an empty std::function would throw.
    GameObject* player = localPlayer ? localPlayer() : nullptr;
    GameObject* sounds = GetScene().Find("SoundManager");
    auto* manager = sounds ? sounds->GetComponent<SoundPlayerManager>() : nullptr;
    // Placed at the local ship when there is one; with the ship gone, heard all the same.
    if (manager && player)
        manager->PlayOneShot(SoundPlayerManager::AudioType::hit, clip, *player);
    else if (manager)
        manager->PlayOneShot(SoundPlayerManager::AudioType::hit, clip, 100.0f, 0.0f);
}

void EndGameController::OnUpdate(float dt)
{
    if (!started_)
        return;
    // Counted in updates, not seconds: 50 reaches 0 after fifty updates, and the fill starts on
    // the fifty-first.
    if (Timer > 0)
    {
        --Timer;
        return;
    }
    // IDLE and DONE are both negative and stop here; zero is the filling state.
    if (Timer < 0)
        return;
    engine::Slider* bar = slider.Get();
    const int maxLevel = GameConfigurationManager::Of(Instance()).MaxLevelForPlayer;
    // The whole gain goes in over three seconds; fractions of a point carry to the next frame, so
    // even a small gain ends.
    const double share = experienceGain * static_cast<double>(dt) / FILL_SECONDS + carried_;
    // With a gain of 100 and dt 0.02, a frame is worth about 0.667 points: the first adds 0 and
    // carries 0.667, the second reaches 1.333, adds 1 and carries 0.333.
    int step = static_cast<int>(std::floor(share));
    carried_ = share - step;
    // The last step is cut to what is left, so the bar takes in exactly the gain: with 97 of 100
    // consumed, a step of 5 becomes 3. A gain of 0 adds nothing and finishes on the first filling
    // frame.
    step = std::min(step, experienceGain - experienceGainConsumed);
    experienceGainConsumed += std::max(step, 0);
    experienceOnCurrentLevel += std::max(step, 0);
    if (engine::Animator* a = XPSliderAnim.Get(); a && !a->IsEnabled())
        a->SetEnabled(true);
    // Written again during the fill because the setters just store the number; a gain set after
    // OnStart would otherwise not show.
    if (engine::Text* t = TextAt("Gold/Text"))
        t->text = std::to_string(goldGain);
    if (engine::Text* t = TextAt("XP/Slider/GainedExperience"))
        t->text = "+" + std::to_string(experienceGain) + " xP";
    // Every span passed is a level, counted once, up to the game's last level.
    while (experienceOnCurrentLevel >= experienceRequiredForReachLevel && currentLevel < maxLevel)
    {
        // The old span is taken off before the next one is asked for. With 250 points and spans of
        // 100 and then 200, one level is gained and 150 of 200 remain. At the last level the loop
        // stops and further points stay in the count.
        experienceOnCurrentLevel -= experienceRequiredForReachLevel;
        ++currentLevel;
        experienceRequiredForReachLevel =
            GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(currentLevel + 1);
        if (engine::Text* t = TextAt("XP/Slider/LevelBackground/Text"))
            t->text = std::to_string(currentLevel);
        if (GameObject* grid = GetObject().FindChild(GRID))
            if (GameObject* gained = grid->FindChild("LevelGained"))
                gained->SetActive(true);
        if (GameObject* fx = lvlUpParticle.Get())
        {
            fx->SetActive(true);
            if (auto* particles = fx->GetComponent<engine::ParticleSystem>())
                particles->Play();
        }
        if (engine::Animator* a = levelUpAnim.Get(); a && !a->IsEnabled())
            a->SetEnabled(true);
        if (!lvlUpSound.empty())
            PlaySound(lvlUpSound[static_cast<std::size_t>(
                Instance().GetRandom().Range(0, static_cast<int>(lvlUpSound.size())))]);
    }
    // Done after the level loop, so the maximum and the value belong to the same level.
    if (bar)
    {
        bar->SetMaxValue(static_cast<float>(experienceRequiredForReachLevel));
        bar->SetValueWithoutNotify(static_cast<float>(experienceOnCurrentLevel));
    }
    if (engine::Text* t = xpProgress.Get())
        t->text = std::to_string(experienceOnCurrentLevel) + "/" + std::to_string(experienceRequiredForReachLevel);
    if (experienceGainConsumed >= experienceGain)
        Finish();
}

void EndGameController::Finish()
{
    if (engine::Button* b = button.Get())
    {
        b->SetEnabled(true);
        for (engine::Graphic* g : b->GetObject().GetComponentsInChildren<engine::Graphic>(true))
            g->SetEnabled(true);
        GameGenericMethods::SelectGameObject(&b->GetObject());
    }
    SaveDataManager& saves = SaveDataManager::Of(Instance());
    SaveData& record = saves.LoadDatas();
    record.data_PlayerLvl = currentLevel;
    // The whole gain goes into the total here, not frame by frame; OnStart derives the level from
    // this total again.
    record.data_GlobalExperience += experienceGain;
    // Written now: a player who quits from this panel keeps the level just earned.
    (void)saves.SaveData(record);
    Timer = DONE;
    if (engine::Animator* a = XPSliderAnim.Get())
        a->SetTrigger("Stop");
    PlaySound(XPStopSound);
}

} // namespace game
