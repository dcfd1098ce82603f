// The synthesiser: recipes are read strictly, and what it renders has the pitch, length and
// level the recipe asks for.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/audio/synth.h"

namespace synth = platform::synth;

namespace {

// A rejected recipe fails the test but still yields a default one, so the caller can go on. Text
// that is not JSON at all throws from the parser instead.
synth::Recipe Parse(const std::string& text) {
    std::string error;
    auto recipe = synth::ParseRecipe(nlohmann::json::parse(text), error);
    EXPECT_TRUE(recipe.has_value()) << error;
    return recipe.value_or(synth::Recipe{});
}

// The range counts single samples, left and right alternating, not frames. Its end is cut to the
// size of the sound, and an empty range gives 0. Values are widened to int first, since the
// magnitude of -32768 does not fit in 16 bits.
int16_t Peak(const synth::Pcm& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, pcm.samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    }
    return static_cast<int16_t>(peak);
}

}  // namespace

TEST(Synth, AFaultyRecipeSaysWhereItIsWrong) {
    struct Case {
        const char* recipe;
        const char* error;
    };
    // Most messages include the place or the offending text. For the long sound, tempo 10 makes a
    // beat 6 s, and 4000 beats are 24000 s. The volume of 1e39 is more than a float can hold.
    const Case cases[] = {
        {R"([1, 2])", "a sound is an object"},
        {R"({ "tracks": [] })", "a list of \"tracks\""},
        {R"({ "tracks": [ { "wave": "organ", "notes": "C4" } ] })", "tracks/0: \"wave\" is one of"},
        {R"({ "tracks": [ { "notes": "C4" }, { "notes": "C4 H4" } ] })",
         "tracks/1/notes: \"H4\" is not a note"},
        {R"({ "tracks": [ { "notes": "C4:0" } ] })", "the length of \"C4:0\""},
        {R"({ "tracks": [ { "notes": "C4@2" } ] })", "the velocity of \"C4@2\""},
        {R"({ "tracks": [ { "notes": "C4", "volum": 1 } ] })", "no property \"volum\""},
        {R"({ "tracks": [ { "notes": "C4", "pan": 3 } ] })",
         "/tracks/0/pan: \"pan\" must lie from -1 to 1"},
        {R"({ "tracks": [ { "notes": "C4", "volume": 1e39 } ] })", "/tracks/0/volume: "},
        {R"({ "tempo": 10, "length": 4000, "tracks": [ { "notes": "C4" } ] })",
         "a sound lasts at most 600 s, this one 24000 s"},
        {R"({ "loop": true, "tracks": [ { "notes": "C4" } ] })",
         "a looping sound needs a \"length\""},
        {R"({ "tracks": [ { "notes": "C4", "filter": { "type": "lowpass" } } ] })",
         "needs a \"cutoff\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(synth::ParseRecipe(nlohmann::json::parse(c.recipe), error)) << c.recipe;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe << " gave: " << error;
    }
}

TEST(Synth, NotesSoundAtTheirPitchAndTimeAndFallSilentAfterTheirRelease) {
    // At 120 beats a minute: a rest of one beat (0.5 s), then A4 for one beat, released in 0.1 s.
    const synth::Pcm pcm = synth::Render(Parse(R"({ "tempo": 120, "tracks": [ { "wave": "sine",
        "envelope": { "attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1 }, "notes": "r A4" } ] })"));
    // 0.5 s of rest, 0.5 s of note and 0.1 s of release.
    EXPECT_NEAR(pcm.seconds(), 1.1, 0.001);
    // Samples in one second over all channels, so half of it covers exactly the rest.
    const size_t second = synth::kSampleRate * synth::kChannels;
    EXPECT_EQ(Peak(pcm, 0, second / 2), 0) << "the rest is silent";
    // Upward zero crossings of the left channel through the held part: 440 a second.
    int crossings = 0;
    // Starts 1000 frames into the note, to leave out its attack, and ends at 1 s, where the
    // release begins.
    for (size_t f = synth::kSampleRate / 2 + 1000; f < static_cast<size_t>(synth::kSampleRate);
         ++f) {
        // Adds 1 when the left sample goes from below zero to zero or above. Frame f has its left
        // sample at index 2 * f.
        crossings += pcm.samples[2 * (f - 1)] < 0 && pcm.samples[2 * f] >= 0;
    }
    // The length of the counted stretch, so the two must change together. The tolerance of 3 below
    // allows for the unfinished wave at either end.
    const double seconds =
        (synth::kSampleRate / 2 - 1000) / static_cast<double>(synth::kSampleRate);
    EXPECT_NEAR(crossings / seconds, 440, 3);
    EXPECT_LT(Peak(pcm, pcm.samples.size() - 20), 200) << "the release has run out at the end";
}

TEST(Synth, ALoopWrapsItsTailOntoItsStartAndNothingEverClips) {
    // One note that rings past the end of a one-beat loop: its release must sound at the start.
    const synth::Pcm loop = synth::Render(Parse(R"({ "loop": true, "length": 1, "tracks": [ {
        "envelope": { "attack": 0.001, "decay": 0, "sustain": 1, "release": 0.5 }, "at": 0.5, "notes": "A4:0.5" } ] })"));
    // The note starts at 0.5 s, is held to 1 s and rings until 1.5 s, yet the sound stays exactly
    // one beat long: the tail is laid over the first half second.
    EXPECT_EQ(loop.frames(), static_cast<size_t>(synth::kSampleRate));
    EXPECT_GT(Peak(loop, 0, 2000), 3000) << "the tail of the note is heard at the loop's start";

    // Far too loud on purpose: eight voices at four times full level.
    const synth::Pcm loud = synth::Render(Parse(R"({ "volume": 4, "tracks": [ { "wave": "square",
        "volume": 4, "notes": "C4+E4+G4+C5+E5+G5+C6+E6:0.2" } ] })"));
    // -0.2 dB is a factor of about 0.977, which puts the peak near 32020 of 32767. The lower bound
    // rules out a sound that was turned down much further than needed.
    EXPECT_LE(Peak(loud), 32020) << "scaled to -0.2 dBFS, never clipped";
    EXPECT_GE(Peak(loud), 31000);
}

TEST(Synth, AChordIsNoLouderThanItsLoudestNoteWouldBeAlone) {
    const synth::Pcm one =
        synth::Render(Parse(R"({ "tracks": [ { "wave": "sine", "notes": "C4:0.3" } ] })"));
    const synth::Pcm four =
        synth::Render(Parse(R"({ "tracks": [ { "wave": "sine", "notes": "C4+E4+G4+B4:0.3" } ] })"));
    // Four voices at full level could add up to 4 times the peak of one. At half level each, 1 /
    // sqrt(4), they reach at most 2 times, and the bound leaves a little room for rounding.
    EXPECT_LE(Peak(four), 2.05 * Peak(one)) << "voices of a chord share the note's level";
}

TEST(Synth, AWavOfTheSamplesReadsBackAsTheSameSound) {
    // Panned to one side so that left and right differ: swapped channels would not pass the
    // comparison.
    const synth::Pcm pcm = synth::Render(
        Parse(R"({ "tracks": [ { "wave": "saw", "pan": -0.5, "notes": "E4:0.1" } ] })"));
    const std::string wav = synth::EncodeWav(pcm);
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 lets SDL close the stream itself, also on failure. The stream reads straight from the
    // string, which has to stay alive until the load is done.
    ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &format, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(format.freq, synth::kSampleRate);
    EXPECT_EQ(format.channels, synth::kChannels);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // Two bytes a sample. The sizes must agree before the comparison, or it would read past the
    // shorter buffer.
    ASSERT_EQ(bytes, pcm.samples.size() * 2);
    EXPECT_EQ(std::memcmp(data, pcm.samples.data(), bytes), 0);
    SDL_FreeWAV(data);
}

// Every sound the games use: it reads, sounds, never clips, and effects stay short.
TEST(Synth, EveryShippedSoundRendersAtAGoodLevel) {
    struct Case {
        const char* name;
        double maxSeconds;
        bool loops;
    };
    // The limits are in seconds. The looping sounds may last a minute; the others have far tighter
    // limits.
    const Case cases[] = {
        {"flip", 0.5, false},         {"match", 2, false},         {"mismatch", 1, false},
        {"click", 0.2, false},        {"levelup", 4, false},       {"row", 0.5, false},
        {"count", 0.2, false},        {"move", 0.5, false},        {"merge", 1, false},
        {"remove", 1, false},         {"phaser", 2, false},        {"title", 60, true},
        {"play", 60, true},           {"victory", 12, false},      {"loss", 12, false},
        {"ambience", 60, true},       {"achievement", 1.5, false}, {"slide", 0.2, false},
        {"check", 0.3, false},        {"link", 0.5, false},        {"confirm", 1.5, false},
        {"level-clear", 2, false},    {"fanfare", 5, false},       {"game-over", 3, false},
        {"out-of-flips", 1.5, false}, {"time-up", 1.5, false},     {"phaser-on", 1, false},
        {"new-best", 2.5, false},     {"grand-tile", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(std::string(HALVORN_SOURCE_ASSETS) + "/sounds/" + c.name + ".json");
        // Ends the whole test at the first missing file, so the sounds after it are not checked in
        // that run.
        ASSERT_TRUE(in) << "missing";
        std::stringstream text;
        text << in.rdbuf();
        const synth::Recipe recipe = Parse(text.str());
        EXPECT_EQ(recipe.loop, c.loops);
        const synth::Pcm pcm = synth::Render(recipe);
        EXPECT_LE(pcm.seconds(), c.maxSeconds);
        // Summed as a double: one square can exceed a thousand million, so an int would overflow
        // after a few loud samples.
        double sum = 0;
        for (int16_t s : pcm.samples) {
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32768.0;
        // -36 dBFS is about 0.016 of full scale, an average near 520 of 32768. Total silence gives
        // a logarithm of minus infinity and fails too.
        EXPECT_GT(20 * std::log10(rms), -36) << "loud enough to be heard over music";
        // Setting this variable to anything prints the measured levels, which helps when choosing
        // the volume of a new sound; the checks are the same either way.
        if (std::getenv("HALVORN_SOUND_LEVELS") != nullptr) {
            std::printf("%-14s %5.2f s  rms %6.1f dBFS  peak %6.1f dBFS\n", c.name, pcm.seconds(),
                        20 * std::log10(rms), 20 * std::log10(Peak(pcm) / 32768.0));
        }
        EXPECT_LT(Peak(pcm), 32767) << "no clipped sample";
    }
}

// A long piece is made as it plays: whatever the pieces it is read in, the stream gives the samples
// of the rendered clip, and one that repeats goes on as the clip played in a loop.
TEST(Synth, AStreamGivesTheRenderedSamplesByteForByteAcrossBlocksAndTheLoopPoint) {
    std::ifstream in(std::string(HALVORN_SOURCE_ASSETS) + "/sounds/title.json");
    std::stringstream title;
    title << in.rdbuf();
    struct Case {
        const char* name;
        std::string recipe;
    };
    const Case cases[] = {
        // Echoes and releases that ring past the end wrap onto the start; scaled down to the
        // ceiling.
        {"title", title.str()},
        // Every part of a voice that carries from one block to the next: arpeggio, detune, vibrato,
        // a swept filter, noise, and an echo whose tail crosses the loop point.
        {"every kind of voice",
         R"({ "tempo": 150, "loop": true, "length": 6, "volume": 3, "tracks": [
            { "wave": "saw", "detune": 12, "vibrato": { "rate": 5, "depth": 0.3 },
              "filter": { "type": "lowpass", "cutoff": 3000, "cutoffEnd": 400 },
              "envelope": { "attack": 0.02, "decay": 0.1, "sustain": 0.5, "release": 0.7 },
              "notes": "C4+E4+G4:2 A3+C4+E4:2 F3+A3+C4:2" },
            { "wave": "square", "duty": 0.3, "arpeggio": 0.25, "pan": 0.6, "slide": -2,
              "echo": { "delay": 0.75, "feedback": 0.3, "mix": 0.5 },
              "notes": "C5+E5+G5:3 D5+F5+A5:3" },
            { "wave": "noise", "volume": 0.2, "step": 0.5, "gate": 0.4,
              "filter": { "type": "highpass", "cutoff": 2000 }, "notes": "C6 r C6 C6", "repeat": 3 } ] })"},
        // A piece played once whose last note rings past its fixed length: the tail is cut.
        {"cut at its length", R"({ "length": 3, "tracks": [ { "wave": "triangle",
            "envelope": { "release": 2 }, "echo": { "delay": 0.5, "feedback": 0.5, "mix": 0.4 },
            "notes": "G4 B4 D5:2" } ] })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recipe = std::make_shared<const synth::Recipe>(Parse(c.recipe));
        ASSERT_TRUE(synth::CanStream(*recipe));
        const synth::Pcm whole = synth::Render(*recipe);
        const auto plan = synth::PlanStream(*recipe);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->frames, whole.frames());
        // Two and a half passes, read in pieces of odd sizes that never line up with the
        // stream's own blocks nor with the loop's end.
        const auto shared = std::make_shared<const synth::StreamPlan>(*plan);
        synth::Stream stream(recipe, shared, true);
        const size_t pieces[] = {1, 997, 4099, 333};
        std::vector<int16_t> buffer(2 * 4099);
        size_t at = 0, mismatches = 0, firstMismatch = 0;
        for (size_t p = 0; at < whole.frames() * 5 / 2; ++p) {
            const size_t want = pieces[p % std::size(pieces)];
            ASSERT_EQ(stream.Read(buffer.data(), want), want) << "a repeating stream never ends";
            for (size_t i = 0; i < 2 * want; ++i) {
                if (buffer[i] != whole.samples[(2 * at + i) % whole.samples.size()] &&
                    mismatches++ == 0) {
                    firstMismatch = at + i / 2;
                }
            }
            at += want;
        }
        EXPECT_EQ(mismatches, 0u) << "the first differing frame: " << firstMismatch << " of "
                                  << whole.frames() << " a pass";

        synth::Stream once(recipe, shared, false);
        std::vector<int16_t> all(whole.samples.size() + 2 * 100);
        EXPECT_EQ(once.Read(all.data(), whole.frames() + 100), whole.frames())
            << "a stream that does not repeat ends with its pass";
        EXPECT_EQ(once.Read(all.data(), 10), 0u);
    }
}

TEST(Synth, APieceWhoseTailOutlastsTwoOfItsLoopsIsNotStreamed) {
    // A tenth of a beat that rings for two seconds: a stream would need many passes at once.
    const synth::Recipe recipe = Parse(R"({ "loop": true, "length": 0.1, "tracks": [ {
        "envelope": { "release": 2 }, "notes": "A4:0.05" } ] })");
    EXPECT_FALSE(synth::CanStream(recipe));
    EXPECT_FALSE(synth::PlanStream(recipe).has_value());
}
