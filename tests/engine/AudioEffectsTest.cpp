#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TargetGroup.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::AudioCall;
using engine::AudioCallKind;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using engine::GameObject;

class Audio : public testing_support::HeadlessFixture
{
protected:
    AudioDevice& Device() { return Game().Service<AudioDevice>(); }
    const std::vector<AudioCall>& Calls() { return Device().Calls(); }
};

TEST_F(Audio, HeadlessInstanceGetsTheNullDevice)
{
    EXPECT_TRUE(Device().IsNull());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Audio, OneShotIsRecordedWithClampedVolumeAndPan)
{
    struct Case
    {
        float volume, scale, pan;
        float wantVolume, wantPan;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.25f, 0.5f, 0.25f},  // in range: kept
        {-0.3f, 1.0f, -3.0f, 0.0f, -1.0f}, // negative volume -> 0, far left -> -1
        {1.7f, 1.0f, 12.0f, 1.0f, 1.0f},   // loud -> 1, far right -> 1
        {0.8f, 0.5f, 0.0f, 0.4f, 0.0f},    // one-shot scale multiplies
        {0.8f, 4.0f, 0.0f, 0.8f, 0.0f},    // scale above 1 cannot boost
        {0.8f, -1.0f, 0.0f, 0.0f, 0.0f},   // negative scale -> silent
    };
    GameObject& hub = GetScene().CreateObject("HitSource");
    auto& source = hub.AddComponent<AudioSource>();
    const auto clip = AudioClip::NoiseBurst("hit", 0.2f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale << " pan " << c.pan);
        Device().ClearCalls();
        source.SetVolume(c.volume);
        source.SetPanStereo(c.pan);
        source.PlayOneShot(clip, c.scale);
        ASSERT_EQ(Calls().size(), 1u);
        const AudioCall& call = Calls()[0];
        EXPECT_EQ(call.kind, AudioCallKind::OneShot);
        EXPECT_EQ(call.clip, "hit");
        EXPECT_EQ(call.source, "HitSource");
        EXPECT_FLOAT_EQ(call.volume, c.wantVolume);
        EXPECT_FLOAT_EQ(call.pan, c.wantPan);
        EXPECT_FALSE(call.loop);
    }
}

TEST_F(Audio, SourcesAddedAndRemovedAtRunTime)
{
    GameObject& hub = GetScene().CreateObject("SoundManager");
    const auto clip = AudioClip::Tone("loop", 220.0f, 0.5f);
    auto& first = hub.AddComponent<AudioSource>();
    auto& second = hub.AddComponent<AudioSource>();
    EXPECT_EQ(hub.GetComponents<AudioSource>().size(), 2u);
    first.clip = clip;
    first.loop = true;
    first.Play();
    second.PlayOneShot(clip);
    Step();
    EXPECT_EQ(Device().PlayingCount(), 2u);

    // Removing a source silences it at the end of the frame and leaves the other one alone.
    GetScene().Destroy(first);
    Step();
    EXPECT_EQ(hub.GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(Device().PlayingCount(), 1u);
    EXPECT_EQ(Calls().back().kind, AudioCallKind::Stop);
    EXPECT_TRUE(Calls().back().loop);
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(Audio, IsPlayingEndsAfterTheClipLength)
{
    auto& source = GetScene().CreateObject("Player_Source").AddComponent<AudioSource>();
    source.clip = AudioClip::Tone("horn", 440.0f, 0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

TEST_F(Audio, LoopPlaysUntilStoppedAndPausingDoesNotHoldRealTimeSound)
{
    auto& source = GetScene().CreateObject("Engine").AddComponent<AudioSource>();
    source.clip = AudioClip::Tone("hum", 110.0f, 0.1f);
    source.loop = true;
    source.Play();
    Step(60);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].kind, AudioCallKind::Play);
    EXPECT_TRUE(Calls()[0].loop);
    EXPECT_EQ(Calls().back().kind, AudioCallKind::Stop);

    // With the game paused, a one-shot still ends in real time; set to scaled time it waits.
    Game().GetTime().SetTimeScale(0.0f);
    source.PlayOneShot(AudioClip::Tone("blip", 880.0f, 0.1f));
    Step(10);
    EXPECT_FALSE(source.IsPlaying());
    Device().SetNullUsesScaledTime(true);
    source.PlayOneShot(AudioClip::Tone("blip", 880.0f, 0.1f));
    Step(30);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Audio, NoClipAndEmptyClipPlayNothing)
{
    auto& source = GetScene().CreateObject("Quiet").AddComponent<AudioSource>();
    source.Play(); // no clip: ignored
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(Calls().empty());
    source.clip = AudioClip::Tone("none", 440.0f, -1.0f); // negative length: empty clip
    EXPECT_FLOAT_EQ(source.clip->Length(), 0.0f);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, MuteAndGroupVolumesScaleWithoutChangingTheSourceVolume)
{
    auto& source = GetScene().CreateObject("Music").AddComponent<AudioSource>();
    source.SetVolume(0.6f);
    source.SetMute(true);
    source.clip = AudioClip::Silence("theme", 1.0f);
    source.Play();
    EXPECT_FLOAT_EQ(Calls().back().volume, 0.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);

    Device().SetGroupVolume(engine::AudioGroup::Music, 3.0f);
    EXPECT_FLOAT_EQ(Device().GroupVolume(engine::AudioGroup::Music), 1.0f);
    Device().SetMasterVolume(-2.0f);
    EXPECT_FLOAT_EQ(Device().MasterVolume(), 0.0f);
}

TEST_F(Audio, LoadingAMissingOrDamagedFileLogsAndGivesNull)
{
    ExpectErrors("audio");
    EXPECT_EQ(AudioClip::LoadFile(DataFolder() / "nope.wav"), nullptr);
    const auto junk = DataFolder() / "junk.wav";
    std::ofstream(junk) << "not a sound";
    EXPECT_EQ(AudioClip::LoadFile(junk), nullptr);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "audio"), 2u);
}

TEST_F(Audio, WavFileLoadsWithItsLength)
{
    // A 0.25 s mono 22050 Hz 16-bit file: converted to the mixer's rate, the length must hold.
    const int rate = 22050;
    const int frames = rate / 4;
    const auto path = DataFolder() / "bell.wav";
    {
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (int i = 0; i < frames; ++i)
            u16(static_cast<uint16_t>((i % 50) * 100));
    }
    const auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "bell");
    EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
}

// ---- animator ----

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorTransition;

engine::AnimatorState State(std::string name, float duration = 0.0f)
{
    engine::AnimatorState s;
    s.name = std::move(name);
    s.duration = duration;
    return s;
}

AnimatorTransition On(std::string from, std::string to, std::string trigger)
{
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    return t;
}

AnimatorTransition When(std::string from, std::string to, std::string parameter, engine::AnimatorCondition condition,
                        float threshold = 0.0f)
{
    AnimatorTransition t = On(std::move(from), std::move(to), "");
    t.parameter = std::move(parameter);
    t.condition = condition;
    t.threshold = threshold;
    return t;
}

class AnimatorFixture : public testing_support::HeadlessFixture
{
protected:
    // The HUD pop-up: hidden until "Appear", shown full size, "Disappear" shrinks it, then it hides.
    AnimatorController PopUp()
    {
        AnimatorController c;
        c.states = {State("Hidden"), State("Shown"), State("Closing", 0.5f), State("Gone")};
        c.states[0].scale = engine::Vec2{0.0f, 0.0f};
        c.states[1].scale = engine::Vec2{1.0f, 1.0f};
        c.states[1].color = engine::Color::White();
        c.states[2].scale = engine::Vec2{0.5f, 0.5f};
        c.states[2].onEnter = [this](GameObject&) { ++closings; };
        c.states[3].active = false;
        AnimatorTransition exit = On("Closing", "Gone", "");
        exit.onExitTime = true;
        c.transitions = {On("Hidden", "Shown", "Appear"), On("Shown", "Closing", "Disappear"), exit};
        c.defaultState = "Hidden";
        return c;
    }
    int closings = 0;
};

TEST_F(AnimatorFixture, TriggerChangesStateAndExitTimeMovesOn)
{
    GameObject& panel = GetScene().CreateObject("StackPanel");
    auto& animator = panel.AddComponent<Animator>();
    animator.SetController(PopUp());
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    EXPECT_EQ(panel.GetTransform().LocalScale(), (engine::Vec2{0.0f, 0.0f}));

    Step(3); // nothing happens without a trigger
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");

    animator.SetTrigger("Appear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
    EXPECT_EQ(panel.GetTransform().LocalScale(), (engine::Vec2{1.0f, 1.0f}));
    EXPECT_FALSE(animator.IsTriggerSet("Appear")); // used up by the transition

    animator.SetTrigger("Disappear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Closing");
    EXPECT_EQ(closings, 1);
    StepSeconds(0.4f);
    EXPECT_EQ(animator.CurrentStateName(), "Closing");
    StepSeconds(0.2f);
    EXPECT_EQ(animator.CurrentStateName(), "Gone");
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(AnimatorFixture, ResetTriggerAndTriggersOfOtherStatesWait)
{
    auto& animator = GetScene().CreateObject("Pop").AddComponent<Animator>();
    animator.SetController(PopUp());
    animator.SetTrigger("Appear");
    animator.ResetTrigger("Appear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");

    // "Disappear" has no way out of Hidden: it stays set and fires once the pop-up is shown.
    animator.SetTrigger("Disappear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    animator.SetTrigger("Appear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Closing");
}

TEST_F(AnimatorFixture, ParametersDriveTransitions)
{
    AnimatorController c;
    c.states = {State("Swim"), State("Walk"), State("Flight")};
    c.transitions = {When("*", "Flight", "flying", engine::AnimatorCondition::BoolTrue),
                     When("Swim", "Walk", "speed", engine::AnimatorCondition::Greater, 0.5f),
                     When("Flight", "Swim", "legs", engine::AnimatorCondition::Equals, 0.0f)};
    auto& animator = GetScene().CreateObject("Bird").AddComponent<Animator>();
    animator.SetController(c);
    animator.SetInteger("legs", 2);
    animator.SetFloat("speed", 0.4f);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Swim");
    animator.SetFloat("speed", 0.9f);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetBool("flying", true);
    Step(3); // the any-state transition does not restart Flight every frame
    EXPECT_EQ(animator.CurrentStateName(), "Flight");
    EXPECT_NEAR(animator.StateTime(), 2.0f / 60.0f, 1e-4f); // entered on the first of the three
    animator.SetBool("flying", false);
    animator.SetInteger("legs", 1);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Flight");
    animator.SetInteger("legs", 0);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Swim");
}

TEST_F(AnimatorFixture, UnknownStatesAreReportedNotFatal)
{
    ExpectErrors("animator");
    AnimatorController c = PopUp();
    c.transitions.push_back(On("Shown", "Nowhere", "Appear"));
    c.defaultState = "Missing";
    auto& animator = GetScene().CreateObject("Broken").AddComponent<Animator>();
    animator.SetController(c);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden"); // first state
    EXPECT_FALSE(animator.Play("Nowhere"));
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    EXPECT_TRUE(animator.Play("Shown"));
    animator.SetTrigger("Appear");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "animator"), 3u);

    // No controller at all: triggers are kept, nothing moves.
    auto& empty = GetScene().CreateObject("Empty").AddComponent<Animator>();
    empty.SetTrigger("Fire");
    Step();
    EXPECT_EQ(empty.CurrentStateName(), "");
}

// ---- particles ----

using engine::ParticleSystem;

class Particles : public testing_support::HeadlessFixture
{
protected:
    ParticleSystem& Smoke(GameObject& object)
    {
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.emissionRateOverTime = 30.0f;
        ps.startLifetime = {2.0f, 2.0f};
        ps.startSpeed = {1.0f, 2.0f};
        ps.duration = 1.0f;
        ps.looping = true;
        return ps;
    }
};

TEST_F(Particles, EmitsAtItsRateAndRespectsTheMaximum)
{
    auto& ps = Smoke(GetScene().CreateObject("ShipSmoke"));
    Step(); // OnStart plays on awake
    StepSeconds(1.0f);
    EXPECT_NEAR(static_cast<int>(ps.ParticleCount()), 30, 1);

    ps.maxParticles = 40;
    StepSeconds(1.0f);
    EXPECT_EQ(ps.ParticleCount(), 40u);

    // Births during a frame stay under the cap even from a burst.
    ps.bursts = {{0.5f, 100}};
    StepSeconds(1.0f);
    EXPECT_LE(ps.ParticleCount(), 40u);
}

TEST_F(Particles, BurstsFireOncePerCycleAndNonLoopingRunsEnd)
{
    GameObject& o = GetScene().CreateObject("Splash");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionRateOverTime = 0.0f;
    ps.bursts = {{0.0f, 5}, {0.25f, 3}};
    ps.duration = 0.5f;
    ps.looping = false;
    ps.startLifetime = {0.2f, 0.2f};
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    Step();
    EXPECT_EQ(ps.ParticleCount(), 5u);
    StepSeconds(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 3u); // the first burst has died, the second is alive
    StepSeconds(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Particles, StopWithAndWithoutClearing)
{
    auto& ps = Smoke(GetScene().CreateObject("Fire"));
    StepSeconds(0.5f);
    ASSERT_GT(ps.ParticleCount(), 0u);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive()); // smoke already out fades on its own
    const std::size_t left = ps.ParticleCount();
    Step();
    EXPECT_LE(ps.ParticleCount(), left);
    StepSeconds(2.1f);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    StepSeconds(0.5f);
    ps.Stop(true, engine::ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Particles, ChildrenByNameAndDetachKeepsPlayingInWorldSpace)
{
    GameObject& ship = GetScene().CreateObject("Ship");
    GameObject& smokeObject = GetScene().CreateObject("ShipSmoke", &ship);
    GameObject& sparksObject = GetScene().CreateObject("Sparks", &ship);
    auto& fx = ship.AddComponent<ParticleSystem>();
    fx.playOnAwake = false;
    Smoke(smokeObject).simulationSpace = engine::ParticleSpace::World;
    Smoke(sparksObject).playOnAwake = false;
    Step();

    auto* smoke = ship.FindChild("ShipSmoke")->GetComponent<ParticleSystem>();
    auto* sparks = ship.FindChild("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    fx.Play(); // with children
    EXPECT_TRUE(sparks->IsPlaying());
    fx.Stop(); // with children
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());

    smoke->Play();
    StepSeconds(0.5f);
    // The ship sinks: its smoke leaves it and goes on where it is.
    smokeObject.SetParent(nullptr);
    GetScene().Destroy(ship);
    const engine::Vec2 bornAt = smoke->WorldPosition(smoke->Particles().front());
    Step();
    ASSERT_FALSE(smokeObject.IsDestroyed());
    EXPECT_TRUE(smoke->IsPlaying());
    const std::size_t before = smoke->ParticleCount();
    smokeObject.GetTransform().SetPosition({50.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_GT(smoke->ParticleCount(), before);
    // World-space particles born before the move did not jump with the object.
    EXPECT_LT(engine::Vec2::Distance(smoke->WorldPosition(smoke->Particles().front()), bornAt), 5.0f);
}

TEST_F(Particles, SameSeedSameRunAndDrawsOneCommandPerParticle)
{
    auto run = [&](engine::GameInstance& game)
    {
        engine::GameInstance::Scope scope(game);
        auto& ps = Smoke(game.GetScene().CreateObject("Sparks"));
        ps.startColor = {engine::Color::Black(), engine::Color::White()};
        for (int i = 0; i < 30; ++i)
            game.Step();
        engine::DrawList list;
        ps.Draw(list);
        EXPECT_EQ(list.Size(), ps.ParticleCount());
        std::vector<float> xs;
        for (const auto& c : list.Commands())
            xs.push_back(c.center.x + c.color.r);
        return xs;
    };
    auto a = MakeInstance(7, "a");
    auto b = MakeInstance(7, "b");
    EXPECT_EQ(run(*a), run(*b));
}

TEST_F(Particles, DestroysItsObjectWhenFinishedIfAsked)
{
    GameObject& o = GetScene().CreateObject("WreckFx");
    auto& ps = Smoke(o);
    ps.looping = false;
    ps.destroyWhenFinished = true;
    engine::Handle<GameObject> handle(o);
    StepSeconds(3.5f);
    EXPECT_FALSE(handle);
}

TEST_F(Particles, TrailFollowsAndFades)
{
    GameObject& ball = GetScene().CreateObject("CannonBall");
    auto& trail = ball.AddComponent<engine::TrailRenderer>();
    trail.time = 0.5f;
    for (int i = 0; i < 40; ++i)
    {
        ball.GetTransform().SetPosition({i * 0.5f, 0.0f});
        Step();
    }
    // 0.5 s of points at one per frame, the newest at the ball.
    EXPECT_GE(trail.Points().size(), 30u);
    EXPECT_LE(trail.Points().size(), 31u);
    EXPECT_EQ(trail.Points().back().position, ball.GetTransform().Position());
    engine::DrawList list;
    trail.Draw(list);
    ASSERT_EQ(list.Size(), trail.Points().size() - 1);
    EXPECT_GT(list.Commands().back().color.a, list.Commands().front().color.a); // the head is brightest

    trail.emitting = false;
    StepSeconds(0.6f);
    EXPECT_TRUE(trail.Points().empty());
}

// ---- camera rig ----

using engine::Vec2;

class CameraRig : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        mainCamera = &GetScene().CreateObject("Main Camera").AddComponent<engine::Camera>();
        rig = &GetScene().CreateObject("CM vcam1", &mainCamera->GetObject()).AddComponent<engine::VirtualCamera>();
        group = &GetScene().CreateObject("CameraTargetGroup").AddComponent<engine::TargetGroup>();
        rig->follow = group;
        rig->minimumOrthoSize = 10.0f;
        rig->maximumOrthoSize = 60.0f;
        rig->groupFramingSize = 0.8f;
        rig->SetViewportSize({1600.0f, 900.0f});
    }
    GameObject& Ship(const char* name, Vec2 at)
    {
        GameObject& o = GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // The member's whole radius square is on screen.
    bool InView(const GameObject& o, float radius)
    {
        const Vec2 viewport = rig->ViewportSize();
        const Vec2 p = o.GetTransform().Position();
        for (Vec2 corner : {Vec2{-radius, -radius}, Vec2{radius, radius}})
        {
            const Vec2 s = mainCamera->WorldToScreen(p + corner, viewport);
            if (s.x < -0.5f || s.y < -0.5f || s.x > viewport.x + 0.5f || s.y > viewport.y + 0.5f)
                return false;
        }
        return true;
    }
    engine::Camera* mainCamera = nullptr;
    engine::VirtualCamera* rig = nullptr;
    engine::TargetGroup* group = nullptr;
};

TEST_F(CameraRig, GroupMembersAddRemoveIndexAndSkipMissing)
{
    GameObject& a = Ship("Player", {0.0f, 0.0f});
    GameObject& b = Ship("Merchant", {10.0f, 0.0f});
    GameObject& c = Ship("Fort", {0.0f, 30.0f});
    group->AddMember(a, 21.0f, 0.0f);
    group->AddMember(b, 1.5f, 20.0f);
    EXPECT_EQ(group->MemberCount(), 2);
    EXPECT_EQ(group->FindMember(a), 0);
    EXPECT_EQ(group->FindMember(b), 1);
    EXPECT_EQ(group->FindMember(c), -1);
    group->AddMember(b, 1.0f, 2.0f); // again: updated, not doubled
    EXPECT_EQ(group->MemberCount(), 2);
    EXPECT_FLOAT_EQ(group->Targets()[1].weight, 1.0f);

    // The weighted centre leans to the heavy local ship; the box covers the radii.
    const auto centre = group->Center();
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 10.0f / 22.0f, 1e-4f);
    const auto box = group->BoundingBox();
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x, 0.0f);
    EXPECT_FLOAT_EQ(box->width, 12.0f);
    EXPECT_FLOAT_EQ(box->y, -2.0f);

    EXPECT_FALSE(group->RemoveMember(c));
    EXPECT_TRUE(group->RemoveMember(a));
    EXPECT_EQ(group->FindMember(b), 0);

    // A sunk member stays listed but no longer counts for framing.
    GetScene().Destroy(b);
    Step();
    EXPECT_EQ(group->MemberCount(), 1);
    EXPECT_TRUE(group->IsEmpty());
    EXPECT_FALSE(group->Center());
    group->RemoveMissing();
    EXPECT_EQ(group->MemberCount(), 0);
}

TEST_F(CameraRig, KeepsTwoDistantTargetsInViewWithinItsLimits)
{
    GameObject& a = Ship("Player", {-30.0f, 5.0f});
    GameObject& b = Ship("Enemy", {25.0f, -8.0f});
    group->AddMember(a, 1.0f, 3.0f);
    group->AddMember(b, 1.0f, 3.0f);
    rig->damping = rig->depthDamping = 0.0f;
    Step();
    EXPECT_TRUE(InView(a, 3.0f));
    EXPECT_TRUE(InView(b, 3.0f));
    EXPECT_GE(mainCamera->orthographicSize, rig->minimumOrthoSize);
    EXPECT_LE(mainCamera->orthographicSize, rig->maximumOrthoSize);
    // Not zoomed out more than the margin asks: from the centre (-2.5) each box edge is 30.5 away,
    // which fills 80 % of the half width.
    const float halfWidth = mainCamera->orthographicSize * 1600.0f / 900.0f;
    EXPECT_NEAR(30.5f / halfWidth, 0.8f, 1e-3f);

    // Side by side: the minimum size holds.
    b.GetTransform().SetPosition({-29.0f, 5.0f});
    Step();
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 10.0f);

    // Too far apart: clamped at the maximum, centred between them, so both are now off screen.
    b.GetTransform().SetPosition({400.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 60.0f);
    EXPECT_NEAR(mainCamera->GetTransform().Position().x, 185.0f, 1e-3f);
    EXPECT_FALSE(InView(a, 3.0f));
}

TEST_F(CameraRig, DampingConvergesTheSameAtAnyFrameRate)
{
    GameObject& a = Ship("Player", {40.0f, 0.0f});
    group->AddMember(a, 1.0f, 20.0f);
    rig->damping = 0.5f;
    rig->depthDamping = 0.5f;
    Vec2 target;
    float targetSize = 0.0f;
    ASSERT_TRUE(rig->TargetFraming(target, targetSize));
    EXPECT_FLOAT_EQ(targetSize, 25.0f);

    Step();
    const float afterOne = mainCamera->GetTransform().Position().x;
    EXPECT_GT(afterOne, 0.0f);
    EXPECT_LT(afterOne, 40.0f); // eased, not snapped
    StepSeconds(0.5f - 1.0f / 60.0f);
    // One time constant: 1 - 1/e of the way, whatever the steps were.
    EXPECT_NEAR(mainCamera->GetTransform().Position().x, 40.0f * (1.0f - std::exp(-1.0f)), 0.05f);
    StepSeconds(5.0f);
    EXPECT_NEAR(mainCamera->GetTransform().Position().x, 40.0f, 1e-2f);
    EXPECT_NEAR(mainCamera->orthographicSize, 25.0f, 1e-2f);

    // The same half second in big frames ends in the same place.
    auto other = MakeInstance(seed, "coarse");
    engine::GameInstance::Scope scope(*other);
    auto& cam = other->GetScene().CreateObject("Main Camera").AddComponent<engine::Camera>();
    auto& vcam = cam.GetObject().AddComponent<engine::VirtualCamera>();
    auto& g = other->GetScene().CreateObject("CameraTargetGroup").AddComponent<engine::TargetGroup>();
    GameObject& ship = other->GetScene().CreateObject("Player");
    ship.GetTransform().SetPosition({40.0f, 0.0f});
    g.AddMember(ship, 1.0f, 20.0f);
    vcam.follow = g;
    vcam.damping = 0.5f;
    for (int i = 0; i < 5; ++i)
        other->Step(0.1f);
    EXPECT_NEAR(cam.GetTransform().Position().x, 40.0f * (1.0f - std::exp(-1.0f)), 0.05f);
}

TEST_F(CameraRig, EmptyGroupOrBadLimitsDoNotBreakTheCamera)
{
    mainCamera->GetTransform().SetPosition({3.0f, 4.0f});
    mainCamera->orthographicSize = 17.0f;
    Step();
    EXPECT_EQ(mainCamera->GetTransform().Position(), (Vec2{3.0f, 4.0f}));
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 17.0f);

    GameObject& a = Ship("Player", {0.0f, 0.0f});
    group->AddMember(a, 21.0f, 0.0f);
    rig->minimumOrthoSize = 140.0f; // a maximum below the minimum: the minimum holds
    rig->maximumOrthoSize = 100.0f;
    rig->groupFramingSize = 0.0f;
    rig->SetViewportSize({0.0f, 0.0f});
    rig->SnapToTarget();
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 140.0f);
    EXPECT_EQ(engine::VirtualCamera::Active(Game()), rig);
}

} // namespace
