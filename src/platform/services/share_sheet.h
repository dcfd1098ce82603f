#pragma once

// Sharing a file with a subject and a text. A phone shows its share sheet; on the desktop the
// file is opened with the desktop's handler, and when nothing there opens it the player is told
// where it was saved (the notice "notice_share_saved", with the path).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"

namespace platform {

struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
    uint64_t frame = 0;
};

class ShareSheet final : public RuntimeService {
  public:
    explicit ShareSheet(Runtime& runtime) : runtime_(runtime) {}

    // The notice posted when no handler takes the file; its detail is the file's path.
    static constexpr std::string_view kSavedNotice = "notice_share_saved";

    // Returns at once. A file that does not exist is an error in the log, and nothing opens.
    void Share(const std::filesystem::path& file, std::string subject, std::string text);

    // Every request so far, oldest first; Take empties the record.
    const std::vector<ShareRequest>& requests() const { return requests_; }
    std::vector<ShareRequest> TakeRequests() { return std::exchange(requests_, {}); }

  private:
    Runtime& runtime_;
    std::vector<ShareRequest> requests_;
};

ShareSheet& ShareSheetOf(Runtime& runtime);

}  // namespace platform
