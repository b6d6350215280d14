/*
 * Teaches the first gold run in lessons that freeze the game, show a panel and advance with the
 * Continue button. OnStart opens the controls lesson; later ones start from OnUpdate, which
 * watches the merchant spawner, the pointer, the ship's counters and the gold carried. A lesson
 * binds Continue to its End method and raises a flag, and that method steps through the lines
 * until DisplayButtons gives the controls back. Marks such as merchantNumber moving from 1 to 2
 * stop a lesson from starting again on the next frame. RecordTutorial stores the finish, after
 * which OnUpdate does nothing.
 */
#include "solo/InteractiveTutorial.h"

#include "core/ConsumableDefinition.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/PauseOwners.h"
#include "solo/TutorialWorld.h"
#include "solo/names/SoloHudNames.h"

#include <string>

namespace game
{
namespace
{
constexpr float LESSON_DELAY_SECONDS = 3.0f; // scaled: the world must run before the lesson shows
constexpr float PICTURE_HOLD_SECONDS = 1.0f; // real time
// Both steps are added once per frame and not scaled by time: a slider running from 0 to 1 fills
// in about 50 frames at 0.02 and in about 5 at 0.2.
constexpr float CANNON_SLIDER_STEP = 0.02f;
constexpr float BERTHA_SLIDER_STEP = 0.2f;
constexpr float SPAWN_DELAY_AFTER_KILL = 15.0f;
constexpr float SPAWN_DELAY_AFTER_TUTORIAL = 10.0f;
constexpr int KILL_DIALOGUES = 2;
constexpr int BONUS_NAME_MIN = 1000000;
constexpr int BONUS_NAME_MAX = 100000000;
constexpr const char* BONUS_SPRITES = "Bonus/Images/";
constexpr float BONUS_PICKUP_RADIUS = 1.2f; // world units
const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color HALF_WHITE{1.0f, 1.0f, 1.0f, 0.5f};

engine::Slider* FirstSlider(engine::GameObject* picture)
{
    return picture ? picture->GetComponentInChildren<engine::Slider>(true) : nullptr;
}

void StepSlider(engine::Slider* slider, float step)
{
    if (slider)
        slider->SetValue(slider->Value() + step);
}

// A missing slider is never full, so the animations must also test for null or they would wait on
// it for good.
bool AtMax(const engine::Slider* slider)
{
    return slider && slider->Value() >= slider->MaxValue();
}
} // namespace

// Searched by name on each call. Null means a sea without merchants, which UpdateTextsTuto1 uses
// to end the tutorial early.
TutorialMerchantSpawner* InteractiveTutorial::Spawner() const
{
    engine::GameObject* o = goldrun::FindAny(GetScene(), "MerchantSpawnerHandler");
    return o ? o->GetComponent<TutorialMerchantSpawner>() : nullptr;
}

TutorialMerchantPointer* InteractiveTutorial::MerchantPointer() const
{
    engine::GameObject* o = goldrun::FindAny(GetScene(), "MerchantPointer");
    return o ? o->GetComponent<TutorialMerchantPointer>() : nullptr;
}

// Gives null for an index outside the list as well as for a picture that is gone, so the lesson
// steps can use fixed numbers such as 11 whatever the length of the list.
engine::GameObject* InteractiveTutorial::Picture(int index) const
{
    if (index < 0 || index >= static_cast<int>(mobileTutoButtons.size()))
        return nullptr;
    return mobileTutoButtons[static_cast<std::size_t>(index)].Get();
}

void InteractiveTutorial::ShowPicture(int index, bool on)
{
    engine::GameObject* picture = Picture(index);
    if (!picture)
        return;
    // A picture with nothing drawn in it would be an empty frame over the sea: it stays hidden.
    bool drawn = false;
    // One image with a sprite or one text that is not empty is enough to count as drawn; inactive
    // children are included because the picture itself is usually still hidden here.
    for (engine::Image* image : picture->GetComponentsInChildren<engine::Image>(true))
        drawn = drawn || image->sprite != nullptr;
    for (engine::Text* text : picture->GetComponentsInChildren<engine::Text>(true))
        drawn = drawn || !text->text.empty();
    picture->SetActive(on && drawn);
}

bool InteractiveTutorial::PictureShown(int index) const
{
    engine::GameObject* picture = Picture(index);
    // Asks for the state in the hierarchy, so a picture below a hidden parent counts as not shown,
    // and the animations that test it end.
    return picture && picture->ActiveInHierarchy();
}

void InteractiveTutorial::SetPictureSliders(int index, float value)
{
    if (engine::GameObject* picture = Picture(index))
        for (engine::Slider* slider : picture->GetComponentsInChildren<engine::Slider>(true))
            slider->SetValue(value);
}

void InteractiveTutorial::SetPictureImagesColor(int index, engine::Color color)
{
    if (engine::GameObject* picture = Picture(index))
        for (engine::Image* image : picture->GetComponentsInChildren<engine::Image>(true))
            image->color = color;
}

void InteractiveTutorial::HideAllPictures()
{
    TutoButtonsState();
}

void InteractiveTutorial::TutoButtonsState()
{
    for (const auto& picture : mobileTutoButtons)
        if (engine::GameObject* o = picture.Get())
            o->SetActive(false);
}

// Fades the arrow without switching it off, so its object stays active until EndTuto4 makes it
// visible. Sprites are also reset to white, while shapes keep their own colour and change only in
// alpha.
void InteractiveTutorial::SetGoldPointerAlpha(float alpha)
{
    if (engine::GameObject* arrow = goldPointer.Get())
        for (engine::SpriteRenderer* r : arrow->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
    if (engine::GameObject* arrow = goldPointer.Get())
        for (engine::ShapeRenderer* shape : arrow->GetComponentsInChildren<engine::ShapeRenderer>(true))
            shape->color.a = alpha;
}

// The argument is the reverse of interactable: true disables both fire buttons and paints their
// images red, false enables them and paints them white.
void InteractiveTutorial::SetFireButtons(bool blocked)
{
    engine::Scene& scene = GetScene();
    for (const char* name : {named::solo_hud::LEFT_FIRE, named::solo_hud::RIGHT_FIRE})
        if (engine::Button* b = goldrun::FindButton(scene, name))
            b->SetInteractable(!blocked);
    for (const char* name : {"ImageLeftFire", "ImageRightFire"})
        if (engine::GameObject* o = goldrun::FindAny(scene, name))
            if (auto* image = o->GetComponent<engine::Image>())
                image->color = blocked ? RED : WHITE;
}

void InteractiveTutorial::OnStart()
{
    SetGoldPointerAlpha(0.0f);
    // Clears a tutorial hold that may still lie on the game instance before anything else is
    // decided, so a player who has finished the tutorial starts in a running game.
    PauseOwners::Release(Instance(), PauseOwners::TUTORIAL);
    if (GameConfigurationManager::Of(Instance()).data_TutoComplete)
    {
        if (engine::GameObject* panel = tutorialPanel.Get())
            panel->SetActive(false);
        return;
    }
    // Freezes the game and opens the panel first; BeginControls then fills it with the first line.
    HideButtons();
    scallywag = merchant = pillage = 0;
    if (engine::GameObject* button = continueBtn.Get())
        button->SetActive(true);
    BeginControls();
}

// Opens every lesson. DisplayButtons is its counterpart, and the TUTORIAL hold taken here lasts
// until that call or StopForGameOver.
void InteractiveTutorial::HideButtons()
{
    engine::Scene& scene = GetScene();
    goldrun::SetHudButtonsInteractable(scene, false);
    if (engine::GameObject* panel = tutorialPanel.Get())
    {
        panel->SetActive(true);
        goldrun::BringToFront(panel);
    }
    // Moves the focus to Continue so that pad and keyboard players can go on; the panel is
    // activated before this.
    goldrun::Select(scene, continueBtn.Get());
    Instance().Service<engine::InputDevices>().ResetHaptics();
    PauseOwners::Hold(Instance(), PauseOwners::TUTORIAL);
}

void InteractiveTutorial::DisplayButtons()
{
    engine::Scene& scene = GetScene();
    GoldRunShip* ship = FindGoldRunShip(scene);
    // The fire buttons follow the ship's actionBlocked and are not simply enabled, so closing a
    // lesson does not lift the firing ban set in WaitForDialogue. Without a ship they are enabled.
    SetFireButtons(ship && ship->actionBlocked());
    for (const char* name : {named::solo_hud::PAUSE_BUTTON, named::solo_hud::MAP_BUTTON})
        if (engine::Button* b = goldrun::FindButton(scene, name))
            b->SetInteractable(true);
    if (engine::GameObject* panel = tutorialPanel.Get())
        panel->SetActive(false);
    goldrun::StopSource(scene, PLAYER_VOICE_SOURCE);
    PauseOwners::Release(Instance(), PauseOwners::TUTORIAL);
}

void InteractiveTutorial::PlayVoiceClip(const engine::AudioClipPtr& clip)
{
    engine::Scene& scene = GetScene();
    // Clips play as one-shots, which can overlap, so the previous line is cut off before the next
    // one starts.
    if (goldrun::IsSourcePlaying(scene, PLAYER_VOICE_SOURCE))
        goldrun::StopSource(scene, PLAYER_VOICE_SOURCE);
    goldrun::PlayOnce(scene, PLAYER_VOICE_SOURCE, clip);
}

// A clip index outside the list leaves the line without a new voice, but the speaker's name and
// the text are still set.
void InteractiveTutorial::Say(int clip, const char* key)
{
    engine::Scene& scene = GetScene();
    goldrun::SetText(charaName.Get(), goldrun::Tr(scene, "Chara.Vaskel"));
    if (clip >= 0 && clip < static_cast<int>(tutoClips.size()))
        PlayVoiceClip(tutoClips[static_cast<std::size_t>(clip)]);
    goldrun::SetText(charaText.Get(), goldrun::Tr(scene, key));
}

void InteractiveTutorial::BindContinue(void (InteractiveTutorial::*step)(), bool keepOthers)
{
    engine::GameObject* o = continueBtn.Get();
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button)
        return;
    // The listener holds a handle and not a bare pointer, because the button may outlive this
    // component; a press after that does nothing.
    engine::Handle<InteractiveTutorial> self(this);
    auto call = [self, step]
    {
        if (InteractiveTutorial* tutorial = self.Get())
            (tutorial->*step)();
    };
    // Replacing the listener is what moves Continue from one lesson to the next. Adding it instead
    // would leave the earlier End methods attached, to be called on each press.
    if (keepOthers)
        button->onClick.AddListener(call);
    else
        button->onClick.SetListener(call);
}

// Stops the routines as well as the checks in OnUpdate: a WaitForDialogue still in its 3 seconds
// would otherwise open the panel and freeze the game after the run has ended.
void InteractiveTutorial::StopForGameOver()
{
    stoppedForGameOver_ = true;
    StopAllRoutines();
    if (engine::GameObject* panel = tutorialPanel.Get())
        panel->SetActive(false);
    PauseOwners::Release(Instance(), PauseOwners::TUTORIAL);
}

void InteractiveTutorial::OnUpdate(float)
{
    // A lost run teaches nothing more: the end screen is the last panel.
    if (GameConfigurationManager::Of(Instance()).data_TutoComplete || stoppedForGameOver_)
        return;
    GoldRunShip* ship = FindGoldRunShip(GetScene());
    TutorialMerchantSpawner* spawner = Spawner();
    // BeginMerchant moves the number to 2, which stops a repeat while the lesson is open. EndTuto2
    // puts it back to 1, and from then on merchantDone is the guard.
    if (spawner && spawner->merchantNumber() == 1 && !merchantDone)
        BeginMerchant();
    if (TutorialMerchantPointer* pointer = MerchantPointer(); pointer && pointer->inRange() == 1)
        BeginInRange();
    if (ship)
    {
        // The tutorial keeps its own count of what it has reacted to: the ship's kill and
        // pillage counters are the run's results and go to the backend as they are.
        if (ship->merchantsPillaged() == 0)
        {
            // Kills are compared with the tutorial's own count: after one kill 1 > 0 starts the
            // dialogue and raises killsHandled_ to 1, and on the next frame 1 > 1 is false. Once
            // something has been pillaged, this branch is no longer reached.
            if (killsHandled_ < KILL_DIALOGUES && ship->merchantsKilled() > killsHandled_ && !merchantKillDone)
                BeginKillDialogue();
        }
        else if (!pillageSeen_)
            BeginPillage();
        GoldTracker* tracker = GoldTracker::instance();
        // Reaching the base with an empty purse starts nothing and leaves the mark at 1, so the
        // test is repeated on later frames.
        if (ship->firstTimeBase() == 1 && tracker && tracker->gold > 0)
            BeginLair();
    }
}

void InteractiveTutorial::BeginControls()
{
    TutoButtonsState();
    Say(0, "Tuto1.Dialogue1");
    goldrun::Select(GetScene(), continueBtn.Get());
    beginContinue = true;
    TutoButtonsState();
    for (const auto& picture : tutoButtons)
        if (engine::GameObject* o = picture.Get())
            o->SetActive(false);
    // Keeps the listeners already on the button and adds this one; the later lessons replace them.
    BindContinue(&InteractiveTutorial::UpdateTextsTuto1, true);
}

void InteractiveTutorial::UpdateTextsTuto1()
{
    // The button may still call this after the lesson has ended, so the flag decides whether a
    // press counts.
    if (!beginContinue)
        return;
    // Each press plays one step, and scallywag moves on after the switch: the first press runs
    // case 0 and the tenth runs case 9, which closes the lesson.
    switch (scallywag)
    {
    case 0:
        Say(1, "Tuto1.Scallywag1");
        break;
    case 1:
        Say(2, "Tuto1.Scallywag2");
        ShowPicture(0);
        ShowPicture(4);
        break;
    case 2:
        Say(3, "Tuto1.Scallywag3");
        ShowPicture(1);
        ShowPicture(5);
        // The pictures are shown before the routine starts, because CannonAnimation ends as soon
        // as it finds 1 or 5 hidden.
        StartRoutine(CannonAnimation(1, 5, 2, 6));
        break;
    case 3:
        // Ends CannonAnimation, which would otherwise go on filling the sliders of pictures 1 and
        // 5 that are set to 0 below.
        StopAllRoutines();
        Say(4, "Tuto1.Scallywag4");
        SetPictureImagesColor(0, CLEAR);
        SetPictureImagesColor(4, CLEAR);
        SetPictureSliders(1, 0.0f);
        SetPictureSliders(5, 0.0f);
        ShowPicture(3);
        break;
    case 4:
        Say(5, "Tuto1.Scallywag5");
        SetPictureImagesColor(4, CLEAR);
        ShowPicture(3, false);
        ShowPicture(5, false);
        ShowPicture(6, false);
        ShowPicture(7);
        break;
    case 5:
        Say(6, "Tuto1.Scallywag6");
        HideAllPictures();
        ShowPicture(8);
        SetPictureSliders(8, 0.0f);
        StartRoutine(PatatorzAnimation(8));
        break;
    case 6:
        // Ends PatatorzAnimation before its picture is hidden and its slider is set to full.
        StopAllRoutines();
        HideAllPictures();
        if (engine::Slider* slider = FirstSlider(Picture(8)))
            slider->SetValue(slider->MaxValue());
        ShowPicture(9);
        Say(7, "Tuto1.Scallywag7");
        break;
    case 7:
        HideAllPictures();
        ShowPicture(10);
        Say(8, "Tuto1.Scallywag8");
        break;
    case 8:
        HideAllPictures();
        Say(9, "Tuto1.Scallywag9");
        break;
    case 9:
        DisplayButtons();
        beginContinue = false;
        // The later lessons follow the sea's merchants; a sea without them has taught all it can,
        // and the tutorial ends here rather than start over at every run.
        if (!Spawner())
            FinishWithoutMerchants();
        break;
    default:
        return;
    }
    ++scallywag;
}

// Called after DisplayButtons, so the player already has the controls back; the arrow goes because
// no lesson about the lair will follow.
void InteractiveTutorial::FinishWithoutMerchants()
{
    engine::Log::Info("tutorial", "no merchants on this sea: the tutorial ends after its first lesson");
    if (engine::GameObject* arrow = goldPointer.Get())
        arrow->SetActive(false);
    StartRoutine(RecordTutorial());
}

void InteractiveTutorial::BeginMerchant()
{
    if (TutorialMerchantSpawner* spawner = Spawner())
        spawner->merchantNumber() = 2;
    HideButtons();
    Say(10, "Tuto2.Text1");
    merchantContinue = true;
    BindContinue(&InteractiveTutorial::EndTuto2);
}

void InteractiveTutorial::EndTuto2()
{
    // Two presses close this lesson: the first shows the second text with picture 11, the next
    // returns to the game and drops the bonus.
    if (!merchantContinue)
        return;
    if (merchant == 0)
    {
        HideAllPictures();
        Say(11, "Tuto2.Text2");
        ShowPicture(11);
    }
    else if (merchant == 1)
    {
        HideAllPictures();
        DisplayButtons();
        merchantContinue = false;
        if (TutorialMerchantSpawner* spawner = Spawner())
            spawner->merchantNumber() = 1;
        merchantDone = true;
        DropBonus();
    }
    ++merchant;
}

// Places the gift at the ship's own position. A missing ship or template skips it, and the
// tutorial goes on without the bonus.
void InteractiveTutorial::DropBonus()
{
    engine::Scene& scene = GetScene();
    engine::GameObject* ship = scene.FindWithTag("Player");
    engine::GameInstance& game = Instance();
    if (!ship || bonus.empty() || !game.GetResources().HasTemplate(bonus))
        return;
    std::shared_ptr<ConsumableDefinition> item = GameConfigurationManager::Of(game).GetConsumableById(BONUS_DROPPED);
    // When the id has no definition, the drop is still made and carries the number of the id in
    // its name.
    const std::string spriteName = item ? item->spriteName : std::string();
    const std::string entityName = item ? item->EntityName() : std::to_string(BONUS_DROPPED);
    engine::GameObject* drop = scene.InstantiateAt(bonus, ship->GetTransform().Position());
    if (!drop)
        return;
    if (engine::SpritePtr sprite = game.GetResources().TryGetSprite(BONUS_SPRITES + spriteName))
        for (engine::SpriteRenderer* r : drop->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->SetSprite(sprite);
    // The random ending tells drops of the same item apart by name.
    drop->SetName("Bonus_" + entityName + "_" + std::to_string(game.GetRandom().Range(BONUS_NAME_MIN, BONUS_NAME_MAX)));
    // The ship takes the item it finds on the pick-up, through a trigger it can sail into.
    auto* onMap = drop->GetComponent<ConsumableOnMapController>();
    if (!onMap)
        onMap = &drop->AddComponent<ConsumableOnMapController>();
    onMap->entityID = BONUS_DROPPED;
    // A collider that comes with the template is kept as it is; the trigger is added only when
    // there is none.
    if (!drop->GetComponent<engine::Collider>())
        drop->AddComponent<engine::CircleCollider2D>(BONUS_PICKUP_RADIUS).SetTrigger(true);
    engine::Log::Info("tutorial", "[BonusSpawn]  : " + drop->Name());
    engine::Log::Info("tutorial", "[BonusSpawn]  : " + std::to_string(BONUS_DROPPED));
}

void InteractiveTutorial::BeginInRange()
{
    // Set to 2 at once, since OnUpdate starts this lesson on every frame that finds 1.
    if (TutorialMerchantPointer* pointer = MerchantPointer())
        pointer->inRange() = 2;
    Say(12, "Tuto3.Text");
    seeingDone = true;
    BindContinue(&InteractiveTutorial::EndTuto3);
    HideButtons();
}

void InteractiveTutorial::EndTuto3()
{
    if (!seeingDone)
        return;
    DisplayButtons();
    seeingDone = false;
}

void InteractiveTutorial::BeginKillDialogue()
{
    // Counted before the wait and not after it, or each frame of those 3 seconds would start
    // another routine for the same kill.
    ++killsHandled_;
    StartRoutine(WaitForDialogue());
}

engine::Routine InteractiveTutorial::WaitForDialogue()
{
    co_await engine::WaitSeconds(LESSON_DELAY_SECONDS);
    // Comes after the wait because it freezes the game, and a wait in scaled seconds would then
    // never end.
    HideButtons();
    ++killingNbr;
    merchantKill = true;
    if (killingNbr == 1)
        Say(16, "GoldenRun.MerchantKilled");
    else if (killingNbr == 2)
    {
        Say(17, "GoldenRun.MerchantKilled2");
        // The ban shows when EndKillDial calls DisplayButtons, which reads it and turns the fire
        // buttons red. BeginPillage lifts it.
        if (GoldRunShip* ship = FindGoldRunShip(GetScene()))
            ship->actionBlocked() = true; // no firing until the player pillages
    }
    BindContinue(&InteractiveTutorial::EndKillDial);
    Instance().Service<engine::InputDevices>().ResetHaptics();
    PauseOwners::Hold(Instance(), PauseOwners::TUTORIAL);
}

void InteractiveTutorial::EndKillDial()
{
    if (!merchantKill)
        return;
    DisplayButtons();
    merchantKillDone = true;
    if (TutorialMerchantSpawner* spawner = Spawner())
        spawner->timeBtwSpawn() = SPAWN_DELAY_AFTER_KILL;
}

void InteractiveTutorial::BeginPillage()
{
    // Raised before the routine starts, so OnUpdate does not begin the lesson again during the
    // wait.
    pillageSeen_ = true;
    if (GoldRunShip* ship = FindGoldRunShip(GetScene()))
        ship->actionBlocked() = false;
    // The buttons do not watch actionBlocked themselves, so they are enabled and repainted here,
    // without waiting for the lesson to close.
    SetFireButtons(false);
    StartRoutine(WaitForExplosion());
}

engine::Routine InteractiveTutorial::WaitForExplosion()
{
    co_await engine::WaitSeconds(LESSON_DELAY_SECONDS);
    HideButtons();
    Say(13, "Tuto4.Text1");
    pillageContinue = true;
    BindContinue(&InteractiveTutorial::EndTuto4);
    PauseOwners::Hold(Instance(), PauseOwners::TUTORIAL);
}

void InteractiveTutorial::EndTuto4()
{
    goldrun::SetText(charaName.Get(), goldrun::Tr(GetScene(), "Chara.Vaskel"));
    if (!pillageContinue)
        return;
    if (pillage == 0)
        Say(14, "Tuto4.Text2");
    else if (pillage == 1)
        Say(15, "Tuto4.Text3");
    else if (pillage == 2)
    {
        DisplayButtons();
        pillageContinue = false;
        pillageDone = true;
        // Shows the arrow that OnStart made transparent, now that there is loot to bring home.
        // From here no merchant should come until EndTuto5 clears spawnLocked.
        SetGoldPointerAlpha(1.0f);
        if (TutorialMerchantSpawner* spawner = Spawner())
            spawner->spawnLocked() = true;
    }
    ++pillage;
}

void InteractiveTutorial::BeginLair()
{
    // Moves the mark from 1 to 2, so the condition in OnUpdate fails from the next frame on.
    if (GoldRunShip* ship = FindGoldRunShip(GetScene()))
        ship->firstTimeBase() = 2;
    Say(18, "Tuto5.Text1");
    goldContinue = true;
    BindContinue(&InteractiveTutorial::EndTuto5);
    HideButtons();
}

void InteractiveTutorial::EndTuto5()
{
    if (!goldContinue)
        return;
    // Here gold is the step of this lesson and not an amount of money: 0, 1 and 2 each show a
    // text, and 3 closes the lesson.
    if (gold == 0)
        Say(19, "Tuto5.Text2");
    else if (gold == 1)
        Say(20, "Tuto5.Text3");
    else if (gold == 2)
        Say(21, "Tuto5.Text4");
    else if (gold == 3)
    {
        DisplayButtons();
        if (engine::GameObject* arrow = goldPointer.Get())
            arrow->SetActive(false);
        goldContinue = false;
        // RecordTutorial waits one frame before it writes, so its finished flag is set after the
        // ReloadData call below and cannot be overwritten by it.
        StartRoutine(RecordTutorial());
        GameConfigurationManager::Of(Instance()).ReloadData();
        if (TutorialMerchantSpawner* spawner = Spawner())
        {
            spawner->spawnLocked() = false;
            spawner->timeBtwSpawn() = SPAWN_DELAY_AFTER_TUTORIAL;
        }
    }
    ++gold;
}

// Loops over two pictures side by side: the sliders of a and b fill together, then c and d show
// for one second, and both sliders return to 0. Runs while the game is frozen, hence the steps by
// frame and the wait in real time.
engine::Routine InteractiveTutorial::CannonAnimation(int a, int b, int c, int d)
{
    for (;;)
    {
        co_await engine::EndOfFrame();
        // Tested at the start of every pass, so hiding either picture ends the routine without a
        // call to stop it.
        if (!PictureShown(a) || !PictureShown(b))
            co_return;
        engine::Slider* sa = FirstSlider(Picture(a));
        StepSlider(sa, CANNON_SLIDER_STEP);
        StepSlider(FirstSlider(Picture(b)), CANNON_SLIDER_STEP);
        // The slider of a alone decides when the pair is full. Without it the loop idles until the
        // pictures are hidden.
        if (!sa || !AtMax(sa))
            continue;
        ShowPicture(c);
        ShowPicture(d);
        co_await engine::WaitRealSeconds(PICTURE_HOLD_SECONDS);
        ShowPicture(c, false);
        ShowPicture(d, false);
        SetPictureSliders(a, 0.0f);
        SetPictureSliders(b, 0.0f);
    }
}

engine::Routine InteractiveTutorial::PatatorzAnimation(int a)
{
    for (;;)
    {
        co_await engine::EndOfFrame();
        if (!PictureShown(a))
            co_return;
        engine::GameObject* picture = Picture(a);
        engine::Slider* slider = FirstSlider(picture);
        // The picture cannot be null here, because PictureShown has just found it and nothing has
        // waited since.
        engine::GameObject* button = picture->FindChild("Tuto_BerthaButton");
        engine::Image* image = button ? button->GetComponentInChildren<engine::Image>(true) : nullptr;
        StepSlider(slider, BERTHA_SLIDER_STEP);
        if (image)
            image->color = HALF_WHITE;
        if (!slider || !AtMax(slider))
            continue;
        if (image)
            image->color = WHITE;
        co_await engine::WaitRealSeconds(PICTURE_HOLD_SECONDS);
        // Looked up again after the wait, because the picture may have gone during that second.
        if (engine::Slider* again = FirstSlider(Picture(a)))
            again->SetValue(0.0f);
    }
}

engine::Routine InteractiveTutorial::RecordTutorial()
{
    co_await engine::NextFrame();
    SaveDataManager& saves = SaveDataManager::Of(Instance());
    SaveData& record = saves.LoadDatas();
    record.data_TutoComplete = true;
    // The save record serves later launches, while this flag acts at once: it stops OnUpdate here
    // and the turning in GoldenEye. If the write below fails, the lessons still stay closed for as
    // long as this value is kept.
    GameConfigurationManager::Of(Instance()).data_TutoComplete = true;
    if (!saves.SaveData(record))
        engine::Log::Error("tutorial", "the finished tutorial could not be written to the save file");
}

} // namespace game
