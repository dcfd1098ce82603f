#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/runtime.h"

namespace platform {

class Renderer;

// Which renderer draws the runtime's screen; the driver sets it while it runs.
struct ScreenCaptureService : RuntimeService {
    explicit ScreenCaptureService(Runtime&) {}
    Renderer* renderer = nullptr;
};

// Objects with this tag are shown to the player but are no part of a picture of the screen (an
// achievement notice that happens to show when the player shares).
inline constexpr std::string_view kLeftOutOfCaptures = "Transient";

// Writes the screen as the player sees it, without what is tagged kLeftOutOfCaptures, to a PNG
// file (24-bit colour, no alpha), so that a reader never finds it half-written. Call it from a
// sequence waiting for the end of the frame: the frame is then drawn whole. False with a reason
// when there is no screen.
bool CaptureScreenToPng(Runtime& runtime, const std::filesystem::path& file, std::string* error);

}  // namespace platform
