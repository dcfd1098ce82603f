// Audio sources, headless: what they play is read back from the play record.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_record.h"
#include "platform/audio/stage.h"
#include "platform/core/log.h"

using platform::AudioSource;
using platform::PlayedSound;
using platform::SoundClip;

namespace {

// Half a second of A4, and a two-second loop that is long enough to be synthesised apart.
constexpr const char* kTone = R"({ "tracks": [ { "wave": "sine", "notes": "A4:0.45" } ] })";
// The length counts beats, and with no tempo given a beat lasts one second, so the loop is 2 s
// long.
constexpr const char* kSong =
    R"({ "loop": true, "length": 2, "tracks": [ { "wave": "triangle", "notes": "C4 E4" } ] })";

class AudioSourceTest : public ::testing::Test {
  protected:
    // The sounds are written before the scene is loaded, because the scene names "song" and plays
    // it as it wakes. That first play is therefore already in the record when a test begins.
    void SetUp() override {
        stage.Write("sounds/tone.json", kTone);
        stage.Write("sounds/song.json", kSong);
        stage.LoadScene("audio", R"({ "objects": [
          { "name": "Shell", "children": [
            { "name": "Music", "components": [ { "type": "AudioSource", "Clip": "song", "Loop": true,
                                                 "Volume": 0.4, "PlayOnAwake": true } ] },
            { "name": "Effects", "components": [ { "type": "AudioSource", "Volume": 0.8 } ] } ] } ] })");
        music = stage.Find("Shell/Music")->GetComponent<AudioSource>();
        effects = stage.Find("Shell/Effects")->GetComponent<AudioSource>();
        tone = stage.runtime().assets().Find<SoundClip>("tone");
        // A fatal failure here keeps the test body from running, so the tests may use the clip
        // without checking it.
        ASSERT_NE(tone, nullptr);
    }

    platformtest::Stage stage;
    // These point into the stage's runtime and are valid only while the scene loaded in SetUp is.
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    const SoundClip* tone = nullptr;
};

std::string Describe(const PlayedSound& s) {
    // Gives lines such as "play Shell/Music song v40 loop @0". The cast cuts off the fraction, so
    // 0.5 is added first: a product of 39.99 still reads as v40.
    return std::string(platform::ActionName(s.action)) + " " + s.source + " " + s.clip + " v" +
           std::to_string(static_cast<int>(s.volume * 100 + 0.5f)) + (s.loop ? " loop" : "") +
           " @" + std::to_string(s.frame);
}

// Taking the record also empties it, so each call lists what was played since the one before, in
// order.
std::vector<std::string> Played() {
    std::vector<std::string> lines;
    for (const PlayedSound& s : platform::TakePlayedSounds()) {
        lines.push_back(Describe(s));
    }
    return lines;
}

}  // namespace

TEST_F(AudioSourceTest, MusicLoopsUnderOneShotsAndPausesWhereItIs) {
    EXPECT_EQ(Played(), (std::vector<std::string>{"play Shell/Music song v40 loop @0"}))
        << "plays on awake, with the scene's volume and loop";

    stage.Frames(30);  // half a second
    effects->PlayOneShot(tone);
    effects->PlayOneShot(tone);  // two at once overlap rather than restart
    // 30 + 150 frames are 3 s, and 3 s in a loop of 2 s leave the position at 1 s. The tolerance
    // of 0.02 s is a little more than one frame.
    stage.Frames(150);           // 3 s: past the end of the song, which loops
    EXPECT_TRUE(music->isPlaying()) << "a one-shot on another source leaves the music alone";
    EXPECT_NEAR(music->playbackTime(), 1.0, 0.02) << "3 s into a 2 s loop";

    music->Pause();
    // Read after the pause and compared exactly below: a held sound must not advance at all in the
    // 60 frames that follow.
    const double heldAt = music->playbackTime();
    stage.Frames(60);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_DOUBLE_EQ(music->playbackTime(), heldAt);
    music->UnPause();
    stage.Frames(6);
    EXPECT_NEAR(music->playbackTime(), heldAt + 0.1, 0.02) << "goes on from where it was held";

    music->Play();
    EXPECT_DOUBLE_EQ(music->playbackTime(), 0) << "Play starts from the beginning";
    // The frames add up from the steps above: 30, then 180 for the pause, 240 after the 60 held
    // frames, and 246 after 6 more. The first play is missing because the check at the start took
    // it.
    EXPECT_EQ(Played(),
              (std::vector<std::string>{
                  "one-shot Shell/Effects tone v80 @30", "one-shot Shell/Effects tone v80 @30",
                  "pause Shell/Music song v40 @180", "resume Shell/Music song v40 @240",
                  "play Shell/Music song v40 loop @246"}));
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAndAHiddenSourceFallsSilent) {
    // Drops the music's play on awake, so that only this test's sounds are compared.
    platform::TakePlayedSounds();
    effects->Clip = tone;
    effects->Play();
    stage.Frames(24);  // 0.4 s of a 0.45 s clip
    EXPECT_TRUE(effects->isPlaying());
    // 30 frames in all, 0.5 s, which is past the clip's 0.45 s.
    stage.Frames(6);
    EXPECT_FALSE(effects->isPlaying()) << "played to its end";
    effects->Stop();  // nothing sounds: nothing to record

    music->Volume = 0.25f;  // written straight into the field, as a scene binding does
    // The stop recorded below has to carry the new volume, v25 instead of v40. This frame also
    // brings the count to 24 + 6 + 1 = 31.
    stage.Frames(1);
    stage.Find("Shell/Music")->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"play Shell/Effects tone v80 @0",
                                                  "stop Shell/Music song v25 @31"}));
}

TEST_F(AudioSourceTest, OperationsAnswerByNameAsMessagesAndTheConsoleCallThem) {
    platform::TakePlayedSounds();
    // Handed over as the Asset base, the form in which a message carries a clip to the operation.
    const platform::Value clip = static_cast<const platform::Asset*>(tone);
    // The count of receivers: the source is the one component on the object that answers.
    EXPECT_EQ(stage.Find("Shell/Effects")->SendMessage("PlayOneShot", clip), 1);
    EXPECT_EQ(platform::CallOperation(*music, "IsPlaying", {}).result, "true");
    EXPECT_TRUE(platform::CallOperation(*music, "Stop", {}).ok());
    EXPECT_EQ(platform::CallOperation(*music, "IsPlaying", {}).result, "false");
    const auto played = platform::TakePlayedSounds();
    // Stops the test on a wrong count, before the two entries are indexed. They are the one-shot
    // from the effects and the stop of the music; asking IsPlaying leaves no entry.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "tone");
    EXPECT_EQ(played[1].action, PlayedSound::Action::Stop);
}

TEST_F(AudioSourceTest, AOneShotOfNoClipIsAWarningAndPlaysNothing) {
    platform::TakePlayedSounds();
    platform::log::TakeRecent();
    effects->PlayOneShot(nullptr);
    EXPECT_TRUE(platform::TakePlayedSounds().empty());
    // Only the warnings: the song may finish synthesising on its worker meanwhile and say so.
    std::vector<std::string> warnings;
    for (const std::string& line : platform::log::TakeRecent()) {
        if (line.starts_with("warning: ")) {
            warnings.push_back(line);
        }
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Shell/Effects"), std::string::npos) << warnings[0];
}

// Fast play starts more sounds than the mixer has channels: the most important keep theirs.
TEST(AudioDeviceTest, WhenEveryChannelIsBusyTheLeastImportantOldestSoundGivesWay) {
    using platform::AudioDevice;
    // One device is shared by the whole process, so voices left by another test would take
    // channels that this one counts on.
    AudioDevice& device = AudioDevice::Get();
    device.Close();  // no sound of an earlier test
    ASSERT_TRUE(device.Open());
    auto pcm = std::make_shared<platform::synth::Pcm>();
    // Frames times two channels times 20 s, all silent. The length matters: no voice may end by
    // itself during the test, or a channel would become free without anything giving way.
    pcm->samples.assign(static_cast<size_t>(platform::synth::kSampleRate) * 2 * 20, 0);  // 20 s
    std::vector<AudioDevice::Voice> ticks;
    // Fills every channel with sounds of importance 2, the last argument. They are kept in the
    // order they started, so ticks[0] is the oldest.
    for (int i = 0; i < AudioDevice::kChannelCount; ++i) {
        ticks.push_back(device.Play(pcm, false, 1, 2));
        ASSERT_TRUE(ticks.back()) << "channel " << i;
    }
    const AudioDevice::Voice fanfare = device.Play(pcm, false, 1, 9);
    ASSERT_TRUE(fanfare);
    EXPECT_FALSE(device.Sounding(ticks[0])) << "the oldest tick gave way";
    EXPECT_TRUE(device.Sounding(ticks[1]));
    // All channels are still taken. The lowest importance is again 2, and with ticks[0] gone its
    // oldest sound is ticks[1].
    const AudioDevice::Voice tick = device.Play(pcm, false, 1, 2);
    ASSERT_TRUE(tick) << "an equal sound takes the oldest of its kind";
    EXPECT_FALSE(device.Sounding(ticks[1]));
    // Once only more important sounds play, a lesser one is dropped and nothing is cut.
    for (int i = 0; i < AudioDevice::kChannelCount; ++i) {
        // One of these sounds fewer than there are channels removes every remaining tick; the last
        // one then replaces the oldest fanfare, so that all channels play importance 9.
        ASSERT_TRUE(device.Play(pcm, false, 1, 9));
    }
    EXPECT_FALSE(device.Sounding(tick)) << "the ticks went before the fanfares";
    // 5 is below every sound now playing, so Play returns a voice that tests as false.
    EXPECT_FALSE(device.Play(pcm, false, 1, 5));
    device.Close();
}

// A streamed piece plays on a channel of its own: one that repeats goes on, one that does not
// ends by itself soon after its length, as the mixer runs in real time on the null device.
TEST(AudioDeviceTest, AStreamSoundsForItsLengthOrForEverWhenItRepeats) {
    using platform::AudioDevice;
    namespace synth = platform::synth;
    AudioDevice& device = AudioDevice::Get();
    device.Close();
    ASSERT_TRUE(device.Open());
    std::string error;
    const auto recipe = std::make_shared<const synth::Recipe>(*synth::ParseRecipe(
        nlohmann::json::parse(
            R"({ "loop": true, "length": 0.1, "tracks": [ { "notes": "A4:0.1" } ] })"),
        error));
    const auto plan = std::make_shared<const synth::StreamPlan>(*synth::PlanStream(*recipe));
    const AudioDevice::Voice once =
        device.PlayStream(std::make_unique<synth::Stream>(recipe, plan, false), 1, 5);
    const AudioDevice::Voice loop =
        device.PlayStream(std::make_unique<synth::Stream>(recipe, plan, true), 1, 5);
    ASSERT_TRUE(once);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(device.Sounding(once));
    for (int waited = 0; waited < 100 && device.Sounding(once); ++waited) {
        SDL_Delay(20);
    }
    EXPECT_FALSE(device.Sounding(once)) << "a tenth of a second is over within two";
    EXPECT_TRUE(device.Sounding(loop));
    device.Stop(loop);
    EXPECT_FALSE(device.Sounding(loop));
    device.Close();
}
