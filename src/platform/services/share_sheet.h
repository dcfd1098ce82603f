#pragma once

// Sharing a file with a subject and a text. A phone shows its share sheet; on the desktop the
// file is opened with the desktop's handler and the player is told where it lies (a log line,
// and a hook the toolkit shows as a notice).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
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

    // Returns at once. A file that does not exist is an error in the log, and nothing opens.
    void Share(const std::filesystem::path& file, std::string subject, std::string text);

    // Every request so far, oldest first; Take empties the record.
    const std::vector<ShareRequest>& requests() const { return requests_; }
    std::vector<ShareRequest> TakeRequests() { return std::exchange(requests_, {}); }

    // Shown to the player by the toolkit once it has a place for notices.
    std::function<void(const std::string& notice)> onNotice;

  private:
    Runtime& runtime_;
    std::vector<ShareRequest> requests_;
};

ShareSheet& ShareSheetOf(Runtime& runtime);

}  // namespace platform
