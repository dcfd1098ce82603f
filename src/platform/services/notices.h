#pragma once

// Short messages for the player from the machine's services: a link nothing here opens, where a
// shared picture was saved. A notice is a key of the language tables and a detail (an address, a
// path) that takes the place of "{}" in its text; whichever component of the scene shows notices
// listens to `posted` and puts it on screen. Every notice is also a log line.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"

namespace platform {

struct Notice {
    std::string key;
    std::string detail;
    bool operator==(const Notice&) const = default;
};

class Notices final : public RuntimeService {
  public:
    Notices() = default;
    explicit Notices(Runtime&) {}

    // How long a handler is watched: one still running by then has taken the target (a desktop
    // handler may run as long as the program it started).
    static constexpr double kPatienceSeconds = 5;

    // Tells the player at once.
    void Post(Notice notice);
    // Tells the player if the handler fails: at once when it did not start, else when it ends with
    // a failure within kPatienceSeconds of `now` (unscaled seconds of the runtime's clock).
    void PostIfFails(const HandlerOutcome& outcome, Notice notice, double now);
    // Posts the notices of watched handlers that have failed and forgets those that are settled;
    // whether any is still watched. A listener calls it while it is, a few times a second.
    bool Check(double now);
    bool Watching() const { return !watched_.empty(); }

    Event<const Notice&>& posted() { return posted_; }
    // A handler is being watched: a listener starts calling Check.
    Event<>& watching() { return watching_; }
    // Every notice posted so far, oldest first.
    const std::vector<Notice>& record() const { return record_; }

  private:
    struct Watched {
        HandlerOutcome outcome;
        Notice notice;
        double until;
    };
    std::vector<Watched> watched_;
    std::vector<Notice> record_;
    Event<const Notice&> posted_;
    Event<> watching_;
};

Notices& NoticesOf(Runtime& runtime);

}  // namespace platform
