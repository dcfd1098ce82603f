#pragma once

// The banners our stand-in shows: our own games advertising each other, as data that the
// toolkit draws (a strip of background colour, a headline, a line of text and a button).

#include <string>
#include <vector>

#include "platform/ads/mobile_ads.h"
#include "platform/core/math.h"

namespace platform::ads {

struct HouseBanner {
    std::string id;
    std::string headline;
    std::string body;
    std::string action;  // the button's word
    Color background;
    Color text;
    Color accent;               // the button
    std::string rating;         // the content rating of what it shows
    bool personalised = false;  // picked for the player (from what they play), not for anyone
    // The scene its button leads to: the game it advertises; empty for a banner of both games,
    // which leads to the other game than the one on screen (the banner object says which).
    std::string scene;
};

const std::vector<HouseBanner>& HouseBanners();

// The banners a configuration allows: none above its rating, and only the non-personalised ones
// when a child-directed or under-age tag is set.
std::vector<const HouseBanner*> AllowedBanners(const RequestConfiguration& config);

}  // namespace platform::ads
