/*
 * Reads a JSON recipe into tracks of timed notes, renders them to 16-bit stereo samples and
 * encodes samples as WAV. ParseRecipe derives the length of a beat and ParseTrack turns beats into
 * seconds, so rendering knows nothing of tempo. One Reader passes through the parsing functions
 * and carries the first error and the place it belongs to. Render gets a mono buffer per track
 * from RenderTrack, where RenderVoice adds one pitch at a time, then pans, sums and scales the
 * whole. The noise seeds are fixed, so a recipe renders alike each time.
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
    std::string& error;
    std::string place;

    // Keeps only the first message, so a later failure cannot hide the cause. Returns false so
    // that a caller can report and leave in one statement.
    bool Fail(const std::string& message) {
        if (error.empty()) {
            error = (place.empty() ? "" : place + ": ") + message;
        }
        return false;
    }

    // A number member, reported at its own place when it is not one or lies out of range.
    bool Number(const nlohmann::json& json, const char* key, float& out, float low, float high) {
        // An absent key is no error: out keeps the value its owner gave it, which is how optional
        // properties get their defaults.
        if (!json.contains(key)) {
            return true;
        }
        const auto& v = json[key];
        // The place is extended for the message and put back on every way out, so a bad duty in
        // the first track is reported at /tracks/0/duty.
        const std::string saved = place;
        place += std::string("/") + key;
        if (!v.is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            place = saved;
            return false;
        }
        const double d = v.get<double>();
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
    // For F#3, F gives 5, the sharp makes it 6, and (3 + 1) * 12 + 6 is 54. Bb5 gives 11 - 1 + 72
    // = 82, and A4 gives 69, the note MidiToHz puts at 440 Hz.
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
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
    // Exactly one digit must be left, so C10 and C4x are refused, while C-1 is read as note 0.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    octave = (negative ? -1 : 1) * (text[i] - '0');
    return static_cast<float>((octave + 1) * 12 + semitone);
}

std::optional<double> ParseDecimal(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod needs a terminated string, which a view into a token does not promise. The end check
    // refuses trailing text as in 2x, and !(v >= 0) refuses negatives and NaN alike.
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
    // The beat is carried from one repeat to the next and not reset, so a four-beat pattern starts
    // its second pass at startBeat + 4.
    double beat = startBeat;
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
                if (!v || *v <= 0) {
                    return reader.Fail("the length of \"" + tokens[t] +
                                       "\" must be a number of beats");
                }
                beats = *v;
                token = token.substr(0, colon);
            }
            if (token != "r") {
                Note note;
                // The gate shortens what sounds but not the distance to the next note. At 120
                // beats a minute, step 1 and gate 0.5 give a note every 0.5 s that is held for
                // 0.25 s.
                note.start = beat * secondsPerBeat;
                note.length = beats * gate * secondsPerBeat;
                note.velocity = velocity;
                size_t from = 0;
                // The <= lets an empty last piece reach ParsePitch, so C4+ is reported as a bad
                // note instead of passing as C4. In C4+E4 the pieces start at 0 and 3, and from
                // ends at 6, past the size of 5.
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
            // Rests come here too, so they move the time on without adding a note.
            beat += beats;
        }
    }
    endBeat = beat;
    return true;
}

bool ParseTrack(const nlohmann::json& json, double secondsPerBeat, Track& track, double& endBeat,
                Reader& reader) {
    if (!json.is_object()) {
        return reader.Fail("a track is an object");
    }
    static const char* const kKeys[] = {"wave",   "duty",    "envelope", "volume", "pan",  "slide",
                                        "detune", "vibrato", "arpeggio", "filter", "echo", "notes",
                                        "at",     "step",    "gate",     "repeat"};
    // Unknown keys are refused, so a misspelt property is reported and not silently left at its
    // default. A new property has to be added to kKeys as well as read below.
    for (const auto& [key, value] : json.items()) {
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
    // Beats become seconds here, as with the echo delay below, whereas the envelope times are
    // taken as they stand and do not follow the tempo. At 120 beats a minute an arpeggio of 0.25
    // steps every 0.125 s.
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
        // A cutoff from the file is at least 10, so zero here can only mean the key was left out.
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
    // The place stays extended on return; ParseRecipe sets it afresh for each track and clears it
    // before its last checks.
    reader.place += "/notes";
    return ParsePattern(json["notes"].get<std::string>(), at, step, gate, secondsPerBeat,
                        static_cast<int>(repeat), track.notes, endBeat, reader);
}

// --- Rendering ----------------------------------------------------------------------------------

// Removes the step of a square or saw at a wrap of the phase, which would otherwise alias into
// a harsh buzz at high notes.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step of one sample, so only samples within one step of a
    // wrap are changed. The correction nears 1 just before the wrap, is -1 at it and returns to 0
    // a step later. A square's -1 and 1 on the two sides are thus both drawn to 0, the middle of
    // the jump.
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

struct Oscillator {
    Wave wave;
    double duty;
    double phase = 0;
    // Must not be zero: the shifts and xors below turn zero into zero, and the noise would never
    // change.
    uint32_t noise = 0x9e3779b9u;
    float held = 0;

    double Next(double frequency) {
        // With a step of at most 0.5, the single subtraction below is enough to bring the phase
        // back under 1.
        const double dt = std::min(frequency / kSampleRate, 0.5);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square: {
                v = phase < duty ? 1 : -1;
                v += PolyBlep(phase, dt);
                // The falling edge lies at duty, so the phase is shifted to make its wrap fall
                // there: with duty 0.25, phase 0.25 becomes 1 and then 0. This correction is
                // subtracted because the edge goes down.
                double shifted = phase + 1 - duty;
                shifted -= shifted >= 1 ? 1 : 0;
                v -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::Triangle:
                // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back. Having no jump, it
                // needs no correction.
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
                // Dividing by 2^31 and taking off 1 maps the 32-bit value onto -1 to 1. Until the
                // first wrap held is 0, so a noise voice is silent for its first period.
                held = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            }
        }
        return v;
    }
};

// The release starts from whatever level the note had reached: an attack of 0.1 s held for 0.05 s
// stands at 0.5 when let go, and at 0.25 half-way through the release. An attack or decay of zero
// length is passed over by the < tests and a zero release returns early, so nothing divides by
// zero.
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
    // Solves feedback^n = 0.001 for n and rounds up: 0.5 gives 9.97, so 10 repeats. The floor of
    // 0.05 keeps the logarithm finite at a feedback of 0 and gives 3 repeats. ParseRecipe measures
    // the tail with this and RenderTrack sizes its buffer with it, so a change affects both.
    return std::ceil(std::log(0.001) / std::log(std::max(feedback, 0.05f)));
}

// Twelve semitones double the frequency: 69 is 440 Hz, 81 is 880 Hz and 60 about 261.6 Hz.
// Fractions are allowed, as slides and vibrato need.
double MidiToHz(double semitones) {
    return 440.0 * std::pow(2.0, (semitones - 69) / 12.0);
}

// One pitch of a note, added into the track's buffer from its start.
void RenderVoice(const Track& track, float semitone, double start, double held, float gain,
                 std::vector<float>& out) {
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>((held + track.envelope.release) * kSampleRate) + 1;
    // The buffer grows to fit, and samples are added to what is there, so overlapping notes and
    // releases mix.
    if (first + count > out.size()) {
        out.resize(first + count, 0);
    }
    Oscillator main{track.wave, track.duty};
    Oscillator thick{track.wave, track.duty};
    // Another phase and noise seed keep the two oscillators from starting in step. The second one
    // is heard only when detune is not 0; detune is in cents, 100 to a semitone.
    thick.phase = 0.25;
    thick.noise = 0x85ebca6bu;
    const double detune = std::pow(2.0, track.detune / 1200.0);
    double low = 0, low2 = 0;  // two one-pole stages: a gentler slope than one would give
    const bool filtered = track.filter.type != Filter::Type::None;
    const double cutoffEnd =
        track.filter.cutoffEnd > 0 ? track.filter.cutoffEnd : track.filter.cutoff;
    // Pitch, filter and envelope move slowly next to the waveform: they are worked out once per
    // block of samples, which takes the costly pow and exp out of the per-sample loop.
    constexpr size_t kBlock = 32;
    double hz = 0, a = 0, level = 0, levelStep = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i % kBlock == 0) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The slide and the filter sweep run over the held part and keep their end value
            // through the release. A note held for no time counts as finished, which avoids a
            // division by zero.
            const double progress = held > 0 ? std::min(t / held, 1.0) : 1.0;
            double pitch = semitone + track.slide * progress;
            if (track.vibratoDepth > 0) {
                pitch += track.vibratoDepth * std::sin(kTwoPi * track.vibratoRate * t);
            }
            hz = MidiToHz(pitch);
            if (filtered) {
                const double cutoff =
                    track.filter.cutoff + (cutoffEnd - track.filter.cutoff) * progress;
                // The share of the gap to its input that a one-pole stage closes per sample,
                // nearer 1 for a higher cutoff. The stages' states carry over between blocks, so a
                // new value does not restart the filter.
                a = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
            }
            // The envelope is drawn as straight lines between block ends, so it never steps.
            const double tEnd = static_cast<double>(i + kBlock) / kSampleRate;
            // Taken afresh from the envelope at each block start, so rounding in the added steps
            // cannot build up over a long note.
            level = EnvelopeLevel(track.envelope, t, held);
            levelStep = (EnvelopeLevel(track.envelope, tEnd, held) - level) / kBlock;
        }
        double v = main.Next(hz);
        if (track.detune != 0) {
            v = 0.5 * (v + thick.Next(hz * detune));
        }
        if (filtered) {
            // The second stage smooths the first, and the high pass is what remains of the input
            // once that result is taken away.
            low += a * (v - low);
            low2 += a * (low - low2);
            v = track.filter.type == Filter::Type::LowPass ? low2 : v - low2;
        }
        out[first + i] += static_cast<float>(v * level * gain);
        level += levelStep;
    }
}

std::vector<float> RenderTrack(const Track& track, const std::atomic<bool>* cancel) {
    std::vector<float> out;
    double last = 0;
    for (const Note& note : track.notes) {
        last = std::max(last, note.start + note.length + track.envelope.release);
    }
    // Room for the latest note and its release, so that RenderVoice can grow the buffer without
    // moving it.
    out.reserve(static_cast<size_t>(last * kSampleRate) + 2);
    for (const Note& note : track.notes) {
        // Polled once per note. The empty result looks like that of a track without notes, so
        // Render reads the flag itself.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return {};
        }
        const size_t voices = note.semitones.size();
        if (track.arpeggio > 0 && voices > 1) {
            // Steps through the chord, one pitch at a time, for as long as the note is held.
            int k = 0;
            // A triad held for 0.5 s with steps of 0.125 s plays its pitches 0, 1, 2, 0. The 1e-9
            // keeps rounding in the summed t from adding a sliver of a fifth step, and min cuts
            // the last step at the note's end. Each step has its own envelope, so its release
            // sounds into the next one.
            for (double t = 0; t < note.length - 1e-9; t += track.arpeggio, ++k) {
                const double step = std::min<double>(track.arpeggio, note.length - t);
                RenderVoice(track, note.semitones[static_cast<size_t>(k) % voices], note.start + t,
                            step, note.velocity, out);
            }
        } else {
            // A chord's voices share the note's level, so a triad is no louder than one note.
            const float gain = note.velocity / std::sqrt(static_cast<float>(voices));
            for (float s : note.semitones) {
                RenderVoice(track, s, note.start, note.length, gain, out);
            }
        }
    }
    if (track.echo.delay > 0 && !out.empty()) {
        // At least one sample, since with d at 0 each wet sample would read itself.
        const size_t d = std::max<size_t>(1, static_cast<size_t>(track.echo.delay * kSampleRate));
        const size_t dry = out.size();
        out.resize(dry + d * static_cast<size_t>(EchoRepeats(track.echo.feedback)), 0);
        std::vector<float> wet(out.size(), 0);
        for (size_t i = d; i < out.size(); ++i) {
            // Each wet sample is the dry signal d samples back plus the wet one d samples back
            // times the feedback, so at 0.5 the repeats stand at 1, 0.5, 0.25 before the mix. The
            // mixing has to wait for its own loop, or echoes already added would be echoed again.
            wet[i] = out[i - d] * (i - d < dry ? 1.0f : 0.0f) + track.echo.feedback * wet[i - d];
        }
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += track.echo.mix * wet[i];
        }
    }
    return out;
}

// Rounds to the nearest step; the level is already within range.
int16_t ToSample(float v) {
    const float scaled = v * 32767.0f;
    // The cast cuts towards zero, so half a step is added away from zero first: 0.5 scales to
    // 16383.5 and becomes 16384, and -0.5 becomes -16384.
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

}  // namespace

std::optional<Recipe> ParseRecipe(const nlohmann::json& json, std::string& error) {
    // Fail keeps a message that is already there, so old text has to go first.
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
    // The lower limit of 10 on the tempo keeps this from dividing by zero.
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
        double echoTail = 0;
        if (track.echo.delay > 0) {
            echoTail = track.echo.delay * EchoRepeats(track.echo.feedback);
        }
        // Finds the latest moment at which something may still sound, release and echo included.
        // Rests at the end of a pattern add nothing, as they leave no note.
        for (const Note& n : track.notes) {
            end = std::max(end, n.start + n.length + track.envelope.release + echoTail);
        }
        recipe.tracks.push_back(std::move(track));
    }
    // The length is given in beats: 16 at tempo 120 make 8 s. Without one, the sound lasts until
    // its last tail has ended.
    recipe.length = length > 0 ? length * secondsPerBeat : end;
    reader.place.clear();
    // The computed end includes releases and echoes, which would hold up each repeat, so a loop
    // has to state its own period.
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

Pcm Render(const Recipe& recipe, const std::atomic<bool>* cancel) {
    // At least one frame, so a recipe of nothing but rests still yields samples and the loop over
    // from below can advance.
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(recipe.length * kSampleRate));
    std::vector<float> left(frames, 0), right(frames, 0);
    for (const Track& track : recipe.tracks) {
        const std::vector<float> mono = RenderTrack(track, cancel);
        // Stops before mixing a track that may have been cut short.
        if (cancel != nullptr && cancel->load()) {
            return {};
        }
        // Equal power: a centred track has the level of each side panned hard.
        const double angle = (track.pan + 1) * std::numbers::pi / 4;
        // At pan 0 the angle is a quarter of pi and both factors come to 1, leaving the track's
        // own volume. At pan -1 the left factor is about 1.414 and the right one 0.
        const float l = static_cast<float>(std::cos(angle) * std::numbers::sqrt2) * track.volume;
        const float r = static_cast<float>(std::sin(angle) * std::numbers::sqrt2) * track.volume;
        // A loop's tail wraps onto its start; a one-shot of fixed length cuts it.
        const size_t end = recipe.loop ? mono.size() : std::min(mono.size(), frames);
        // With 1000 frames and 2500 mono samples, a loop is added in three passes, from 0, 1000
        // and 2000, each onto the start of the buffer. A one-shot needs no more than one pass, its
        // end being at most frames.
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
    constexpr float kCeiling = 0.977f;  // -0.2 dBFS
    // One factor for the whole piece keeps the balance between tracks and sides. It only ever
    // lowers the level: a peak of 1.954 is halved, while a peak of 0.5 is left alone.
    const float scale = peak > kCeiling ? kCeiling / peak : 1.0f;
    Pcm pcm;
    pcm.samples.resize(frames * kChannels);
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = ToSample(left[i] * scale);
        pcm.samples[2 * i + 1] = ToSample(right[i] * scale);
    }
    return pcm;
}

std::string EncodeWav(const Pcm& pcm) {
    std::string out;
    // Writes the lowest byte first, as WAV requires: 436 in four bytes comes out as b4 01 00 00.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * sizeof(int16_t));
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file. WAVE takes 4, the fmt chunk 24 and
    // the data header 8, which makes 36, so 400 bytes of samples give 436 here and a file of 444
    // bytes.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // integer PCM
    put(kChannels, 2);
    put(kSampleRate, 4);
    // Bytes per second, followed by bytes per frame; the factor 2 is the size of a 16-bit sample.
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
