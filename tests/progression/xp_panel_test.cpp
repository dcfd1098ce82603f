// The XP panel of the end screens: the number that counts the earned XP and the bar that runs
// across level bands, frame by frame in game time.

#include <gtest/gtest.h>

#include "platform/audio/sound_clip.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/animated_slider_controller.h"
#include "progression/animated_text_controller.h"
#include "progression/xp_loader_controller.h"
#include "shared/game_world.h"

namespace {

// Counts the sounds that reach the shell.
class StandInShell : public platform::Component {
    PLATFORM_COMPONENT(StandInShell);
    int sounds = 0;
    // A call with a null clip adds nothing, so the count stays 0 in a scene without sounds whether
    // or not the steps still call.
    void PlaySFX(const platform::SoundClip* clip) { sounds += clip != nullptr ? 1 : 0; }
};
// The class is local to this file, so the controllers cannot know its type; the name registered
// here is what they can reach it by.
void StandInShell::Describe(platform::ClassBuilder<StandInShell>& c) {
    c.Operation("PlaySFX", &StandInShell::PlaySFX);
}

// Equality is exact in every field, time included. An expected sample therefore borrows the time
// of the one it is compared with when the time is checked separately.
struct Sample {
    double time;
    float value, min, max;
    std::string level;
    bool operator==(const Sample&) const = default;
};

class XPPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        world.runtime().assets().Add(
            std::make_unique<platform::SoundClip>("coin", platform::synth::Pcm{}));
    }
    // Without sound both controllers get null as their clip and nothing else in the scene changes.
    // XPFactor is left at its default, so the level thresholds are 4·k²: 4, 16, 36 and 64 for
    // levels 1 to 4.
    void Load(bool withSound = true) {
        const std::string audio = withSound ? R"("coin")" : "null";
        world.Load(R"({"objects": [
          {"name": "Shell", "components": [{"type": "StandInShell"},
              {"type": "MasteryLevelsController", "MasteryPortraits": [{"MinLevel": 0}]}],
           "children": [
            {"name": "Panel", "components": [{"type": "XPLoaderController",
                "XPCounter": "Shell/Panel/Earned", "XPSlider": "Shell/Panel/Bar",
                "LevelText": "Shell/Panel/Level", "MasteryPortrait": "Shell/Panel/Portrait"}],
             "children": [
              {"name": "Earned", "components": [{"type": "Text"}, {"type": "AnimatedTextController",
                  "TextPrefix": "+", "TextSuffix": " XP", "TextComponent": "Shell/Panel/Earned",
                  "CurrencyAudio": )" +
                   audio + R"(}]},
              {"name": "Bar", "components": [{"type": "Slider"}, {"type": "AnimatedSliderController",
                  "SliderComponent": "Shell/Panel/Bar", "MasteryLevels": "Shell",
                  "CurrencyAudio": )" +
                   audio + R"(}]},
              {"name": "Level", "components": [{"type": "Text", "Content": "?"}]},
              {"name": "Portrait", "components": [{"type": "Image"}]}]}]}]})");
    }

    XPLoaderController& panel() { return world.Get<XPLoaderController>("Shell/Panel"); }
    platform::Slider& bar() { return world.Get<platform::Slider>("Shell/Panel/Bar"); }
    std::string earned() { return world.Get<platform::Text>("Shell/Panel/Earned").Content; }
    std::string level() { return world.Get<platform::Text>("Shell/Panel/Level").Content; }
    int sounds() { return world.Get<StandInShell>("Shell").sounds; }
    double now() { return world.runtime().time().time; }
    Sample BarNow() { return {now(), bar().Value, bar().MinValue, bar().MaxValue, level()}; }

    // Runs fine frames for a while, noting every change of the bar and every number shown.
    void Run(double seconds) {
        // The samples of several calls pile up in the same lists; a test that wants a fresh series
        // has to clear them first.
        const double until = now() + seconds;
        while (now() < until) {
            world.runtime().Step(0.001);
            // The first sample is taken after the first frame whatever it shows, so index 0 is the
            // starting state and the steps begin at index 1. The minimum is not watched, so a
            // change of it alone would go unnoted.
            if (bars.empty() || BarNow().value != bars.back().value ||
                BarNow().level != bars.back().level || BarNow().max != bars.back().max) {
                bars.push_back(BarNow());
            }
            if (numbers.empty() || earned() != numbers.back().second) {
                numbers.emplace_back(now(), earned());
            }
        }
    }

    gametest::GameWorld world{[](platform::ClassRegistry& r) { r.Add<StandInShell>(); }};
    std::vector<Sample> bars;
    std::vector<std::pair<double, std::string>> numbers;
};

TEST_F(XPPanelTest, NumberCountsFastThenSlowsDownTowardsItsEnd) {
    Load();
    auto& counter = world.Get<AnimatedTextController>("Shell/Panel/Earned");
    const double start = now();
    // The starting value is set before the target, since the count runs from the one to the other.
    counter.SetCurrentValue(0);
    counter.SetTargetValue(50, "asc");
    Run(4);
    std::vector<std::string> shown;
    for (const auto& [time, text] : numbers) {
        shown.push_back(text);
    }
    // A step is a tenth of what is left, without its fraction and at least 1. From 0 the 50 left
    // give 5, then 45 left give 4 and 41 left give 4, which makes 5, 9, 13. From 32 on fewer than
    // 20 are left, so the number goes up by ones.
    std::vector<std::string> expected = {"+0 XP",  "+5 XP",  "+9 XP",  "+13 XP",
                                         "+16 XP", "+19 XP", "+22 XP", "+24 XP",
                                         "+26 XP", "+28 XP", "+30 XP", "+32 XP"};
    for (int n = 33; n <= 50; ++n) {
        expected.push_back("+" + std::to_string(n) + " XP");
    }
    EXPECT_EQ(shown, expected);
    // The entry at 0 is the first frame's sample and not a step, so the first gap between two
    // steps ends at index 2.
    for (size_t i = 2; i < numbers.size(); ++i) {
        EXPECT_GE(numbers[i].first - numbers[i - 1].first, 0.025 - 1e-6) << i;
    }
    EXPECT_NEAR(numbers.back().first - numbers[numbers.size() - 2].first, 0.8, 0.002);
    // The 29 steps can fall only on frames 0.001 seconds apart, so rounding to frames may add up
    // to about 0.029 seconds.
    EXPECT_NEAR(numbers.back().first - start, 3.116, 0.03);
    EXPECT_EQ(sounds(), 29) << "one sound per step";
    EXPECT_EQ(counter.PendingSequenceCount(), 0u);
}

TEST_F(XPPanelTest, BarRunsAcrossLevelBandsToTheNewTotal) {
    Load();
    // 10 is the total before and 30 the XP earned, so the bar has to end at 40. It starts in level
    // 1, crosses the whole of level 2 from 16 to 36 and stops inside level 3. The check below runs
    // before any frame, so Init itself must set the starting look.
    panel().Init(10, 30);
    EXPECT_EQ(BarNow(), (Sample{now(), 10, 4, 16, "1"}));
    Run(8);
    // The fixed indexes below need these samples to exist, so the test stops here if they do not.
    ASSERT_GE(bars.size(), 8u);
    // The bar also moves by a tenth of what is left to 40, but keeps the fraction: 30 left give 3,
    // then 27 left give 2.7. The next step of 2.43 would pass the end of the band, so the bar
    // stops at 16.
    EXPECT_EQ(bars[1].value, 13);
    EXPECT_FLOAT_EQ(bars[2].value, 15.7f);
    EXPECT_EQ(bars[3].value, 16);
    // 0.3 seconds on a full bar, then the next level and its band, the bar empty.
    const auto levelTwo =
        std::find_if(bars.begin(), bars.end(), [](auto& s) { return s.level == "2"; });
    ASSERT_NE(levelTwo, bars.end());
    EXPECT_NEAR(levelTwo->time - bars[3].time, 0.3, 0.002);
    EXPECT_EQ(*levelTwo, (Sample{levelTwo->time, 16, 16, 36, "2"}));
    const auto levelThree =
        std::find_if(bars.begin(), bars.end(), [](auto& s) { return s.level == "3"; });
    ASSERT_NE(levelThree, bars.end());
    // The bar is seen full at 36 before the band changes, and it starts the next one at the same
    // total, now the minimum.
    EXPECT_EQ(std::prev(levelThree)->value, 36);
    EXPECT_EQ(*levelThree, (Sample{levelThree->time, 36, 36, 64, "3"}));
    std::vector<float> tail;
    for (auto s = std::next(levelThree); s != bars.end(); ++s) {
        tail.push_back(s->value);
    }
    // From 36 only 4 are left, a tenth of which is below the smallest step, so the bar moves by
    // ones.
    EXPECT_EQ(tail, (std::vector<float>{37, 38, 39, 40}));
    EXPECT_EQ(earned(), "+30 XP");
    // Neither the slider nor its controller may have a sequence still waiting once the bar has
    // arrived.
    EXPECT_EQ(bar().PendingSequenceCount() +
                  world.Get<AnimatedSliderController>("Shell/Panel/Bar").PendingSequenceCount(),
              0u);
}

TEST_F(XPPanelTest, NothingEarnedMovesNothingAndIsSilent) {
    Load();
    panel().Init(10, 0);
    Run(2);
    EXPECT_EQ(earned(), "+0 XP");
    EXPECT_EQ(BarNow(), (Sample{now(), 10, 4, 16, "1"}));
    EXPECT_EQ(sounds(), 0);
}

// Level 2 needs more than 16, so a total of exactly 16 still belongs to level 1 and fills its
// band. The bar is expected to be there after 3 seconds as well, while the number has counted the
// 5 XP.
TEST_F(XPPanelTest, TotalOnItsBandMaximumShowsAFullBarThatStays) {
    Load();
    panel().Init(16, 5);
    Run(3);
    EXPECT_EQ(BarNow(), (Sample{now(), 16, 4, 16, "1"}));
    EXPECT_EQ(earned(), "+5 XP");
}

TEST_F(XPPanelTest, WithoutSoundsTheStepsKeepTheirTiming) {
    Load(true);
    panel().Init(10, 30);
    Run(8);
    const auto withSound = bars;
    // Counting to 30 goes 3, 5, 7, 9, 11 and then by ones, which makes 5 + 19 = 24 steps. The
    // other two sounds belong to reaching levels 2 and 3.
    EXPECT_EQ(sounds(), 24 + 2) << "one per counting step and one per level-up";
    world.Get<StandInShell>("Shell").sounds = 0;

    bars.clear();
    Load(false);
    // Times are compared relative to the start of each run, whatever the clock reads after the
    // second load.
    const double offset = now();
    panel().Init(10, 30);
    Run(8);
    EXPECT_EQ(sounds(), 0);
    ASSERT_EQ(bars.size(), withSound.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        // This run is measured from before its first frame and the earlier one from just after it.
        // That alone makes a difference of 0.001 seconds, which the tolerance has to cover.
        EXPECT_NEAR(bars[i].time - offset, withSound[i].time - withSound[0].time, 0.002) << i;
        EXPECT_EQ(bars[i].value, withSound[i].value) << i;
    }
}

}  // namespace
