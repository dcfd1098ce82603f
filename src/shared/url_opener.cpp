#include "shared/url_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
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

void UrlOpener::OpenLink(std::string url) {
    if (!IsOpenableLink(url)) {
        platform::log::Warning("not opening \"" + url + "\": only http, https and mailto links");
        return;
    }
    platform::OpenLink(url);
}
