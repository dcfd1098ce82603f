/*
 * Draws the scene again without the tagged objects, saves it under a temporary name and renames
 * that to the requested file. Each failure returns false with a reason in error, and a failed save
 * or rename also removes the temporary file.
 */
#include "platform/ui/screen_capture.h"

#include <system_error>

#include "platform/render/picture.h"
#include "platform/ui/renderer.h"
#include "platform/ui/ui_system.h"

namespace platform {

bool CaptureScreenToPng(Runtime& runtime, const std::filesystem::path& file, std::string* error) {
    Renderer* renderer = runtime.Service<ScreenCaptureService>().renderer;
    if (renderer == nullptr) {
        *error = "this run has no screen to capture";
        return false;
    }
    // Drawn again for the picture alone, without the transient notices of the frame.
    UiSystem* ui = UiSystem::Of(runtime);
    if (ui != nullptr) {
        ui->SetLeftOutTag(std::string(kLeftOutOfCaptures));
    }
    const SDL_Surface* shot = renderer->DrawAndCaptureKept();
    // Set back straight after the drawing, so the tag covers this picture alone.
    if (ui != nullptr) {
        ui->SetLeftOutTag({});
    }
    std::error_code ec;
    // The result is not checked here: without the folder, the save below fails.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Kept in the target's folder, so the rename need not cross file systems.
    const std::filesystem::path partial = file.string() + ".partial";
    if (!SavePng(const_cast<SDL_Surface*>(shot), partial.string(), error)) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        *error = "cannot put the screenshot in place: " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace platform
