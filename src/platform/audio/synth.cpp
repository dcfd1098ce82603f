/*
 * Turns a JSON recipe of note patterns into 16-bit stereo samples, either all at once or a block
 * at a time. ParseRecipe checks the JSON and puts every time into seconds; VoicesOf then spreads a
 * track's notes into single pitches with sample positions, and Voice makes the sound of one.
 * Render lays whole tracks over each other and scales the peak. Streaming needs PlanStream first:
 * it runs the piece once to find the same scale and the finished start of a loop, which
 * Stream::Read then relies on. Both paths add samples in the same order, so a change to one
 * belongs in the other too.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace platform::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// --- Reading ------------------------------------------------------------------------------------

struct Reader {
    // Refers to the caller's string, so the message outlives the reader. Empty means nothing has
    // failed yet, which is why ParseRecipe clears it before making the reader.
    std::string& error;
    // Where in the JSON the checks have got to, such as /tracks/2. It goes in front of the message
    // and is left out when empty.
    std::string place;

    bool Fail(const std::string& message) {
        // The first message wins, so a later failure cannot cover up the cause. The result is
        // false in either case, which lets a parser fail and return in one statement.
        if (error.empty()) {
            error = (place.empty() ? "" : place + ": ") + message;
        }
        return false;
    }

    // A number member, reported at its own place when it is not one or lies out of range.
    bool Number(const nlohmann::json& json, const char* key, float& out, float low, float high) {
        // A missing key is no error: out keeps the value it came with, so the caller sets the
        // default before the call.
        if (!json.contains(key)) {
            return true;
        }
        const auto& v = json[key];
        const std::string saved = place;
        // The place is longer only while this member is checked. Every way out puts the old one
        // back, or the next member would be reported beneath this one.
        place += std::string("/") + key;
        if (!v.is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            place = saved;
            return false;
        }
        const double d = v.get<double>();
        // Written as a negated "within range" so that a NaN, which fails both comparisons, is
        // refused as well.
        if (!(d >= low && d <= high)) {
            std::ostringstream range;
            range << "\"" << key << "\" must lie from " << low << " to " << high;
            Fail(range.str());
            place = saved;
            return false;
        }
        place = saved;
        out = static_cast<float>(d);
        return true;
    }
};

// "C4", "F#3", "Bb5": the MIDI number, or nothing for text that is no note.
std::optional<float> ParsePitch(std::string_view text) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (text.size() < 2) {
        return std::nullopt;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    // The first letter is already taken as the note's name, so a b here can only be a flat: "bb4"
    // is B flat 4. The size check above makes text[1] readable.
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    int octave = 0;
    bool negative = false;
    if (text[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left, so octaves run from -9 to 9 and "C10" or "C4x" is no note.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    octave = (negative ? -1 : 1) * (text[i] - '0');
    // Octave -1 starts at 0, hence the added 1. "C4" gives (4 + 1) * 12 + 0 = 60, "F#3" gives 4 *
    // 12 + 6 = 54 and "Bb5" gives 6 * 12 + 10 = 82.
    return static_cast<float>((octave + 1) * 12 + semitone);
}

// A finite number of zero or more that takes up the whole text, else nothing. "2x", "-1", "inf"
// and "nan" are all refused.
std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod reads up to a terminating zero, which a string_view into a longer token does not
    // have.
    std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !(v >= 0) || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// A pattern: tokens "NOTE[+NOTE...][:BEATS][@VELOCITY]" or "r[:BEATS]", each one after the last.
bool ParsePattern(const std::string& text, double startBeat, double step, double gate,
                  double secondsPerBeat, int repeat, std::vector<Note>& out, double& endBeat,
                  Reader& reader) {
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) {
        tokens.push_back(word);
    }
    double beat = startBeat;
    // Each pass goes on from the beat the last one reached, so a pattern of 4 beats repeated 3
    // times fills 12. A text without tokens adds no notes and leaves the beat at its start.
    for (int r = 0; r < repeat; ++r) {
        for (size_t t = 0; t < tokens.size(); ++t) {
            std::string_view token = tokens[t];
            float velocity = 1;
            double beats = step;
            if (const size_t at = token.find('@'); at != std::string_view::npos) {
                const auto v = ParseDecimal(token.substr(at + 1));
                if (!v || *v > 1) {
                    return reader.Fail("the velocity of \"" + tokens[t] +
                                       "\" must lie from 0 to 1");
                }
                velocity = static_cast<float>(*v);
                token = token.substr(0, at);
            }
            if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
                const auto v = ParseDecimal(token.substr(colon + 1));
                // A length of 0 is refused along with text that is no number, so each token moves
                // the beat forward.
                if (!v || *v <= 0) {
                    return reader.Fail("the length of \"" + tokens[t] +
                                       "\" must be a number of beats");
                }
                beats = *v;
                token = token.substr(0, colon);
            }
            if (token != "r") {
                // Worked through: at beat 3, with 0.5 s to a beat and a gate of 0.5, "C4+E4:2"
                // starts at 1.5 s and sounds for 2 * 0.5 * 0.5 = 0.5 s. The gate shortens only the
                // sound; the next token still begins at beat 5.
                Note note;
                note.start = beat * secondsPerBeat;
                note.length = beats * gate * secondsPerBeat;
                note.velocity = velocity;
                size_t from = 0;
                // The test is <= so that an empty piece is looked at too: for "C4+" the second
                // round starts at the very end, finds no pitch and fails. After the last piece,
                // from is one past the size and the loop stops.
                while (from <= token.size()) {
                    const size_t plus = std::min(token.find('+', from), token.size());
                    const auto pitch = ParsePitch(token.substr(from, plus - from));
                    if (!pitch) {
                        return reader.Fail("\"" + tokens[t] +
                                           "\" is not a note (C4, F#3, Bb5, "
                                           "C4+E4+G4 or r for a rest)");
                    }
                    note.semitones.push_back(*pitch);
                    from = plus + 1;
                }
                out.push_back(std::move(note));
            }
            beat += beats;
        }
    }
    endBeat = beat;
    return true;
}

// Fills the track property by property; absent ones keep the values it came with. The arpeggio and
// the echo's delay are given in beats and become seconds here, while envelope times are seconds
// already, so a new tempo moves the former and leaves the latter. After a false the track may be
// half filled, and ParseRecipe drops it.
bool ParseTrack(const nlohmann::json& json, double secondsPerBeat, Track& track, double& endBeat,
                Reader& reader) {
    if (!json.is_object()) {
        return reader.Fail("a track is an object");
    }
    static const char* const kKeys[] = {"wave",   "duty",    "envelope", "volume", "pan",  "slide",
                                        "detune", "vibrato", "arpeggio", "filter", "echo", "notes",
                                        "at",     "step",    "gate",     "repeat"};
    for (const auto& [key, value] : json.items()) {
        // An unknown name is an error, so a misspelt property is reported instead of being
        // silently ignored.
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            return reader.Fail("a track has no property \"" + key + "\"");
        }
    }
    if (json.contains("wave")) {
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"triangle", Wave::Triangle},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
        const auto& w = json["wave"];
        const auto* found = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& p) {
            // The type is tested before the text is taken, since get would throw on a number or
            // object. Anything but a string matches no wave and ends in the same message.
            return w.is_string() && w.get<std::string>() == p.first;
        });
        if (found == std::end(kWaves)) {
            return reader.Fail("\"wave\" is one of sine, square, triangle, saw, noise");
        }
        track.wave = found->second;
    }
    if (!reader.Number(json, "duty", track.duty, 0.01f, 0.99f) ||
        !reader.Number(json, "volume", track.volume, 0, 4) ||
        !reader.Number(json, "pan", track.pan, -1, 1) ||
        !reader.Number(json, "slide", track.slide, -96, 96) ||
        !reader.Number(json, "detune", track.detune, -100, 100)) {
        return false;
    }
    float arpeggioBeats = 0;
    if (!reader.Number(json, "arpeggio", arpeggioBeats, 0, 16)) {
        return false;
    }
    // At a tempo of 120 a beat lasts 0.5 s, so an arpeggio of 0.25 becomes 0.125 s for each pitch.
    // With 0 the chord sounds together.
    track.arpeggio = static_cast<float>(arpeggioBeats * secondsPerBeat);
    if (json.contains("envelope")) {
        const auto& e = json["envelope"];
        if (!e.is_object()) {
            return reader.Fail("\"envelope\" is an object of attack, decay, sustain, release");
        }
        Envelope& env = track.envelope;
        if (!reader.Number(e, "attack", env.attack, 0, 30) ||
            !reader.Number(e, "decay", env.decay, 0, 30) ||
            !reader.Number(e, "sustain", env.sustain, 0, 1) ||
            !reader.Number(e, "release", env.release, 0, 30)) {
            return false;
        }
    }
    if (json.contains("vibrato")) {
        const auto& v = json["vibrato"];
        if (!v.is_object()) {
            return reader.Fail("\"vibrato\" is an object of rate and depth");
        }
        if (!reader.Number(v, "rate", track.vibratoRate, 0, 40) ||
            !reader.Number(v, "depth", track.vibratoDepth, 0, 12)) {
            return false;
        }
    }
    if (json.contains("filter")) {
        const auto& f = json["filter"];
        // Each test guards the next: contains and the lookup make sense only on an object, and get
        // only on a string. Every failure gives an empty type, which the check below refuses.
        const std::string type = f.is_object() && f.contains("type") && f["type"].is_string()
                                     ? f["type"].get<std::string>()
                                     : "";
        if (type != "lowpass" && type != "highpass") {
            return reader.Fail("\"filter\" is an object with a type lowpass or highpass");
        }
        track.filter.type = type == "lowpass" ? Filter::Type::LowPass : Filter::Type::HighPass;
        if (!reader.Number(f, "cutoff", track.filter.cutoff, 10, 20000) ||
            !reader.Number(f, "cutoffEnd", track.filter.cutoffEnd, 10, 20000)) {
            return false;
        }
        // A given cutoff is at least 10, so 0 here can only mean that the key was left out.
        if (track.filter.cutoff == 0) {
            return reader.Fail("a filter needs a \"cutoff\" in Hz");
        }
    }
    if (json.contains("echo")) {
        const auto& e = json["echo"];
        if (!e.is_object()) {
            return reader.Fail("\"echo\" is an object of delay, feedback, mix");
        }
        float delayBeats = 0;
        if (!reader.Number(e, "delay", delayBeats, 0, 8) ||
            !reader.Number(e, "feedback", track.echo.feedback, 0, 0.95f) ||
            !reader.Number(e, "mix", track.echo.mix, 0, 1)) {
            return false;
        }
        track.echo.delay = static_cast<float>(delayBeats * secondsPerBeat);
    }
    // Without these keys the pattern starts at beat 0, gives each note one beat, holds it for all
    // of that and plays once.
    float at = 0, step = 1, gate = 1, repeat = 1;
    if (!reader.Number(json, "at", at, 0, 100000) ||
        !reader.Number(json, "step", step, 0.001f, 1000) ||
        !reader.Number(json, "gate", gate, 0.01f, 1) ||
        !reader.Number(json, "repeat", repeat, 1, 1000)) {
        return false;
    }
    if (!json.contains("notes") || !json["notes"].is_string()) {
        return reader.Fail("a track needs \"notes\", a text of notes such as \"C4 E4 G4:2\"");
    }
    // Not put back afterwards: notes are the last thing read, and ParseRecipe sets the place anew
    // for the next track.
    reader.place += "/notes";
    // The cast drops a fraction, so a repeat of 2.7 plays twice. The range above keeps it at 1 or
    // more.
    return ParsePattern(json["notes"].get<std::string>(), at, step, gate, secondsPerBeat,
                        static_cast<int>(repeat), track.notes, endBeat, reader);
}

// --- Rendering ----------------------------------------------------------------------------------

// Removes the step of a square or saw at a wrap of the phase, which would otherwise alias into
// a harsh buzz at high notes.
double PolyBlep(double t, double dt) {
    // t is the phase since the wrap and dt the phase step of one sample, so only the sample on
    // either side of the jump is touched. The result runs from -1 to 0 just after the wrap and
    // from 0 to 1 just before it. For a saw that turns the jump from 1 to -1 into two ends that
    // meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A waveform read at a running phase, which counts periods from 0 up to but not including 1. The
// frequency may change from sample to sample without a click, because only the step changes and
// not the phase.
struct Oscillator {
    Wave wave;
    double duty;
    double phase = 0;
    // The shifts and xors in Next turn 0 into 0 for good, so the state must never start there.
    uint32_t noise = 0x9e3779b9u;
    // The noise level in force until the phase wraps. It starts at 0, so noise is silent for its
    // first period.
    float held = 0;

    double Next(double frequency) {
        // Half a period per sample is the highest pitch the rate can carry. The limit also means
        // that one subtraction below is enough to bring the phase back under 1.
        const double dt = std::min(frequency / kSampleRate, 0.5);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square: {
                v = phase < duty ? 1 : -1;
                v += PolyBlep(phase, dt);
                // A square jumps twice in a period. This is the phase counted from the falling
                // edge at duty, so that it too can be smoothed, with the opposite sign. With a
                // duty of 0.25, a phase of 0.25 gives 0 and a phase of 0 gives 0.75.
                double shifted = phase + 1 - duty;
                shifted -= shifted >= 1 ? 1 : 0;
                v -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::Triangle:
                // Runs from -1 at phase 0 up to 1 at 0.5 and back. It has corners but no jumps, so
                // it needs no smoothing.
                v = 1 - 4 * std::abs(phase - 0.5);
                break;
            case Wave::Saw:
                v = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            case Wave::Noise:
                v = held;
                break;
        }
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            if (wave == Wave::Noise) {
                // A new random level once per period: high notes hiss, low ones rumble.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                held = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            }
        }
        return v;
    }
};

// The envelope's level t seconds into a note held for the given time: up to 1, down to sustain,
// then from wherever it was on letting go down to 0. With an attack of 1 s and a note held for
// 0.25 s, the release starts from 0.25, not from sustain. Stages of length 0 are skipped by the <
// tests, so nothing is divided by 0.
double EnvelopeLevel(const Envelope& e, double t, double held) {
    auto before = [&](double time) {
        if (time < e.attack) {
            return time / e.attack;
        }
        const double d = time - e.attack;
        if (d < e.decay) {
            return 1 - (1 - e.sustain) * (d / e.decay);
        }
        return static_cast<double>(e.sustain);
    };
    if (t < held) {
        return before(t);
    }
    if (e.release <= 0) {
        return 0;
    }
    const double r = (t - held) / e.release;
    return r >= 1 ? 0 : before(held) * (1 - r);
}

// Enough repeats for an echo to fall 60 dB.
double EchoRepeats(float feedback) {
    // The n at which feedback to the power n is 0.001 or less. A feedback of 0.5 gives 9.97, so
    // 10. The floor of 0.05 keeps the logarithm finite for a feedback of 0, which then counts 3
    // repeats.
    return std::ceil(std::log(0.001) / std::log(std::max(feedback, 0.05f)));
}

// Twelve semitones double the frequency from 440 Hz at 69: 81 gives 880 Hz and 60 about 261.6 Hz.
// Fractions are fine, which slides and vibrato need.
double MidiToHz(double semitones) {
    return 440.0 * std::pow(2.0, (semitones - 69) / 12.0);
}

// One pitch of a note: where it begins (in samples) and how long it sounds, release included.
struct VoiceSpec {
    float semitone = 0;
    double held = 0;  // seconds the key is held
    float gain = 1;
    size_t first = 0;
    size_t count = 0;
};

// Every pitch of the track's notes, in the order they are added into its sound.
std::vector<VoiceSpec> VoicesOf(const Track& track) {
    std::vector<VoiceSpec> out;
    auto add = [&](float semitone, double start, double held, float gain) {
        // Positions are cut to whole samples. The extra one keeps the count above 0, even for the
        // shortest note without a release.
        out.push_back({semitone, held, gain, static_cast<size_t>(start * kSampleRate),
                       static_cast<size_t>((held + track.envelope.release) * kSampleRate) + 1});
    };
    for (const Note& note : track.notes) {
        const size_t voices = note.semitones.size();
        if (track.arpeggio > 0 && voices > 1) {
            // Steps through the chord, one pitch at a time, for as long as the note is held.
            int k = 0;
            // The small margin stops rounding in the summed t from adding a sliver of a step at
            // the end. A note of 1 s with steps of 0.25 s over C, E and G gives C, E, G, C.
            for (double t = 0; t < note.length - 1e-9; t += track.arpeggio, ++k) {
                // The last step is cut to what is left of the note. Each step is a voice of its
                // own, with its own attack, slide and release, so a release rings on under the
                // next pitch.
                const double step = std::min<double>(track.arpeggio, note.length - t);
                add(note.semitones[static_cast<size_t>(k) % voices], note.start + t, step,
                    note.velocity);
            }
        } else {
            // A chord's voices share the note's level, so a triad is no louder than one note.
            const float gain = note.velocity / std::sqrt(static_cast<float>(voices));
            for (float s : note.semitones) {
                add(s, note.start, note.length, gain);
            }
        }
    }
    return out;
}

// One pitch as it sounds: oscillators, filter and envelope carried from one call to the next, so
// that it can be made in pieces that join without a seam.
class Voice {
  public:
    // Keeps a pointer to the track, which must outlive the voice. A pointer rather than a
    // reference also leaves voices assignable, as erasing them from a vector requires.
    Voice(const Track& track, const VoiceSpec& spec)
        : track_(&track),
          spec_(spec),
          main_{track.wave, track.duty},
          thick_{track.wave, track.duty},
          detune_(std::pow(2.0, track.detune / 1200.0)),
          cutoffEnd_(track.filter.cutoffEnd > 0 ? track.filter.cutoffEnd : track.filter.cutoff) {
        // The second oscillator starts a quarter of a period on and with another noise seed, so
        // that the pair do not begin as copies of each other. It is heard only with a detune other
        // than 0.
        thick_.phase = 0.25;
        thick_.noise = 0x85ebca6bu;
    }

    size_t first() const { return spec_.first; }
    size_t end() const { return spec_.first + spec_.count; }

    // Adds the voice's next n samples into out.
    void Add(float* out, size_t n) {
        const Track& track = *track_;
        const bool filtered = track.filter.type != Filter::Type::None;
        const double held = spec_.held;
        // Pitch, filter and envelope move slowly next to the waveform: they are worked out once
        // per block of samples, which takes the costly pow and exp out of the per-sample loop.
        constexpr size_t kBlock = 32;
        double hz = hz_, a = a_, level = level_, levelStep = levelStep_;
        double low = low_, low2 = low2_;  // two one-pole stages: a gentler slope than one
        size_t i = done_;
        for (size_t k = 0; k < n; ++k, ++i) {
            // i counts from the voice's own start, not from the start of this call. The values are
            // thus worked out at the same samples however the voice is cut into pieces, and a call
            // that begins in the middle of a block goes on with the saved ones.
            if (i % kBlock == 0) {
                const double t = static_cast<double>(i) / kSampleRate;
                // The slide and the filter's sweep take as long as the key is held and then stay
                // at their end. A slide of 12 on a note of 0.5 s is 6 semitones up after 0.25 s. A
                // held time of 0 counts as finished, which avoids dividing by it.
                const double progress = held > 0 ? std::min(t / held, 1.0) : 1.0;
                double pitch = spec_.semitone + track.slide * progress;
                if (track.vibratoDepth > 0) {
                    pitch += track.vibratoDepth * std::sin(kTwoPi * track.vibratoRate * t);
                }
                hz = MidiToHz(pitch);
                if (filtered) {
                    const double cutoff =
                        track.filter.cutoff + (cutoffEnd_ - track.filter.cutoff) * progress;
                    // The part of the distance to its input that each filter stage covers in one
                    // sample, between 0 and 1.
                    a = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
                }
                // The envelope is drawn as straight lines between block ends, so it never steps.
                const double tEnd = static_cast<double>(i + kBlock) / kSampleRate;
                level = EnvelopeLevel(track.envelope, t, held);
                levelStep = (EnvelopeLevel(track.envelope, tEnd, held) - level) / kBlock;
            }
            double v = main_.Next(hz);
            if (track.detune != 0) {
                v = 0.5 * (v + thick_.Next(hz * detune_));
            }
            if (filtered) {
                low += a * (v - low);
                low2 += a * (low - low2);
                // The high pass is what the low pass leaves over, so both kinds run the same two
                // stages.
                v = track.filter.type == Filter::Type::LowPass ? low2 : v - low2;
            }
            out[k] += static_cast<float>(v * level * spec_.gain);
            level += levelStep;
        }
        // Everything that changes in the loop has to be saved here; a value left out would jump at
        // the start of the next piece.
        hz_ = hz, a_ = a, level_ = level, levelStep_ = levelStep, low_ = low, low2_ = low2;
        done_ = i;
    }

  private:
    const Track* track_;
    VoiceSpec spec_;
    Oscillator main_, thick_;
    double detune_, cutoffEnd_;
    double hz_ = 0, a_ = 0, level_ = 0, levelStep_ = 0, low_ = 0, low2_ = 0;
    size_t done_ = 0;
};

// How long the track sounds: the end of its last release, and the echo's repeats after that.
struct TrackSpan {
    size_t dry = 0;    // samples of the notes themselves
    size_t delay = 0;  // samples between echoes; 0 without an echo
    size_t total = 0;
};

TrackSpan SpanOf(const Track& track, const std::vector<VoiceSpec>& voices) {
    TrackSpan span;
    for (const VoiceSpec& v : voices) {
        span.dry = std::max(span.dry, v.first + v.count);
    }
    span.total = span.dry;
    if (track.echo.delay > 0 && span.dry > 0) {
        // At least one sample, because a delay of 0 in the span means no echo at all, and
        // TrackCursor divides by it.
        span.delay = std::max<size_t>(1, static_cast<size_t>(track.echo.delay * kSampleRate));
        // A delay of 0.25 s with a feedback of 0.5 adds 10 repeats, so 2.5 s after the last
        // release.
        span.total += span.delay * static_cast<size_t>(EchoRepeats(track.echo.feedback));
    }
    return span;
}

// The whole track at once, in mono, before pan and volume. Stopped by cancel it gives an empty
// vector, but so does a track without notes; Render therefore asks cancel again instead of judging
// by the size.
std::vector<float> RenderTrack(const Track& track, const std::atomic<bool>* cancel) {
    std::vector<float> out;
    const std::vector<VoiceSpec> voices = VoicesOf(track);
    const TrackSpan span = SpanOf(track, voices);
    out.reserve(span.total);
    for (const VoiceSpec& spec : voices) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return {};
        }
        if (spec.first + spec.count > out.size()) {
            out.resize(spec.first + spec.count, 0);
        }
        Voice(track, spec).Add(out.data() + spec.first, spec.count);
    }
    if (span.delay > 0) {
        const size_t d = span.delay;
        const size_t dry = out.size();
        out.resize(span.total, 0);
        std::vector<float> wet(out.size(), 0);
        // The echo's input plus its own output one delay ago. A single sample of 1 with a feedback
        // of 0.5 gives 1, 0.5 and 0.25 at one, two and three delays.
        for (size_t i = d; i < out.size(); ++i) {
            wet[i] = out[i - d] * (i - d < dry ? 1.0f : 0.0f) + track.echo.feedback * wet[i - d];
        }
        // Added in a second pass because the loop above reads the dry samples from out; mixing
        // there would feed the echo its own output twice.
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += track.echo.mix * wet[i];
        }
    }
    return out;
}

// One track's sound made in order from its start, a piece at a time: voices join as their notes
// begin and leave when their release has run out, and the echo keeps the last delay of samples.
// Gives the samples RenderTrack would, byte for byte.
class TrackCursor {
  public:
    explicit TrackCursor(const Track& track)
        : track_(&track), voices_(VoicesOf(track)), span_(SpanOf(track, voices_)) {
        // Room for the most voices that ever sound at once, so that playing never allocates.
        std::vector<size_t> ends;
        size_t most = 0;
        for (const VoiceSpec& v : voices_) {
            std::erase_if(ends, [&](size_t e) { return e <= v.first; });
            ends.push_back(v.first + v.count);
            most = std::max(most, ends.size());
        }
        sounding_.reserve(most);
        dryEcho_.assign(span_.delay, 0);
        wetEcho_.assign(span_.delay, 0);
    }

    // Whether the notes come in the order they begin (a pattern's always do).
    bool inOrder() const {
        return std::is_sorted(
            voices_.begin(), voices_.end(),
            [](const VoiceSpec& a, const VoiceSpec& b) { return a.first < b.first; });
    }
    size_t length() const { return span_.total; }

    // Back to the state after construction, so that another pass gives the same samples. Voices
    // are made afresh from their specs, and the echo is emptied so that nothing rings over from
    // the last pass.
    void Restart() {
        at_ = 0;
        next_ = 0;
        sounding_.clear();
        std::fill(dryEcho_.begin(), dryEcho_.end(), 0.0f);
        std::fill(wetEcho_.begin(), wetEcho_.end(), 0.0f);
    }

    // The next n samples, silent once the track has ended.
    void Next(float* out, size_t n) {
        std::fill(out, out + n, 0.0f);
        const size_t end = at_ + n;
        // Stops at the first voice that begins after this piece. This relies on voices being in
        // order of their start, which CanStream checks: an early one behind a late one would join
        // too late.
        while (next_ < voices_.size() && voices_[next_].first < end) {
            sounding_.emplace_back(*track_, voices_[next_++]);
        }
        for (Voice& v : sounding_) {
            // The part of the voice that falls in this piece. Each voice is made without gaps from
            // its first sample, as Add always goes on from where it stopped.
            const size_t from = std::max(v.first(), at_);
            const size_t to = std::min(v.end(), end);
            if (to > from) {
                v.Add(out + (from - at_), to - from);
            }
        }
        // Keeps the order of those that stay. Voices are then summed in the same order as in
        // RenderTrack, and with floats the order can change the last bits.
        std::erase_if(sounding_, [&](const Voice& v) { return v.end() <= end; });
        const size_t d = span_.delay;
        if (d > 0) {
            const float feedback = track_->echo.feedback, mix = track_->echo.mix;
            // The slot of sample i still holds sample i - d until it is overwritten. With a delay
            // of 4, sample 6 finds sample 2 in slot 2.
            size_t slot = at_ % d;
            for (size_t k = 0; k < n && at_ + k < span_.total; ++k) {
                const size_t i = at_ + k;
                float wet = 0;
                if (i >= d) {
                    wet = dryEcho_[slot] * (i - d < span_.dry ? 1.0f : 0.0f) +
                          feedback * wetEcho_[slot];
                }
                // Stored before the echo is mixed in, as the echo must be fed the dry sound only.
                dryEcho_[slot] = out[k];
                wetEcho_[slot] = wet;
                out[k] += mix * wet;
                slot = slot + 1 == d ? 0 : slot + 1;
            }
        }
        at_ = end;
    }

  private:
    const Track* track_;
    // Declared before span_, which the constructor works out from it; members are set up in the
    // order they are declared.
    std::vector<VoiceSpec> voices_;
    TrackSpan span_;
    std::vector<Voice> sounding_;
    std::vector<float> dryEcho_, wetEcho_;  // the last delay of samples, by position % delay
    size_t next_ = 0;                       // the first voice not yet sounding
    size_t at_ = 0;                         // the position of the next sample
};

// Equal power: a centred track has the level of each side panned hard.
std::pair<float, float> PanGains(const Track& track) {
    // The angle runs from 0 at hard left to a quarter turn at hard right. The centre gives 1 and
    // 1, hard left about 1.414 and 0, so the squares add up to 2 either way.
    const double angle = (track.pan + 1) * std::numbers::pi / 4;
    return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2) * track.volume,
            static_cast<float>(std::sin(angle) * std::numbers::sqrt2) * track.volume};
}

size_t FramesOf(const Recipe& recipe) {
    // At least one frame, even for a recipe without notes. Render walks through a loop's tail in
    // steps of this size and would never finish with 0.
    return std::max<size_t>(1, static_cast<size_t>(recipe.length * kSampleRate));
}

// Rounds to the nearest step; the level is already within range.
int16_t ToSample(float v) {
    // Expects a level from -1 to 1; the callers see to that by scaling the loudest sample down to
    // kCeiling, which becomes 32013.
    const float scaled = v * 32767.0f;
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

constexpr float kCeiling = 0.977f;  // -0.2 dBFS
// The most frames TrackSet makes at once. Its buffer is sized by this, so a larger request would
// run into the next track's samples.
constexpr size_t kStreamBlock = 512;

// The samples a loop's tails wrap onto its start: how far the longest track rings past the end.
size_t HeadOf(const Recipe& recipe) {
    size_t head = 0;
    if (recipe.loop) {
        const size_t frames = FramesOf(recipe);
        for (const Track& track : recipe.tracks) {
            const size_t total = SpanOf(track, VoicesOf(track)).total;
            // A loop of 1000 frames whose longest track rings for 1300 has a head of 300. A sound
            // played once has none, since its tail is cut.
            head = std::max(head, total > frames ? total - frames : 0);
        }
    }
    return head;
}

}  // namespace

// Every track of a recipe made side by side, a block of samples at a time.
class detail::TrackSet {
  public:
    // The cursors point at the recipe's tracks, so the recipe must outlive the set; Stream holds a
    // shared pointer to it for this.
    explicit TrackSet(const Recipe& recipe) {
        for (const Track& track : recipe.tracks) {
            cursors_.emplace_back(track);
            gains_.push_back(PanGains(track));
        }
        samples_.assign(cursors_.size() * kStreamBlock, 0);
    }

    void Restart() {
        for (TrackCursor& c : cursors_) {
            c.Restart();
        }
    }
    // The next n samples (at most kStreamBlock) of every track.
    void Next(size_t n) {
        for (size_t t = 0; t < cursors_.size(); ++t) {
            cursors_[t].Next(&samples_[t * kStreamBlock], n);
        }
    }

    // One frame of the block as Render adds it up: track by track, its own sample and, for a
    // loop's first frames, its sample a pass later (the tail wrapped onto the start); then the
    // whole piece's volume.
    void MixFrame(const Recipe& recipe, const TrackSet* tail, size_t k, float& left,
                  float& right) const {
        left = 0;
        right = 0;
        for (size_t t = 0; t < cursors_.size(); ++t) {
            // Each track's own sample comes before its tail, and tracks follow the recipe's order,
            // just as Render sums them. Another order could round differently.
            const float v = samples_[t * kStreamBlock + k];
            left += v * gains_[t].first;
            right += v * gains_[t].second;
            if (tail != nullptr) {
                const float w = tail->samples_[t * kStreamBlock + k];
                left += w * gains_[t].first;
                right += w * gains_[t].second;
            }
        }
        left *= recipe.volume;
        right *= recipe.volume;
    }

  private:
    std::vector<TrackCursor> cursors_;
    std::vector<std::pair<float, float>> gains_;
    std::vector<float> samples_;  // kStreamBlock for each track
};

// Gives nothing at the first problem, with error naming the place and the cause. On success error
// is empty and all times in the recipe are seconds.
std::optional<Recipe> ParseRecipe(const nlohmann::json& json, std::string& error) {
    error.clear();
    Reader reader{error, ""};
    if (!json.is_object()) {
        reader.Fail("a sound is an object with a list of \"tracks\"");
        return std::nullopt;
    }
    static const char* const kKeys[] = {"tempo", "volume", "loop", "length", "tracks", "priority"};
    for (const auto& [key, value] : json.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            reader.Fail("a sound has no property \"" + key + "\"");
            return std::nullopt;
        }
    }
    Recipe recipe;
    float tempo = 60;  // beats are seconds unless a piece sets its tempo
    float length = 0;
    if (!reader.Number(json, "tempo", tempo, 10, 1000) ||
        !reader.Number(json, "volume", recipe.volume, 0, 4) ||
        !reader.Number(json, "length", length, 0, 100000)) {
        return std::nullopt;
    }
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            reader.place = "/loop";
            reader.Fail("\"loop\" is true or false");
            return std::nullopt;
        }
        recipe.loop = json["loop"].get<bool>();
    }
    if (json.contains("priority")) {
        const nlohmann::json& p = json["priority"];
        if (!p.is_number_integer() || p.get<int>() < 0 || p.get<int>() > 10) {
            reader.Fail("\"priority\" is a whole number from 0 to 10");
            return std::nullopt;
        }
        recipe.priority = p.get<int>();
    }
    // A tempo of 120 gives 0.5 s to a beat. The range above rules out dividing by 0.
    const double secondsPerBeat = 60.0 / tempo;
    if (!json.contains("tracks") || !json["tracks"].is_array() || json["tracks"].empty()) {
        reader.Fail("a sound needs a list of \"tracks\"");
        return std::nullopt;
    }
    double end = 0;
    for (size_t i = 0; i < json["tracks"].size(); ++i) {
        reader.place = "/tracks/" + std::to_string(i);
        Track track;
        double endBeat = 0;
        if (!ParseTrack(json["tracks"][i], secondsPerBeat, track, endBeat, reader)) {
            return std::nullopt;
        }
        // How long the echo goes on after a release, counted with the same repeats as SpanOf, so
        // that a sound without a set length does not lose its end.
        double echoTail = 0;
        if (track.echo.delay > 0) {
            echoTail = track.echo.delay * EchoRepeats(track.echo.feedback);
        }
        for (const Note& n : track.notes) {
            end = std::max(end, n.start + n.length + track.envelope.release + echoTail);
        }
        recipe.tracks.push_back(std::move(track));
    }
    // A given length is in beats: 32 beats at a tempo of 120 are 16 s. Without one, the sound
    // lasts until the last release and echo have died away.
    recipe.length = length > 0 ? length * secondsPerBeat : end;
    // The place still names the last track, while the checks below are about the whole sound.
    reader.place.clear();
    // The end of the last release is seldom where the music should come round again, so a loop has
    // to say how long a pass is.
    if (recipe.loop && length <= 0) {
        reader.Fail("a looping sound needs a \"length\" in beats");
        return std::nullopt;
    }
    if (recipe.length > kLongestSeconds) {
        std::ostringstream text;
        text << "a sound lasts at most " << kLongestSeconds << " s, this one "
             << std::lround(recipe.length) << " s";
        reader.Fail(text.str());
        return std::nullopt;
    }
    return recipe;
}

// Gives the whole piece as interleaved left and right samples, or an empty Pcm once cancel is set.
// A track is mixed only when it is complete.
Pcm Render(const Recipe& recipe, const std::atomic<bool>* cancel) {
    const size_t frames = FramesOf(recipe);
    std::vector<float> left(frames, 0), right(frames, 0);
    for (const Track& track : recipe.tracks) {
        const std::vector<float> mono = RenderTrack(track, cancel);
        if (cancel != nullptr && cancel->load()) {
            return {};
        }
        const auto [l, r] = PanGains(track);
        // A loop's tail wraps onto its start; a one-shot of fixed length cuts it.
        const size_t end = recipe.loop ? mono.size() : std::min(mono.size(), frames);
        // A tail may be longer than the loop itself: with 1000 frames, a track of 2300 is added in
        // passes of 1000, 1000 and 300, each from the start.
        for (size_t from = 0; from < end; from += frames) {
            const size_t n = std::min(frames, end - from);
            for (size_t i = 0; i < n; ++i) {
                left[i] += mono[from + i] * l;
                right[i] += mono[from + i] * r;
            }
        }
    }
    float peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        left[i] *= recipe.volume;
        right[i] *= recipe.volume;
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    // Only turns down, and by one factor for the whole piece, so the balance between tracks stays.
    // A peak of 1.954 gives 0.5, while quiet pieces and pure silence keep 1.
    const float scale = peak > kCeiling ? kCeiling / peak : 1.0f;
    Pcm pcm;
    pcm.samples.resize(frames * kChannels);
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = ToSample(left[i] * scale);
        pcm.samples[2 * i + 1] = ToSample(right[i] * scale);
    }
    return pcm;
}

bool CanStream(const Recipe& recipe) {
    const size_t frames = FramesOf(recipe);
    for (const Track& track : recipe.tracks) {
        const std::vector<VoiceSpec> voices = VoicesOf(track);
        const bool inOrder = std::is_sorted(
            voices.begin(), voices.end(),
            [](const VoiceSpec& a, const VoiceSpec& b) { return a.first < b.first; });
        // TrackCursor needs voices in order of their start. A loop's tail may reach over one
        // further pass at most, because PlanStream puts just one tail on top of the first frames;
        // Render has no such limit.
        if (!inOrder || (recipe.loop && SpanOf(track, voices).total > 2 * frames)) {
            return false;
        }
    }
    return true;
}

std::optional<StreamPlan> PlanStream(const Recipe& recipe, const std::atomic<bool>* cancel) {
    if (!CanStream(recipe)) {
        return std::nullopt;
    }
    StreamPlan plan;
    plan.frames = FramesOf(recipe);
    const size_t head = HeadOf(recipe);
    // One set of tracks runs from the start through the loop's tails; while it makes the tails,
    // a second one makes the first frames again, so that both are at hand for the head.
    detail::TrackSet ahead(recipe), again(recipe);
    // Kept as floats until the whole piece has been heard, since the scale depends on a peak that
    // may come at the very end.
    std::vector<float> mixed(head * kChannels);
    float peak = 0;
    const size_t total = plan.frames + head;
    for (size_t at = 0; at < total;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        size_t n = std::min(kStreamBlock, total - at);
        // Blocks are cut at the end of the head and at the end of the pass, so that each falls
        // wholly into one of the three cases below. With 1000 frames and a head of 300, the blocks
        // are 300, 512, 188 and then 300 of tail.
        n = at < head          ? std::min(n, head - at)
            : at < plan.frames ? std::min(n, plan.frames - at)
                               : n;
        // Made even for the first frames, whose level is not measured here: they are heard only
        // with the tail on top, and that sum is measured later. The voices still have to pass
        // through them.
        ahead.Next(n);
        float left = 0, right = 0;
        if (at >= plan.frames) {
            again.Next(n);
            for (size_t k = 0; k < n; ++k) {
                // again has started from frame 0 while ahead is a whole pass further on, so this
                // is the sum heard at the start of the loop.
                again.MixFrame(recipe, &ahead, k, left, right);
                mixed[2 * (at - plan.frames + k)] = left;
                mixed[2 * (at - plan.frames + k) + 1] = right;
                peak = std::max({peak, std::abs(left), std::abs(right)});
            }
        } else if (at >= head) {
            // The frames between the head and the end of the pass, which no tail reaches. With the
            // head they make up every frame that is played, so the peak is that of the finished
            // sound.
            for (size_t k = 0; k < n; ++k) {
                ahead.MixFrame(recipe, nullptr, k, left, right);
                peak = std::max({peak, std::abs(left), std::abs(right)});
            }
        }
        at += n;
    }
    plan.scale = peak > kCeiling ? kCeiling / peak : 1.0f;
    plan.head.resize(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        plan.head[i] = ToSample(mixed[i] * plan.scale);
    }
    return plan;
}

Stream::Stream(std::shared_ptr<const Recipe> recipe, std::shared_ptr<const StreamPlan> plan,
               bool repeat)
    : recipe_(std::move(recipe)),
      plan_(std::move(plan)),
      repeat_(repeat),
      tracks_(std::make_unique<detail::TrackSet>(*recipe_)) {}

// Defined here, where TrackSet is a complete type; the unique_ptr to it could not be destroyed
// from the header.
Stream::~Stream() = default;

// Counts in frames, so out needs room for count * kChannels samples. It returns fewer than asked
// only when a stream that does not repeat has ended, and 0 from then on.
size_t Stream::Read(int16_t* out, size_t count) {
    const size_t head = plan_->head.size() / kChannels;
    size_t written = 0;
    while (written < count) {
        // The wrap waits until more frames are wanted. A read that ends exactly on the last frame
        // leaves the restart to the next one.
        if (at_ == plan_->frames) {
            if (!repeat_) {
                break;
            }
            tracks_->Restart();
            at_ = 0;
        }
        // No block crosses the end of a pass. The sizes vary with the caller's count, which does
        // not change the sound, since cursors and voices keep their own positions.
        const size_t n = std::min({kStreamBlock, count - written, plan_->frames - at_});
        tracks_->Next(n);  // the head's frames too: the voices go on from them
        for (size_t k = 0; k < n; ++k) {
            int16_t* frame = out + kChannels * (written + k);
            const size_t at = at_ + k;
            // The head comes ready scaled with the tail mixed in, on the first pass too, as Render
            // also wraps the tail onto the only copy it makes.
            if (at < head) {
                frame[0] = plan_->head[kChannels * at];
                frame[1] = plan_->head[kChannels * at + 1];
            } else {
                float left = 0, right = 0;
                tracks_->MixFrame(*recipe_, nullptr, k, left, right);
                frame[0] = ToSample(left * plan_->scale);
                frame[1] = ToSample(right * plan_->scale);
            }
        }
        written += n;
        at_ += n;
    }
    return written;
}

std::string EncodeWav(const Pcm& pcm) {
    std::string out;
    // Writes the lowest byte first: put(0x1234, 2) adds 0x34 and then 0x12.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * sizeof(int16_t));
    out += "RIFF";
    // What follows this field apart from the samples: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // integer PCM
    put(kChannels, 2);
    put(kSampleRate, 4);
    // Bytes per second, then bytes per frame: each frame has kChannels samples of 2 bytes.
    put(kSampleRate * kChannels * 2, 4);
    put(kChannels * 2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (int16_t s : pcm.samples) {
        put(static_cast<uint16_t>(s), 2);  // little-endian whatever the machine
    }
    return out;
}

}  // namespace platform::synth
