/*
 * Captures the screen as a PNG in the cache directory and passes it to the share sheet with a
 * subject and a text.
 */
#include "shared/screenshot_share.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/screen_capture.h"
#include "shared/language_broker.h"

void ShareScreenshot(platform::Runtime& runtime, LanguageBroker* language,
                     const std::string& subject, const std::string& text) {
    const std::filesystem::path file = platform::CacheDirectory() / "shared img.png";
    std::string error;
    if (!platform::CaptureScreenToPng(runtime, file, &error)) {
        platform::log::Error("share: " + error);
        // Returning here keeps a failed capture from opening the share sheet.
        return;
    }
    // Without a broker, subject and text go out exactly as passed in, untranslated.
    if (language != nullptr) {
        platform::ShareSheetOf(runtime).Share(file, language->GetWords(subject),
                                              language->GetWords(text));
    } else {
        platform::ShareSheetOf(runtime).Share(file, subject, text);
    }
}
