/*
 * Logs, records and broadcasts notices, holding back those tied to a running handler until Check
 * learns how it ended.
 */
#include "platform/services/notices.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

Notices& NoticesOf(Runtime& runtime) {
    return runtime.Service<Notices>();
}

void Notices::Post(Notice notice) {
    log::Info("notice: " + notice.key + (notice.detail.empty() ? "" : ": " + notice.detail));
    record_.push_back(notice);
    posted_.Broadcast(record_.back());
}

void Notices::PostIfFails(const HandlerOutcome& outcome, Notice notice, double now) {
    if (!outcome.Started()) {
        Post(std::move(notice));
        return;
    }
    // With now at 12 the watch ends at 17. The entry goes in before the broadcast, so listeners
    // already find Watching() true.
    watched_.push_back({outcome, std::move(notice), now + kPatienceSeconds});
    watching_.Broadcast();
}

bool Notices::Check(double now) {
    // Taken out first: a listener that posts or watches again from its handler sees a whole list.
    std::vector<Notice> failed;
    std::erase_if(watched_, [&](const Watched& w) {
        // Tested before the deadline, so a failure first seen after it is still posted; exit
        // status 0 or a passed deadline drops the entry silently.
        if (w.outcome.Failed()) {
            failed.push_back(w.notice);
            return true;
        }
        return w.outcome.Over() || now >= w.until;
    });
    for (Notice& notice : failed) {
        Post(std::move(notice));
    }
    return Watching();
}

}  // namespace platform
