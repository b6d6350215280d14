/*
 * Plays the whole story by teleporting the ship from step to step, then checks the rules of single
 * steps, missions, assaults and cinematics. StoryTest loads the story scene and keeps a handle to
 * its controller, through which the current step is asked for anew each time. StepRules works in
 * the same scene but usually destroys that story first, so that only the hand-built objects drive
 * what happens. Those objects are given their settings, then a frame to start, and only then are
 * steps opened or waves launched.
 */
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TargetGroup.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/ActorCinematicTimer.h"
#include "world/AssaultSpawnController.h"
#include "world/BuildingCollider.h"
#include "world/MissionController.h"
#include "world/MissionsGenericTarget.h"
#include "world/PointerForDestruction.h"
#include "world/SpeechBubble.h"
#include "world/StoryModeController.h"
#include "world/WayPointGeneric.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
using StepType = game::WayPointGeneric::WayPointEventType;

class StoryTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        Load("StoryMode");
        story_ = GetScene().FindObjectOfType<game::StoryModeController>();
        // A fatal failure here keeps the test body from running, so Story() can dereference the
        // handle without a check, up to the point where a test destroys the story.
        ASSERT_TRUE(story_);
    }
    game::StoryModeController& Story() { return *story_.Get(); }
    game::WayPointGeneric* Current() { return Story().CurrentStep(); }
    // Sails (teleports, then waits a frame) to the current step.
    void SailToStep()
    {
        // The frame run below may finish this step and move the story on, so Current() can name a
        // different step once this returns.
        ShipObject().GetTransform().SetPosition(Current()->GetTransform().Position());
        Ship().direction = {0.0f, 0.0f};
        Step();
    }
    engine::GameObject* Canvas() { return GetScene().Find(game::SpeechBubble::CANVAS); }

    engine::Handle<game::StoryModeController> story_;
};

TEST_F(StoryTest, TheStoryIsPlayedThroughBothMissionsToItsEnd)
{
    Step();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetObject().Name(), "Step_Cape");
    EXPECT_TRUE(game::SpeechBubble::IsShown(Canvas(), game::SpeechBubble::LOOKOUT));
    EXPECT_FALSE(game::SpeechBubble::Text(Canvas(), game::SpeechBubble::LOOKOUT).empty());
    // The arrow turns to the step.
    StepSeconds(1.5f);
    auto* arrow =
        GetScene().Find(game::MissionsGenericTarget::OBJECT_NAME)->GetComponent<game::MissionsGenericTarget>();
    EXPECT_EQ(arrow->playerTarget.Get(), &Current()->GetObject());
    StepSeconds(5.0f);
    EXPECT_FALSE(game::SpeechBubble::IsShown(Canvas(), game::SpeechBubble::LOOKOUT)); // 5 s later

    SailToStep();
    Step(2);
    ASSERT_EQ(Current()->wayPointType, StepType::Destruction);
    EXPECT_EQ(Current()->pointerForDestructionList.size(), 3u);
    EXPECT_NE(GetScene().Find("Smugglers_Hut_Target"), nullptr);
    // The loop is bound to the list of the step that is current at its start, even if the story
    // has moved on by the last pass.
    for (auto& marker : Current()->pointerForDestructionList)
    {
        auto* b = marker->target->GetComponent<game::BuildingCollider>();
        b->TreatDamage(b->maxHits);
        Step(2);
        // Only the last building may end the step: with three markers, isOver is allowed after the
        // third and not after the first or second. It is tested first, so back() is read only on a
        // step that is over.
        EXPECT_FALSE(Current()->isOver && &marker != &Current()->pointerForDestructionList.back());
    }
    Step(2);
    EXPECT_EQ(GetScene().Find("Smugglers_Hut"), nullptr); // ruins cleared away
    EXPECT_EQ(GetScene().Find("Smugglers_Hut_Target"), nullptr);
    ASSERT_EQ(Current()->wayPointType, StepType::Cinematic);

    engine::GameObject* cinematic = Current()->cinematic.Get();
    ASSERT_NE(cinematic, nullptr);
    EXPECT_FALSE(cinematic->ActiveSelf());
    SailToStep();
    EXPECT_TRUE(cinematic->ActiveSelf());
    // Kept in its own pointer, because once this step ends Current() moves to the next one, and
    // asking that for isOver would miss the end.
    game::WayPointGeneric* watch = Current();
    ASSERT_TRUE(StepUntil([&] { return watch->isOver; }, 60 * 8));

    // The second mission: an assault of two waves, beaten, then home.
    Step(2);
    ASSERT_EQ(Current()->wayPointType, StepType::AssaultWaves);
    game::AssaultSpawnController* assault = Current()->assaultSpawnController.Get();
    SailToStep();
    ASSERT_TRUE(StepUntil([&] { return assault->WavesLaunched() == 2; }, 60 * 10));
    // The count runs down as waves go out, so two waves leave 0. Spent waves alone do not end the
    // step; the ships they launched must be gone too.
    EXPECT_EQ(assault->wavesNumber, 0);
    EXPECT_FALSE(Current()->isOver); // their ships still afloat
    for (auto& ship : assault->Enemies)
        if (ship)
            GetScene().Destroy(*ship.Get());
    // Current() is tested for null first, since it is asked on every frame while the story passes
    // from one step to the next.
    ASSERT_TRUE(StepUntil([&] { return Current() && Current()->GetObject().Name() == "Step_Home"; }, 60 * 6));
    SailToStep();
    Step(2);
    EXPECT_TRUE(Story().IsOver());
    Step(10); // nothing more happens after the last mission
    EXPECT_TRUE(Story().IsOver());
}

// A story built by hand in the same scene, for the step rules.
class StepRules : public StoryTest
{
protected:
    // Makes one step that belongs to no mission and opens it by hand. It destroys the story behind
    // story_, so a test that calls it again must first load the scene and fetch the handle anew.
    game::WayPointGeneric& Lone(StepType type, engine::Vec2 at)
    {
        // The scene's own story makes way.
        GetScene().Destroy(Story().GetObject());
        engine::GameObject& o = GetScene().CreateObject("Lone");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::ShapeRenderer>();
        auto& step = o.AddComponent<game::WayPointGeneric>();
        step.wayPointType = type;
        // The type is set before this frame and the renderer is already there, so the step starts
        // with both in place; RealStart then opens it, as no mission is there to do so.
        Step();
        step.RealStart();
        return step;
    }
};

TEST_F(StepRules, AReachStepEndsJustInsideFiveUnits)
{
    game::WayPointGeneric& step = Lone(StepType::NextStep, {100.0f, -100.0f});
    // Both points share the step's y, so the distance is the gap in x: 105 - 100 is exactly 5 and
    // does not count, while 104.99 gives 4.99 and does. The limit itself is outside.
    ShipObject().GetTransform().SetPosition({105.0f, -100.0f});
    Ship().direction = {0.0f, 0.0f};
    Step();
    EXPECT_FALSE(step.isOver);
    ShipObject().GetTransform().SetPosition({104.99f, -100.0f});
    Step();
    EXPECT_TRUE(step.isOver);
    EXPECT_FALSE(step.GetComponent<engine::ShapeRenderer>()->IsEnabled());
}

TEST_F(StepRules, AnAssaultStepEndsByItsTimeLimitOrByTheAssault)
{
    struct Case
    {
        float allowed;
        float endsBy;
    };
    // With 30 allowed, the first wait is 30.1 - 0.2 = 29.9 s and the step must still be open; 0.3
    // s more makes 30.2 and it must be over. With 0 allowed, 0.02 - 0.1 is negative, so the first
    // wait is nothing and the step must end within the 0.3 s.
    for (const Case c : {Case{0.0f, 0.02f}, Case{30.0f, 30.1f}})
    {
        SCOPED_TRACE(c.allowed);
        Load("StoryMode");
        // Lone destroys the story on each pass, so the handle has to be taken again from the
        // freshly loaded scene.
        story_ = GetScene().FindObjectOfType<game::StoryModeController>();
        engine::GameObject& spawner = GetScene().CreateObject("Spawner");
        auto& assault = spawner.AddComponent<game::AssaultSpawnController>();
        assault.wavesNumber = -1; // never spent
        game::WayPointGeneric& step = Lone(StepType::AssaultWaves, {100.0f, -100.0f});
        step.assaultSpawnController = &assault;
        step.TimeAllowed = c.allowed;
        // The ship is put right on the step, so reaching it takes no time out of the waits
        // measured below.
        ShipObject().GetTransform().SetPosition({100.0f, -100.0f});
        Ship().direction = {0.0f, 0.0f};
        StepSeconds(c.endsBy - 0.1f > 0.0f ? c.endsBy - 0.2f : 0.0f);
        if (c.allowed > 0.0f)
        {
            EXPECT_FALSE(step.isOver);
        }
        StepSeconds(0.3f);
        EXPECT_TRUE(step.isOver);
    }
}

TEST_F(StepRules, ADestructionStepWithItsBuildingsAlreadyDownEndsAtOnce)
{
    engine::GameObject* hut = GetScene().Find("Fisher_House_1");
    auto* b = hut->GetComponent<game::BuildingCollider>();
    // The house is brought down before the step exists, so the step opens with nothing left to
    // destroy: it ends within a frame and puts up no marker, though it has a marker template to
    // use.
    b->TreatDamage(b->maxHits);
    GetScene().Destroy(Story().GetObject());
    engine::GameObject& o = GetScene().CreateObject("Lone");
    auto& step = o.AddComponent<game::WayPointGeneric>();
    step.wayPointType = StepType::Destruction;
    step.TargetForDestruction = "Story/DestructionMarker";
    step.destructionList = {b};
    Step();
    step.RealStart();
    Step();
    EXPECT_TRUE(step.isOver);
    EXPECT_EQ(GetScene().Find("Fisher_House_1_Target"), nullptr);
}

TEST_F(StepRules, AMissionNotStartedNeverAdvancesAndEmptyListsEndQuietly)
{
    GetScene().Destroy(Story().GetObject());
    engine::GameObject& m = GetScene().CreateObject("Idle");
    auto& idle = m.AddComponent<game::MissionController>();
    auto& step = GetScene().CreateObject("IdleStep", &m).AddComponent<game::WayPointGeneric>();
    idle.missionWaypoints = {&step};
    idle.currentStepNumber = 0;
    // The step is already over, so the only thing holding the mission at index 0 is that
    // missionStarted was never set. The mission without steps below is started, and so completes
    // at once.
    step.isOver = true;
    engine::GameObject& empty = GetScene().CreateObject("EmptyStory");
    auto& none = empty.AddComponent<game::StoryModeController>();
    auto& noSteps = GetScene().CreateObject("NoSteps").AddComponent<game::MissionController>();
    noSteps.missionStarted = true;
    Step(5);
    EXPECT_FALSE(idle.missionComplete);
    EXPECT_EQ(idle.currentStepNumber, 0);
    EXPECT_TRUE(none.IsOver());
    EXPECT_TRUE(noSteps.missionComplete);
}

TEST_F(StepRules, AnAssaultLaunchesOneWaveABeatUntilItsWavesAreSpent)
{
    engine::GameObject& o = GetScene().CreateObject("Assault");
    o.GetTransform().SetPosition(ShipObject().GetTransform().Position() + engine::Vec2{0.0f, -40.0f});
    // Three launch slots at x 0, 8 and 16 from the assault's own position, as its children. Two
    // ships a wave over three waves makes the six counted below.
    for (int i = 0; i < 3; ++i)
    {
        engine::GameObject& slot = GetScene().CreateObject("Slot", &o);
        slot.GetTransform().SetLocalPosition({8.0f * i, 0.0f});
        slot.AddComponent<engine::SpriteRenderer>();
    }
    auto& assault = o.AddComponent<game::AssaultSpawnController>();
    assault.Period = 1.0f; // one beat a second
    assault.wavesNumber = 3;
    assault.assaultCount = 2;
    assault.assaultGeneric = "World/Enemy";
    Step();
    assault.LaunchWaves();
    // At one beat a second, three waves fit well inside 5 s. The 3 s waited at the end would bring
    // more waves if the count did not stop them.
    StepSeconds(5.0f);
    EXPECT_EQ(assault.WavesLaunched(), 3);
    EXPECT_EQ(assault.wavesNumber, 0);
    EXPECT_EQ(assault.ShipsLaunched(), 6);
    for (auto& e : assault.Enemies)
    {
        if (e)
        {
            EXPECT_EQ(e->Name().rfind("Assault_", 0), 0u);
        }
    }
    StepSeconds(3.0f);
    EXPECT_EQ(assault.WavesLaunched(), 3); // spent: the beats only prune now
}

TEST_F(StepRules, CinematicBeatsCountFramesShowTheirLinesAndTheLastEndsTheStep)
{
    // Lone comes first because it destroys the scene's own story; Story2, made after it, is then
    // the one whose current step the actor can end.
    game::WayPointGeneric& step = Lone(StepType::Cinematic, {200.0f, 200.0f});
    // The step the actor ends is the story's current one.
    engine::GameObject& s = GetScene().CreateObject("Story2");
    auto& story = s.AddComponent<game::StoryModeController>();
    engine::GameObject& m = GetScene().CreateObject("M", &s);
    auto& mission = m.AddComponent<game::MissionController>();
    mission.missionStarted = true;
    mission.missionWaypoints = {&step};
    story.missionsList = {&mission};
    Step();

    engine::GameObject& actor = GetScene().CreateObject("Actor");
    // The actor stays inactive while its beats are filled in, so the timer does not begin on an
    // empty list.
    actor.SetActive(false);
    auto& timer = actor.AddComponent<game::ActorCinematicTimer>();
    // The third number is the beat's length in frames, and the flag picks the bubble: true shows
    // the line as the lookout's, false as the captain's. Empty text marks the lead-in and the
    // close, which have no line to show.
    timer.moviesFrames = {
        {20, 20, 10, "", true}, {6, 30, 90, "Ahoy", true}, {6, 20, 59, "Bye", false}, {20, 20, 0, "", true}};
    actor.SetActive(true);
    // The lead-in of 10 frames lasts 11; beat 1 starts on the 11th frame after the first.
    int frames = 0;
    // The cap turns a timer that never moves on into a failed count instead of an endless loop.
    for (; timer.index != 1 && frames < 60; ++frames)
        Step();
    EXPECT_EQ(frames, 11);
    engine::GameObject* canvas = timer.ActorLocalCanvas.Get();
    EXPECT_TRUE(game::SpeechBubble::IsShown(canvas, game::SpeechBubble::LOOKOUT));
    auto* group = GetScene().Find("CameraTargetGroup")->GetComponent<engine::TargetGroup>();
    EXPECT_GE(group->FindMember(actor), 0);
    Step(63);
    EXPECT_FALSE(game::SpeechBubble::IsShown(canvas, game::SpeechBubble::LOOKOUT)); // 90 frames: 1 s
    // Counting resumes at 63 because those frames of the beat have already run; the total of 91 is
    // then the whole length of the 90-frame beat.
    for (frames = 63; timer.index != 2 && frames < 200; ++frames)
        Step();
    EXPECT_EQ(frames, 91); // a beat of d frames lasts d + 1
    EXPECT_TRUE(game::SpeechBubble::IsShown(canvas, game::SpeechBubble::CAPTAIN));
    Step(2);
    EXPECT_FALSE(game::SpeechBubble::IsShown(canvas, game::SpeechBubble::CAPTAIN)); // 59 frames: hidden at once
    EXPECT_FALSE(step.isOver);
    // By the same d + 1 rule the 59-frame beat takes 60 frames and the closing one of 0 takes 1,
    // so 120 is ample. A duration of -1 means no beat is left.
    StepUntil([&] { return timer.duration == -1; }, 120);
    EXPECT_TRUE(step.isOver);
    // FindMember gives a negative index for an object not in the group, so the camera has let the
    // actor go.
    EXPECT_LT(group->FindMember(actor), 0);
}

} // namespace
} // namespace shore_testing
