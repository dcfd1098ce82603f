#pragma once

// The synthesiser behind every sound of the game: a recipe of notes and envelopes (a JSON file of
// assets/sounds/, docs/audio.md) rendered to 16-bit stereo PCM at 44.1 kHz. Rendering is pure
// and touches nothing shared, so the background loader runs it on its worker thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// Ten minutes: far beyond any piece of the game, and a bound on what a recipe can make us render.
inline constexpr double kLongestSeconds = 600;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Seconds for the three times, a level from 0 to 1 for sustain.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

struct Filter {
    enum class Type { None, LowPass, HighPass };
    Type type = Type::None;
    float cutoff = 0;     // Hz at the start of each note
    float cutoffEnd = 0;  // Hz at the end of each note's gate; 0 keeps cutoff
};

struct Echo {
    float delay = 0;  // seconds; 0 for none
    float feedback = 0.3f;
    float mix = 0.3f;
};

// One sounding event: a single pitch, or a chord that is struck together or arpeggiated.
struct Note {
    double start = 0;              // seconds
    double length = 0;             // seconds the key is held (the release follows)
    std::vector<float> semitones;  // MIDI numbers: 69 is A4 (440 Hz)
    float velocity = 1;
};

struct Track {
    Wave wave = Wave::Sine;
    float duty = 0.5f;  // share of a square's period spent high
    Envelope envelope;
    float volume = 0.5f;
    float pan = 0;           // -1 left to 1 right
    float slide = 0;         // semitones the pitch moves over each note's length
    float detune = 0;        // cents; a second oscillator this far above thickens the tone
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float arpeggio = 0;      // seconds per step through a chord's notes; 0 strikes them together
    Filter filter;
    Echo echo;
    std::vector<Note> notes;
};

struct Recipe {
    float volume = 1;
    bool loop = false;  // the tail past the end wraps onto the start, so repeats are seamless
    double length = 0;  // seconds; the end of the last release when the file sets none
    // 0 to 10: when every mixer channel is busy, a sound takes the channel of one no more
    // important than itself. Effects default to 5, loops (music, beds) to 8.
    int priority = -1;  // -1: the default for the kind
    std::vector<Track> tracks;
};

struct Pcm {
    std::vector<int16_t> samples;  // interleaved left, right
    size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// Reads a recipe; on a fault returns nothing and says where in error, at a JSON pointer
// ("/tracks/1/notes: ...").
std::optional<Recipe> ParseRecipe(const nlohmann::json& json, std::string& error);

// The recipe's sound. Peaks above -0.2 dBFS are scaled down, so nothing ever clips. A cancel
// flag that turns true stops the work between notes and gives no samples.
Pcm Render(const Recipe& recipe, const std::atomic<bool>* cancel = nullptr);

// What a piece played as a Stream needs before its first sample: the level Render scales the whole
// piece by, and for a loop its first frames, where the tail of the pass before is wrapped in.
struct StreamPlan {
    float scale = 1;
    size_t frames = 0;          // one pass
    std::vector<int16_t> head;  // interleaved left, right
};

// Whether a Stream can play the recipe: each track's notes come in the order they begin (a
// pattern's always do) and a loop's tail is no longer than the loop.
bool CanStream(const Recipe& recipe);

// The plan for streaming a recipe, from one pass of synthesis that keeps nothing but the peak
// and a loop's head. Nothing when the recipe cannot stream or cancel turned true.
std::optional<StreamPlan> PlanStream(const Recipe& recipe,
                                     const std::atomic<bool>* cancel = nullptr);

namespace detail {
class TrackSet;
}

// A recipe played as it is made, a block at a time, from state of a few kilobytes instead of the
// whole piece: the samples are those Render gives, byte for byte, and one that repeats goes on
// from its end to its start as the rendered clip played in a loop does. Made on one thread and
// then read on one thread at a time (the sound device's).
class Stream {
  public:
    Stream(std::shared_ptr<const Recipe> recipe, std::shared_ptr<const StreamPlan> plan,
           bool repeat);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Writes up to count frames (interleaved left, right) and gives how many: fewer only at the
    // end of a piece that does not repeat.
    size_t Read(int16_t* out, size_t count);
    size_t frames() const { return plan_->frames; }  // one pass
    bool repeats() const { return repeat_; }

  private:
    std::shared_ptr<const Recipe> recipe_;
    std::shared_ptr<const StreamPlan> plan_;
    bool repeat_;
    std::unique_ptr<detail::TrackSet> tracks_;
    size_t at_ = 0;  // the frame of the pass that comes next
};

// The samples as a WAV file (for listening to a recipe, and for tools that measure sound).
std::string EncodeWav(const Pcm& pcm);

}  // namespace platform::synth
