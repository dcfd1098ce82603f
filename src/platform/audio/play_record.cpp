/*
 * Collects played sounds in one buffer shared by the whole process, behind a mutex. RecordSound
 * appends, and TakePlayedSounds moves everything out and leaves the buffer empty, so a sound is
 * handed out at most once.
 */
#include "platform/audio/play_record.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

constexpr size_t kMaxKept = 4096;

struct Record {
    std::mutex mutex;
    std::vector<PlayedSound> sounds;
};

Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

const char* ActionName(PlayedSound::Action action) {
    switch (action) {
        case PlayedSound::Action::Play:
            return "play";
        case PlayedSound::Action::OneShot:
            return "one-shot";
        case PlayedSound::Action::Pause:
            return "pause";
        case PlayedSound::Action::Resume:
            return "resume";
        case PlayedSound::Action::Stop:
            return "stop";
    }
    return "?";
}

void RecordSound(PlayedSound sound) {
    Record& r = TheRecord();
    std::lock_guard lock(r.mutex);
    // Nobody drains it in a long game without a console: keep the newest half.
    if (r.sounds.size() >= kMaxKept) {
        // At 4096 entries the oldest 2048 go together, so the rest are shifted once per 2048
        // sounds rather than on each call.
        r.sounds.erase(r.sounds.begin(), r.sounds.begin() + kMaxKept / 2);
    }
    r.sounds.push_back(std::move(sound));
}

std::vector<PlayedSound> TakePlayedSounds() {
    Record& r = TheRecord();
    std::lock_guard lock(r.mutex);
    return std::exchange(r.sounds, {});
}

}  // namespace platform
