/*
 * Records a share request, starts the desktop's handler on the file and leaves it to Notices to
 * tell the player if that fails.
 */
#include "platform/services/share_sheet.h"

#include "platform/core/log.h"
#include "platform/services/app_services.h"
#include "platform/services/notices.h"

namespace platform {

ShareSheet& ShareSheetOf(Runtime& runtime) {
    return runtime.Service<ShareSheet>();
}

void ShareSheet::Share(const std::filesystem::path& file, std::string subject, std::string text) {
    // Recorded before the file is checked, so requests() also holds shares that opened nothing.
    requests_.push_back({file, std::move(subject), std::move(text), runtime_.time().frameCount});
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::Error("share: there is no file " + file.string() + " to share");
        return;
    }
    log::Info("share: \"" + requests_.back().subject + "\": Saved to " + file.string());
    std::string error;
    const HandlerOutcome outcome = StartDesktopHandler(file.string(), &error);
    if (!outcome.Started()) {
        log::Warning("share: " + error);
    }
    // Called for a handler that did not start too: the notice is then posted at once instead of
    // being watched for.
    NoticesOf(runtime_).PostIfFails(outcome, {std::string(kSavedNotice), file.string()},
                                    runtime_.time().unscaledTime);
}

}  // namespace platform
