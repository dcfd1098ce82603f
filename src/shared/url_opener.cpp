/*
 * Decides what a link string may open. One with the shipped-assets prefix becomes a file path
 * below the asset root for the desktop handler; any other must pass IsOpenableLink before it goes
 * to the device's link handler. Refusals are logged as warnings and not reported to the caller.
 */
#include "shared/url_opener.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"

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
        // An absolute path would replace the root in the join below: "assets//etc/x" leaves
        // "/etc/x", which is_relative turns down. "assets/a/../b" is refused as well, for its ".."
        // part.
        const bool inside =
            !relative.empty() && relative.is_relative() &&
            std::none_of(relative.begin(), relative.end(),
                         [](const std::filesystem::path& part) { return part == ".."; });
        const std::filesystem::path file = runtime().assets().root() / relative;
        std::error_code ec;
        // With inside tested first, a refused path is not looked up on disk. The error_code form
        // makes a failed lookup false instead of an exception.
        if (!inside || !std::filesystem::is_regular_file(file, ec)) {
            platform::log::Warning("not opening \"" + url +
                                   "\": no such document ships with the game");
            return;
        }
        std::string error;
        if (!platform::OpenWithDesktopHandler(file.string(), &error)) {
            platform::log::Warning("the document cannot be opened: " + error);
        }
        return;
    }
    if (!IsOpenableLink(url)) {
        platform::log::Warning("not opening \"" + url + "\": only http, https and mailto links");
        return;
    }
    platform::OpenLink(url);
}
