#include "platform/ads/house_banners.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::ads {

namespace {

constexpr std::array<const char*, 4> kRatings = {kRatingG, kRatingPG, kRatingT, kRatingMA};

// The place of a rating from the least to the most mature audience; nothing when unknown.
std::optional<size_t> RatingRank(const std::string& rating) {
    for (size_t i = 0; i < kRatings.size(); ++i) {
        if (rating == kRatings[i]) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

const std::vector<HouseBanner>& HouseBanners() {
    static const std::vector<HouseBanner> banners = {
        {"studio", "Two calm games, one pocket", "Match the cards, merge the tiles.", "Play",
         Hex(0x23395b), Hex(0xfdfdfd), Hex(0xf4b942), kRatingG, false, ""},
        {"try-merge", "Loved finding the pairs?", "Slide and merge tiles in our second game.",
         "Try it", Hex(0x2e7d6b), Hex(0xffffff), Hex(0xffd166), kRatingG, true, "lead-merge"},
        {"try-memory", "Merged your way to the top?", "Train your memory with our card game.",
         "Try it", Hex(0x6a4c93), Hex(0xffffff), Hex(0x8ac926), kRatingG, true, "lead-memory"},
    };
    return banners;
}

std::vector<const HouseBanner*> AllowedBanners(const RequestConfiguration& config) {
    // An unknown limit is read as the strictest one, a banner of unknown rating as the most
    // mature: a mistake in either can only show less.
    const size_t limit = config.maxAdContentRating
                             ? RatingRank(*config.maxAdContentRating).value_or(0)
                             : kRatings.size() - 1;
    std::vector<const HouseBanner*> allowed;
    for (const HouseBanner& b : HouseBanners()) {
        const size_t rank = RatingRank(b.rating).value_or(kRatings.size());
        if (rank <= limit && (!b.personalised || config.AllowsPersonalised())) {
            allowed.push_back(&b);
        }
    }
    return allowed;
}

}  // namespace platform::ads
