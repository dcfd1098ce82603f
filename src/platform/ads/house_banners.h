#pragma once

// The banners our stand-in shows: our own games advertising each other, as data that the
// toolkit draws (a strip of background colour, a headline, a line of text and a button).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/mobile_ads.h"
#include "platform/core/math.h"

namespace platform::ads {

// What a banner says in one language.
struct BannerWords {
    std::string language;  // a language code, as the app names it ("de_DE")
    std::string headline;
    std::string body;
    std::string action;  // the button's word
};

struct HouseBanner {
    std::string id;
    std::vector<BannerWords> words;  // the first is shown in a language the banner lacks
    Color background;
    Color text;
    Color accent;               // the button
    std::string rating;         // the content rating of what it shows
    bool personalised = false;  // picked for the player (from what they play), not for anyone
    // The scene its button leads to: the game it advertises; empty for a banner of both games,
    // which leads to the other game than the one on screen (the banner object says which).
    std::string scene;

    const BannerWords& WordsIn(std::string_view language) const;
};

const std::vector<HouseBanner>& HouseBanners();

// The banners a configuration allows: none above its rating, and only the non-personalised ones
// when a child-directed or under-age tag is set.
std::vector<const HouseBanner*> AllowedBanners(const RequestConfiguration& config);

}  // namespace platform::ads
