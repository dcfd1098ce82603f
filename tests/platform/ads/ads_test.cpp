// The advertising stand-in: its configuration, its late single callback, and house banners.

#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/banner_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/audio/stage.h"
#include "platform/core/log.h"

using platform::ads::BannerAd;
using platform::ads::InitializationStatus;
using platform::ads::MobileAdsOf;
using platform::ads::RequestConfiguration;

namespace {

// A fresh stage for each test, with one object that carries a BannerAd. banner points into the
// scene loaded here, so the tests that load another scene leave it alone afterwards.
class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage.LoadScene(
            "game",
            R"({ "objects": [ { "name": "Banner Ad", "components": [ { "type": "BannerAd" } ] } ] })");
        // Find's result is used unchecked, so the name must match the one in the JSON. It is also
        // the name LoadBannerNamed falls back on when a test gives none.
        banner = stage.Find("Banner Ad")->GetComponent<BannerAd>();
    }
    platformtest::Stage stage;
    BannerAd* banner = nullptr;
};

// The configurations the games send: a minor, an adult who declines personalisation, an adult
// who allows it.
RequestConfiguration Minor() {
    return RequestConfiguration::Builder()
        .SetMaxAdContentRating(platform::ads::kRatingG)
        .SetTagForChildDirectedTreatment(true)
        .SetTagForUnderAgeOfConsent(true)
        .Build();
}
// Sets the consent tag and nothing else: rating and child-directed treatment stay unspecified, so
// this tag alone has to be enough to turn personalisation off.
RequestConfiguration AdultDeclining() {
    return RequestConfiguration::Builder().SetTagForUnderAgeOfConsent(true).Build();
}

}  // namespace

TEST_F(AdsTest, InitialisationCallsBackOnceOnALaterFrameOnTheFrameThread) {
    auto& ads = MobileAdsOf(stage.runtime());
    ads.SetRequestConfiguration(Minor());
    std::vector<uint64_t> frames;
    std::thread::id thread;
    RequestConfiguration seen;
    // The callback writes to locals by reference, so they must outlive it; it is due during the
    // ten frames run below.
    ads.Initialize([&](const InitializationStatus& status) {
        frames.push_back(stage.runtime().time().frameCount);
        thread = std::this_thread::get_id();
        seen = status.configuration;
    });
    ads.SetRequestConfiguration({});  // a later change does not rewrite what was sent
    EXPECT_TRUE(frames.empty()) << "never from inside Initialize";
    stage.Frames(10);
    // Comparing with a list of one number checks count and moment together: a second call would
    // add an element, an early or late one would change the number.
    EXPECT_EQ(frames, (std::vector<uint64_t>{platform::ads::MobileAds::kInitFrames}));
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(seen, Minor());
    EXPECT_TRUE(ads.initialized());
}

TEST_F(AdsTest, AScenesPendingCallbackGoesWithTheScene) {
    auto& ads = MobileAdsOf(stage.runtime());
    int calls = 0;
    ads.Initialize([&](const InitializationStatus&) { ++calls; });
    // One frame is still short of kInitFrames, so the callback is pending, not done, when the
    // scene goes.
    stage.Frames(1);
    stage.LoadScene("other", R"({ "objects": [] })");
    // The same ten frames that are enough for the callback to arrive in the test above, so zero
    // calls means it was dropped and not merely late.
    stage.Frames(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, TheBannerShownFollowsTheConfiguration) {
    struct Case {
        const char* who;
        RequestConfiguration config;
        bool personalised;
        const char* logged;
    };
    const Case cases[] = {
        {"minor", Minor(), false, "rating G, child-directed yes, under age of consent yes"},
        {"adult declining", AdultDeclining(), false,
         "rating unspecified, child-directed unspecified, under age of consent yes"},
        {"adult allowing", RequestConfiguration{}, true,
         "rating unspecified, child-directed unspecified, under age of consent unspecified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        MobileAdsOf(stage.runtime()).SetRequestConfiguration(c.config);
        platform::log::TakeRecent();
        ASSERT_TRUE(platform::ads::LoadBannerNamed(stage.runtime()));
        ASSERT_NE(banner->shown(), nullptr);
        EXPECT_EQ(banner->shown()->personalised, c.personalised);
        EXPECT_EQ(banner->shown()->rating, "G");
        EXPECT_FALSE(banner->shown()->WordsIn("en_US").headline.empty());
        const auto lines = platform::log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << "one line per load";
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(platform::ads::DestroyBannerNamed(stage.runtime()));
    EXPECT_EQ(banner->shown(), nullptr);
}

TEST_F(AdsTest, PersonalisedBannersTakeTurnsAndAnUnknownLimitReadsAsTheStrictest) {
    MobileAdsOf(stage.runtime()).SetRequestConfiguration({});
    banner->LoadAd();
    // Copied, because the next LoadAd changes what shown() points to.
    const std::string first = banner->shown()->id;
    banner->LoadAd();
    EXPECT_NE(banner->shown()->id, first) << "the two games advertise each other in turn";
    // A limit the stand-in does not know is read as the strictest one, G.
    const auto allowed = platform::ads::AllowedBanners(
        RequestConfiguration::Builder().SetMaxAdContentRating("X").Build());
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(allowed.empty());
    for (const auto* b : allowed) {
        EXPECT_EQ(b->rating, platform::ads::kRatingG) << b->id;
    }
}

TEST_F(AdsTest, LoadingABannerThatIsNotThereIsAnError) {
    // The object has the right name but no BannerAd, so the two calls below fail at different
    // steps: the first finds no object, the second finds the object and no banner on it.
    stage.LoadScene("bare", R"({ "objects": [ { "name": "Banner Ad" } ] })");
    platform::log::SetEchoToStderr(false);
    platform::log::TakeRecent();
    EXPECT_FALSE(platform::ads::LoadBannerNamed(stage.runtime(), "Banner"));
    EXPECT_FALSE(platform::ads::LoadBannerNamed(stage.runtime()));
    const auto errors = platformtest::TakeErrors();
    // Echo is switched back on before the ASSERT, which leaves the test on failure and would keep
    // the errors of later tests off stderr.
    platform::log::SetEchoToStderr(true);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no object is named \"Banner\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no banner ad is on \"Banner Ad\""), std::string::npos) << errors[1];
}

// Each house banner speaks every language the app does, and English where it is not told one.
TEST(HouseBanners, EachSpeaksTheAppsFourLanguages) {
    for (const platform::ads::HouseBanner& b : platform::ads::HouseBanners()) {
        SCOPED_TRACE(b.id);
        for (const char* language : {"de_DE", "en_US", "fr_FR", "ro_RO"}) {
            const platform::ads::BannerWords& words = b.WordsIn(language);
            // Asks for the language itself: words borrowed from another language would pass the
            // check for empty texts.
            EXPECT_EQ(words.language, language);
            EXPECT_FALSE(words.headline.empty() || words.body.empty() || words.action.empty())
                << language;
        }
        EXPECT_EQ(b.WordsIn("").language, "en_US");
    }
}
