#pragma once

// What the audio sources did, in order, for tests and the automation console: a record is kept
// whether or not a sound device is open, so a headless run can be checked for its sounds.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PlayedSound {
    enum class Action { Play, OneShot, Pause, Resume, Stop };
    Action action = Action::Play;
    std::string source;  // the path of the source's object ("Shell/Music")
    std::string clip;    // the clip's name
    float volume = 1;
    bool loop = false;
    uint64_t frame = 0;  // the runtime's frame count
    double time = 0;     // game time, seconds
};

const char* ActionName(PlayedSound::Action action);

void RecordSound(PlayedSound sound);
// Everything recorded since the last call, oldest first (at most the last 4096).
std::vector<PlayedSound> TakePlayedSounds();

}  // namespace platform
