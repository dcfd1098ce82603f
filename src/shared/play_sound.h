#pragma once

#include "platform/audio/sound_clip.h"
#include "platform/core/object.h"

// Sends "PlaySFX" with the clip up the hierarchy to the shell, which plays it once.
inline void PlaySoundUpwards(platform::Object& from, const platform::SoundClip* clip) {
    from.SendMessageUpwards("PlaySFX", static_cast<const platform::Asset*>(clip));
}
