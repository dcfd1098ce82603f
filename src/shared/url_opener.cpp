/*
 * Sorts an address into a shipped document or an outside link, checks it by the rules for that
 * kind and hands it to the desktop or link handler. A refused address only logs a warning; the
 * player's notice depends on the outcome of an attempt to open.
 */
#include "shared/url_opener.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"
#include "platform/services/notices.h"

void UrlOpener::Describe(platform::ClassBuilder<UrlOpener>& c) {
    c.Operation("OpenLink", &UrlOpener::OpenLink);
}

bool UrlOpener::IsOpenableLink(std::string_view url) {
    const auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    const bool printable = std::all_of(url.begin(), url.end(), [](char ch) {
        // Refuses spaces, control characters and DEL. The cast keeps bytes above 0x7f from
        // counting as negative where char is signed, so UTF-8 text passes.
        return static_cast<unsigned char>(ch) > 0x20 && ch != 0x7f;
    });
    return printable && (startsWith("https://") || startsWith("http://") || startsWith("mailto:"));
}

namespace {
constexpr std::string_view kShippedPrefix = "assets/";
}  // namespace

void UrlOpener::OpenLink(std::string url) {
    // A document shipped with the game ("assets/legal/terms.html") opens from the game's own
    // folder, and from nowhere else.
    if (url.starts_with(kShippedPrefix)) {
        const std::filesystem::path relative(url.substr(kShippedPrefix.size()));
        // Joining an absolute path would discard the root: "assets//etc/x" leaves "/etc/x", which
        // is_relative refuses. "assets/../x" fails on its ".." part, and "assets/" alone is empty.
        const bool inside =
            !relative.empty() && relative.is_relative() &&
            std::none_of(relative.begin(), relative.end(),
                         [](const std::filesystem::path& part) { return part == ".."; });
        const std::filesystem::path file = runtime().assets().root() / relative;
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing.
        if (!inside || !std::filesystem::is_regular_file(file, ec)) {
            platform::log::Warning("not opening \"" + url +
                                   "\": no such document ships with the game");
            return;
        }
        std::string error;
        const platform::HandlerOutcome outcome =
            platform::StartDesktopHandler(file.string(), &error);
        if (!outcome.Started()) {
            platform::log::Warning("the document cannot be opened: " + error);
        }
        // Called after a successful start too, since PostIfFails judges the outcome itself.
        TellIfUnopened(outcome, file.string());
        return;
    }
    if (!IsOpenableLink(url)) {
        platform::log::Warning("not opening \"" + url + "\": only http, https and mailto links");
        return;
    }
    TellIfUnopened(platform::OpenLink(url), url);
}

void UrlOpener::TellIfUnopened(const platform::HandlerOutcome& outcome, std::string where) {
    platform::NoticesOf(runtime()).PostIfFails(
        outcome, {std::string(kUnopenedNotice), std::move(where)}, runtime().time().unscaledTime);
}
