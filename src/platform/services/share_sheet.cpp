/*
 * Records each share request, then checks the file, announces where it lies and hands it to the
 * desktop's handler.
 */
#include "platform/services/share_sheet.h"

#include "platform/core/log.h"
#include "platform/services/app_services.h"

namespace platform {

ShareSheet& ShareSheetOf(Runtime& runtime) {
    return runtime.Service<ShareSheet>();
}

void ShareSheet::Share(const std::filesystem::path& file, std::string subject, std::string text) {
    // Recorded before the check, so a request for a missing file is listed too. The subject is
    // moved from here, so the log line below reads it from requests_.back().
    requests_.push_back({file, std::move(subject), std::move(text), runtime_.time().frameCount});
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::Error("share: there is no file " + file.string() + " to share");
        return;
    }
    const std::string notice = "Saved to " + file.string();
    log::Info("share: \"" + requests_.back().subject + "\": " + notice);
    if (onNotice) {
        onNotice(notice);
    }
    std::string error;
    if (!OpenWithDesktopHandler(file.string(), &error)) {
        log::Warning("share: " + error);
    }
}

}  // namespace platform
