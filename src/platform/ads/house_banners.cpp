/*
 * Holds the fixed table of house banners and filters it by a request configuration. Ratings are
 * compared by their place in an ordered list, and AllowedBanners returns pointers into the table,
 * in table order, for the banner component to choose from. WordsIn then supplies the text for one
 * language.
 */
#include "platform/ads/house_banners.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::ads {

namespace {

// The order carries the meaning: an index here is the rank that AllowedBanners compares, from G at
// 0 to MA at 3.
constexpr std::array<const char*, 4> kRatings = {kRatingG, kRatingPG, kRatingT, kRatingMA};

// The place of a rating from the least to the most mature audience; nothing when unknown.
std::optional<size_t> RatingRank(const std::string& rating) {
    for (size_t i = 0; i < kRatings.size(); ++i) {
        // The match is exact and case-sensitive, so "pg" counts as unknown.
        if (rating == kRatings[i]) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

const BannerWords& HouseBanner::WordsIn(std::string_view language) const {
    for (const BannerWords& w : words) {
        // The whole code must match: "de" does not find "de_DE" and gets the first entry, as an
        // empty language does. Every banner therefore needs at least one entry, since front() on
        // an empty vector is undefined.
        if (w.language == language) {
            return w;
        }
    }
    return words.front();
}

const std::vector<HouseBanner>& HouseBanners() {
    // Built once on the first call and never changed afterwards, so pointers to its elements stay
    // valid while a banner is on show. The values follow the member order of HouseBanner: id,
    // words, background, text, accent, rating, personalised, scene.
    static const std::vector<HouseBanner> banners = {
        {"studio",
         {{"en_US", "Two calm games, one pocket", "Match the cards, merge the tiles.", "Play"},
          {"de_DE", "Zwei ruhige Spiele, eine Tasche", "Finde die Paare, verschmelze die Steine.",
           "Spielen"},
          {"fr_FR", "Deux jeux calmes, une poche", "Trouve les paires, fusionne les tuiles.",
           "Jouer"},
          {"ro_RO", "Două jocuri calme, un buzunar", "Găsește perechile, îmbină plăcuțele.",
           "Joacă"}},
         Hex(0x23395b),
         Hex(0xfdfdfd),
         Hex(0xf4b942),
         kRatingG,
         false,
         ""},
        {"try-merge",
         {{"en_US", "Loved finding the pairs?", "Slide and merge tiles in our second game.",
           "Try it"},
          {"de_DE", "Paare finden macht Spaß?", "Schiebe und verschmelze Steine in Merge.",
           "Testen"},
          {"fr_FR", "Tu aimes trouver les paires ?", "Fais glisser et fusionne dans Merge.",
           "Essayer"},
          {"ro_RO", "Ți-a plăcut să găsești perechi?", "Glisează și îmbină plăcuțe în Merge.",
           "Încearcă"}},
         Hex(0x2e7d6b),
         Hex(0xffffff),
         Hex(0xffd166),
         kRatingG,
         true,
         "lead-merge"},
        {"try-memory",
         {{"en_US", "Merged your way to the top?", "Train your memory with our card game.",
           "Try it"},
          {"de_DE", "Ganz nach oben verschmolzen?", "Trainiere dein Gedächtnis mit Karten.",
           "Testen"},
          {"fr_FR", "Fusionné jusqu’au sommet ?", "Entraîne ta mémoire avec nos cartes.",
           "Essayer"},
          {"ro_RO", "Ai îmbinat până în vârf?", "Antrenează-ți memoria cu jocul de cărți.",
           "Încearcă"}},
         Hex(0x6a4c93),
         Hex(0xffffff),
         Hex(0x8ac926),
         kRatingG,
         true,
         "lead-memory"},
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
        // An unknown rating ranks 4, above the highest possible limit of 3, so such a banner is
        // left out even when the configuration sets no limit. With a limit of "PG", rank 1, a "G"
        // banner at rank 0 passes.
        const size_t rank = RatingRank(b.rating).value_or(kRatings.size());
        if (rank <= limit && (!b.personalised || config.AllowsPersonalised())) {
            allowed.push_back(&b);
        }
    }
    return allowed;
}

}  // namespace platform::ads
