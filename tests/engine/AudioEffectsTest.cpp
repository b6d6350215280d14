#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/support/HeadlessFixture.h"

#include <fstream>
#include <gtest/gtest.h>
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

} // namespace
