#pragma once

#include <filesystem>
#include <string>

#include "platform/core/runtime.h"

namespace platform {

class Renderer;

// Which renderer draws the runtime's screen; the driver sets it while it runs.
struct ScreenCaptureService : RuntimeService {
    explicit ScreenCaptureService(Runtime&) {}
    Renderer* renderer = nullptr;
};

// Writes the screen as the player sees it to a PNG file (24-bit colour, no alpha), so that a
// reader never finds it half-written. Call it from a sequence waiting for the end of the frame:
// the frame is then drawn whole. False with a reason when there is no screen.
bool CaptureScreenToPng(Runtime& runtime, const std::filesystem::path& file, std::string* error);

}  // namespace platform
