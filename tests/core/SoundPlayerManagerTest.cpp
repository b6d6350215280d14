/*
 * Checks how game sounds become calls on the headless audio device, with volume and pan taken from
 * where the emitter lies relative to the object tagged "Player". The fixture places that ship and
 * the sound hub in a scene; a test then asks the hub for a sound and reads the recorded calls or
 * the audio sources left in the pool. A second fixture builds on the first for sounds attached to
 * projectiles, which choose a clip from flags and are adjusted as the projectile moves. Recorded
 * calls accumulate, so tests that count them repeatedly clear the record first.
 */
#include "core/SoundPlayerManager.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace
{

using game::SoundPlayerManager;

class SoundPlayerManagerTest : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the game and the scene used below come from it.
        HeadlessFixture::SetUp();
        ExpectErrors("save"); // the hub reads a save record that a fresh game has not written
        scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
        engine::GameObject& hub = GetScene().CreateObject(SoundPlayerManager::OBJECT_NAME);
        // The hit source is a child of the hub and exists before the manager is added. PoolSize
        // later finds it by the path "SoundManager/HitSource".
        GetScene().CreateObject(SoundPlayerManager::HIT_SOURCE_NAME, &hub);
        sound_ = &hub.AddComponent<SoundPlayerManager>();
        ship_ = &GetScene().CreateObject("Ship");
        ship_->SetTag("Player");
        // The ship stands away from the origin, so a rule that used an emitter's absolute position
        // instead of its offset from the ship would give other figures.
        ship_->GetTransform().SetPosition({100.0f, -40.0f});
        Step();
        // The expected volumes count on a factor of 1.0 unless a case sets its own.
        game::GameConfigurationManager::Of(Game()).SFXVolumeSetting = 1.0f;
    }
    void TearDown() override
    {
        // The scope was built on the running game, so it is released before the base fixture takes
        // that game down.
        scope_.reset();
        HeadlessFixture::TearDown();
    }

    // Offsets are relative to the ship, so the distances in the tests can be read straight from
    // the argument.
    engine::GameObject& At(engine::Vec2 offset)
    {
        engine::GameObject& o = GetScene().CreateObject("Emitter");
        o.GetTransform().SetPosition(ship_->GetTransform().Position() + offset);
        return o;
    }
    const std::vector<engine::AudioCall>& Calls() { return Game().Service<engine::AudioDevice>().Calls(); }
    std::size_t PoolSize()
    {
        return GetScene().Find("SoundManager/HitSource")->GetComponents<engine::AudioSource>().size();
    }

    SoundPlayerManager* sound_ = nullptr;
    engine::GameObject* ship_ = nullptr;
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

// The figures fit a volume of 100 minus half the distance, in percent, and a pan of the sideways
// offset divided by 20. For {-30, 40} the distance is 50, which gives 75 percent, and -30 / 20 =
// -1.5 is clamped to -1. The vertical offset counts for the volume but not for the pan.
TEST_F(SoundPlayerManagerTest, HitSoundsFadeWithDistanceAndPanBySide)
{
    struct Case
    {
        engine::Vec2 offset;
        float sfx;
        // This percentage leaves out the volume setting. At {0, -50} it stays 75, while the source
        // plays 0.75 * 0.5 = 0.375.
        float wantPercent; // what the rule gives
        float wantVolume;  // what the source plays, after clamping
        float wantPan;
    };
    const Case cases[] = {
        {{0, 0}, 1.0f, 100.0f, 1.0f, 0.0f},    {{50, 0}, 1.0f, 75.0f, 0.75f, 1.0f},
        {{0, -50}, 0.5f, 75.0f, 0.375f, 0.0f}, {{10, 0}, 1.0f, 95.0f, 0.95f, 0.5f},
        {{-10, 0}, 1.0f, 95.0f, 0.95f, -0.5f}, {{40, 0}, 1.0f, 80.0f, 0.8f, 1.0f},
        {{250, 0}, 1.0f, -25.0f, 0.0f, 1.0f},  {{-30, 40}, 1.0f, 75.0f, 0.75f, -1.0f},
    };
    const auto clip = engine::AudioClip::Silence("boom", 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        game::GameConfigurationManager::Of(Game()).SFXVolumeSetting = c.sfx;
        engine::GameObject& emitter = At(c.offset);
        EXPECT_FLOAT_EQ(SoundPlayerManager::getVolumeForSound(emitter), c.wantPercent);
        // Clearing inside the loop lets every case find its own call at index 0.
        Game().Service<engine::AudioDevice>().ClearCalls();
        sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, clip, emitter);
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0].clip, "boom");
        EXPECT_NEAR(Calls()[0].volume, c.wantVolume, 1e-5);
        EXPECT_NEAR(Calls()[0].pan, c.wantPan, 1e-5);
    }
    EXPECT_FLOAT_EQ(SoundPlayerManager::getPanForSound(At({40, 0})), 2.0f) << "the rule itself is unbounded";
}

// The first three requests ask for full volume, so their silence comes from the type and not from
// a volume of zero.
TEST_F(SoundPlayerManagerTest, OnlyHitSoundsPlay)
{
    const auto clip = engine::AudioClip::Silence("boom", 1.0f);
    for (auto type : {SoundPlayerManager::AudioType::music, SoundPlayerManager::AudioType::voice,
                      SoundPlayerManager::AudioType::fx})
        sound_->PlayOneShot(type, clip, 100.0f, 0.0f);
    sound_->PlayHitSound(SoundPlayerManager::HitType::CannonShoot, At({}));
    sound_->PlayHitSound(SoundPlayerManager::HitType::Rock, At({})); // an empty list
    EXPECT_TRUE(Calls().empty());
}

// Three overlapping clips need three sources. A hit reuses a source that has finished, and a hit
// that finds several idle ones leaves a single source behind.
TEST_F(SoundPlayerManagerTest, PoolGrowsForOverlappingHitsAndIsTrimmed)
{
    const auto longClip = engine::AudioClip::Silence("long", 1.0f);
    const auto shortClip = engine::AudioClip::Silence("short", 0.1f);
    sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, longClip, 100.0f, 0.0f);
    sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, shortClip, 100.0f, 0.0f);
    sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, longClip, 100.0f, 0.0f);
    Step();
    EXPECT_EQ(PoolSize(), 3u);
    // At this point the two long clips still have about 0.7 s to run, so just one of the three
    // sources is free.
    StepSeconds(0.3f); // the short one is over
    sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, shortClip, 100.0f, 0.0f);
    Step();
    EXPECT_EQ(PoolSize(), 3u) << "the idle source was used again";
    // By now all the clips have ended, and the next hit needs one source out of three.
    StepSeconds(1.5f);
    sound_->PlayOneShot(SoundPlayerManager::AudioType::hit, shortClip, 100.0f, 0.0f);
    Step();
    EXPECT_EQ(PoolSize(), 1u) << "idle sources go after a hit";
}

TEST_F(SoundPlayerManagerTest, HitSoundsPickFromTheSurfaceList)
{
    sound_->hitBoatList = {engine::AudioClip::Silence("boat1", 0.2f), engine::AudioClip::Silence("boat2", 0.2f)};
    sound_->hitLandList = {engine::AudioClip::Silence("land", 0.2f)};
    std::set<std::string> boats;
    // With an even choice between two clips, the chance that 40 draws miss one of them is about 2
    // in 10^12, so the random pick does not make the test unstable.
    for (int i = 0; i < 40; ++i)
        boats.insert(sound_->GetRandomClipByType(SoundPlayerManager::HitType::Boat)->Name());
    EXPECT_EQ(boats, (std::set<std::string>{"boat1", "boat2"}));
    sound_->PlayHitSound(SoundPlayerManager::HitType::Land, At({20, 0}));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].clip, "land");
    // A distance of 20 takes off 10 percent.
    EXPECT_NEAR(Calls()[0].volume, 0.9f, 1e-5);
}

TEST_F(SoundPlayerManagerTest, PlayerLoopPlaysAndStops)
{
    auto& loopSource =
        GetScene().CreateObject(SoundPlayerManager::PLAYER_SOURCE_NAME).AddComponent<engine::AudioSource>();
    sound_->Play(engine::AudioClip::Silence("sails", 0.5f), At({-20, 0}));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(Calls()[0].loop);
    EXPECT_NEAR(Calls()[0].volume, 0.9f, 1e-5);
    EXPECT_NEAR(Calls()[0].pan, -1.0f, 1e-5);
    // Four times the clip's length, so a source that did not loop would have fallen silent long
    // before.
    StepSeconds(2.0f);
    EXPECT_TRUE(loopSource.IsPlaying());
    sound_->StopLoop();
    EXPECT_FALSE(loopSource.IsPlaying());
}

// Both clips last 5 s, so neither can end by itself during the single step, and the source that
// disappears was removed by the call.
TEST_F(SoundPlayerManagerTest, FindSourceAndStopRemovesThatClipOnly)
{
    engine::GameObject& pool = *GetScene().Find("SoundManager/HitSource");
    const auto a = engine::AudioClip::Silence("a", 5.0f);
    const auto b = engine::AudioClip::Silence("b", 5.0f);
    sound_->AddSourceAndPlay(pool, a, 1.0f, 0.0f);
    sound_->AddSourceAndPlay(pool, b, 1.0f, 0.0f);
    sound_->FindSourceAndStop(pool, a);
    Step();
    ASSERT_EQ(pool.GetComponents<engine::AudioSource>().size(), 1u);
    EXPECT_EQ(pool.GetComponent<engine::AudioSource>()->clip, b);
}

// With the tag gone there is nothing to measure from. With a listener, an offset of 500 would give
// 100 - 250 = -150 percent and a pan of 25, so the expected values can only come from the
// fallback.
TEST_F(SoundPlayerManagerTest, NoListenerMeansFullVolumeCentred)
{
    ship_->SetTag("Untagged");
    engine::GameObject& far = At({500, 0});
    EXPECT_FLOAT_EQ(SoundPlayerManager::getVolumeForSound(far), 100.0f);
    EXPECT_FLOAT_EQ(SoundPlayerManager::getPanForSound(far), 0.0f);
}

class BulletRealTimeSoundManagerTest : public SoundPlayerManagerTest
{
protected:
    // Builds an emitter with the flight sound on a child object, so the sound has to follow its
    // parent's position. The flag callback runs before the next Step, and a null callback leaves a
    // plain simple shot.
    engine::GameObject& Projectile(engine::Vec2 offset, void (*flag)(game::BulletRealTimeSoundManager&))
    {
        engine::GameObject& ball = At(offset);
        engine::GameObject& voice = GetScene().CreateObject("Voice", &ball);
        voice.AddComponent<engine::AudioSource>();
        auto& flight = voice.AddComponent<game::BulletRealTimeSoundManager>();
        flight.simpleShotCannonsClip = {engine::AudioClip::Silence("simple", 3.0f)};
        flight.longShotCannonsClip = {engine::AudioClip::Silence("long", 3.0f)};
        flight.berthaClip = engine::AudioClip::Silence("bertha", 3.0f);
        flight.minesClip = {engine::AudioClip::Silence("mines", 3.0f)};
        flight.oilClip = {engine::AudioClip::Silence("oil", 3.0f)};
        flight.firebrandClip = engine::AudioClip::Silence("firebrand", 3.0f);
        flight.dragonClip = engine::AudioClip::Silence("dragon", 3.0f);
        if (flag)
            flag(flight);
        return ball;
    }
};

// Most rows set two flags to pin down which one wins: the clip named in the row must beat the
// second flag. The row for "mines" also sets isOil, for example, so testing oil before mines would
// fail it.
TEST_F(BulletRealTimeSoundManagerTest, FlightClipByKindOfShot)
{
    using Flight = game::BulletRealTimeSoundManager;
    struct Case
    {
        const char* want;
        void (*flag)(Flight&);
    };
    const Case cases[] = {
        {"simple", nullptr},
        {"long", [](Flight& f) { f.ISLongShot = f.isDragon = true; }},
        {"bertha", [](Flight& f) { f.isGrosseBertha = f.isMines = true; }},
        {"mines", [](Flight& f) { f.isMines = f.isOil = true; }},
        {"oil", [](Flight& f) { f.isOil = f.isFirebrand = true; }},
        {"firebrand", [](Flight& f) { f.isFirebrand = f.isDragon = true; }},
        {"dragon", [](Flight& f) { f.isDragon = true; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        // Projectiles of earlier rows stay in the scene with 3 s clips. After the clearing, the
        // single call expected below also shows that they do not start again.
        Game().Service<engine::AudioDevice>().ClearCalls();
        Projectile({0, 0}, c.flag);
        Step();
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0].clip, c.want);
    }
}

TEST_F(BulletRealTimeSoundManagerTest, FlightSoundFollowsTheProjectile)
{
    engine::GameObject& ball = Projectile({10, 0}, nullptr);
    Step();
    auto* source = ball.FindChild("Voice")->GetComponent<engine::AudioSource>();
    EXPECT_NEAR(source->Volume(), 0.95f, 1e-5);
    EXPECT_NEAR(source->PanStereo(), 0.5f, 1e-5);
    ball.GetTransform().SetPosition(ship_->GetTransform().Position() + engine::Vec2{-10.0f, 100.0f});
    Step();
    // The same distance rule written around 100: the distance is sqrt(10100), about 100.5, which
    // gives about 0.4975. The pan depends on the -10 alone.
    EXPECT_NEAR(source->Volume(), 0.5f - 0.5f * (std::sqrt(10100.0f) - 100.0f) / 100.0f, 1e-4);
    EXPECT_NEAR(source->PanStereo(), -0.5f, 1e-5);
}

} // namespace
