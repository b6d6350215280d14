#pragma once
// The guided first gold run on the HUD canvas: six lessons that freeze the game with the
// captain's voiced lines and animated pictures of the controls, following what the player does
// (first merchant, in range, kills, pillage, gold back to the lair). The last one records the
// tutorial as done in the save file.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{
class TutorialMerchantPointer;
class TutorialMerchantSpawner;

class InteractiveTutorial final : public engine::Component
{
public:
    static constexpr int BONUS_DROPPED = 100101204;

    void OnStart() override;
    void OnUpdate(float dt) override;

    // Stops the game for a lesson / lets it run again.
    void HideButtons();
    void DisplayButtons();
    void PlayVoiceClip(const engine::AudioClipPtr& clip);
    void TutoButtonsState();

    // The continue button's end step of each lesson.
    void UpdateTextsTuto1();
    void EndTuto2();
    void EndTuto3();
    void EndTuto4();
    void EndKillDial();
    void EndTuto5();

    engine::Routine WaitForDialogue();
    engine::Routine WaitForExplosion();
    // Picture loops; they run in real time so they play while the game is frozen.
    engine::Routine CannonAnimation(int a, int b, int c, int d);
    engine::Routine PatatorzAnimation(int a);
    engine::Routine RecordTutorial();

    engine::Handle<engine::Text> charaName;
    engine::Handle<engine::Text> charaText;
    engine::Handle<engine::GameObject> tutorialPanel;
    engine::Handle<engine::GameObject> continueBtn;
    engine::Handle<engine::GameObject> goldPointer;
    std::vector<engine::Handle<engine::GameObject>> tutoButtons;
    std::vector<engine::Handle<engine::GameObject>> mobileTutoButtons; // twelve pictures, 0 to 11
    std::vector<engine::AudioClipPtr> tutoClips;                       // 22 lines, 0 to 21
    std::string bonus;                                                 // template of the dropped pick-up
    bool beginContinue = false;
    int scallywag = 0;
    bool merchantContinue = false;
    bool merchantDone = false;
    int merchant = 0;
    bool seeingDone = false;
    bool merchantKill = false;
    bool merchantKillDone = false; // cleared by the spawner when it sends a new merchant
    int killingNbr = 0;
    bool pillageContinue = false;
    bool pillageDone = false;
    int pillage = 0;
    bool goldContinue = false;
    int gold = 0;

    // The run has ended: the lesson on screen goes away and no other begins.
    void StopForGameOver();

private:
    // Records the tutorial as done when the sea has no merchants for its later lessons.
    void FinishWithoutMerchants();
    bool stoppedForGameOver_ = false;
    void Say(int clip, const char* key);
    void BindContinue(void (InteractiveTutorial::*step)(), bool keepOthers = false);
    void BeginControls();
    void BeginMerchant();
    void BeginInRange();
    void BeginKillDialogue();
    void BeginPillage();
    void BeginLair();
    void DropBonus();
    void HideAllPictures();
    void ShowPicture(int index, bool on = true);
    bool PictureShown(int index) const;
    engine::GameObject* Picture(int index) const;
    void SetPictureSliders(int index, float value);
    void SetPictureImagesColor(int index, engine::Color color);
    void SetGoldPointerAlpha(float alpha);
    void SetFireButtons(bool blocked);
    TutorialMerchantSpawner* Spawner() const;
    TutorialMerchantPointer* MerchantPointer() const;

    int killsHandled_ = 0;     // kills that started a kill dialogue
    bool pillageSeen_ = false; // the first pillage started its lesson
};

} // namespace game
