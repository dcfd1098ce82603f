// The card board: dealing, judging turned cards with their waits, and moving through the boards
// of a level.

#include "memory/play/card_board_controller.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "memory/play/level_controller.h"
#include "memory/play/play_helpers.h"
#include "platform/core/log.h"
#include "platform/render/surface.h"
#include "platform/ui/canvas_group.h"
#include "platform/vibration/desktop_vibrator.h"
#include "shared/settings_broker.h"

namespace memorytest {
namespace {

// Counts by picture name, so two picture objects with one name fall together. A card that was
// dealt nothing is counted as "(none)" and shows up as a wrong entry instead of a null access.
std::map<std::string, int> FaceCounts(const std::vector<CardController*>& cards) {
    std::map<std::string, int> counts;
    for (CardController* card : cards) {
        ++counts[card->GetCharacter() ? card->GetCharacter()->name() : "(none)"];
    }
    return counts;
}

TEST(CardBoardDeal, EveryBoardShowsItsPairsEachFaceTwiceAndOnlyTheFirstBoardPlays) {
    MemoryWorld world;
    world.LoadPlayScene({{"layout-a", {3, 2, 4}}});
    StartGame(world, "easy");

    const int pairs[] = {3, 2, 4};
    for (int b = 0; b < 3; ++b) {
        const auto cards = CardsOfBoard(world, b);
        ASSERT_EQ(cards.size(), static_cast<size_t>(pairs[b] * 2));
        const auto counts = FaceCounts(cards);
        // Together with the count of two below, this rules out one face serving two pairs: six
        // cards with a repeated face would show two names, one of them four times.
        EXPECT_EQ(counts.size(), static_cast<size_t>(pairs[b])) << "board " << b;
        for (const auto& [face, count] : counts) {
            EXPECT_EQ(count, 2) << face << " on board " << b;
            // rfind with position 0 can only match at the start, so this is a prefix test.
            EXPECT_EQ(face.rfind("face-", 0), 0u) << "dealt from the level flow's pool";
        }
        for (CardController* card : cards) {
            EXPECT_EQ(Pressable(*card), b == 0) << "board " << b;
        }
    }
    // The container's first child is the placed layout, and the layout's children are its boards
    // in order.
    platform::Object& layout = *world.Find("Shell/Screens/Level/Container").child(0);
    EXPECT_TRUE(layout.child(0)->GetComponent<platform::CanvasGroup>()->BlocksRaycasts);
    EXPECT_FALSE(layout.child(1)->GetComponent<platform::CanvasGroup>()->BlocksRaycasts);
}

// Two pairs drawn from two pictures must use both, so the expected map is exact however the cards
// are shuffled.
TEST(CardBoardDeal, ALayoutWithItsOwnPoolDealsOnlyFromIt) {
    MemoryWorld world;
    world.LoadPlayScene({{"layout-a", {2}, 10, 30, R"(["face-7", "face-8"])"}});
    StartGame(world, "easy");
    const auto counts = FaceCounts(CardsOfBoard(world, 0));
    EXPECT_EQ(counts, (std::map<std::string, int>{{"face-7", 2}, {"face-8", 2}}));
}

TEST(CardBoardDeal, TwoCopiesOfALayoutAreDealtDifferently) {
    // Seeded from the clock of their placing: a replay does not repeat the last arrangement.
    MemoryWorld world;
    world.LoadPlayScene({{"layout-a", {6}}});
    StartGame(world, "easy");
    std::vector<std::string> first;
    for (CardController* card : CardsOfBoard(world, 0)) {
        first.push_back(card->GetCharacter()->name());
    }
    // Moves the clock on, so the second deal gets another seed. Twelve cards leave so many
    // arrangements that two different seeds agreeing by chance is not a practical concern.
    world.Seconds(0.2);
    StartGame(world, "easy");
    std::vector<std::string> second;
    for (CardController* card : CardsOfBoard(world, 0)) {
        second.push_back(card->GetCharacter()->name());
    }
    EXPECT_NE(first, second);
}

// Level 1 has a single board of three pairs, and level 2 has boards of two and three. The messages
// from starting the game are cleared, so counts in the tests begin at zero.
class CardBoardPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        world.LoadPlayScene({{"layout-a", {3}}, {"layout-b", {2, 3}}});
        StartGame(world, "easy");
        world.probe().seen.clear();
    }
    LevelController& flow() { return world.Get<LevelController>("Shell/Screens/Level"); }
    // Takes one card from each of two pairs. A face belongs to one pair per board, so they cannot
    // match, and the third pair stays free for tests that need another card.
    std::pair<CardController*, CardController*> Mismatch() {
        const auto pairs = PairsOfBoard(world, 0);
        return {pairs[0].first, pairs[1].first};
    }
    MemoryWorld world;
};

TEST_F(CardBoardPlay, AMismatchIsReportedAtOnceAndTurnsBackAfterThreeQuartersOfASecond) {
    const auto [a, b] = Mismatch();
    CardController* third = PairsOfBoard(world, 0)[2].first;
    Press(*a);
    Press(*b);
    EXPECT_EQ(world.probe().Count("FlippedCard"), 2) << "both flips reported at once";
    EXPECT_EQ(world.probe().Count("PlaySFX"), 2) << "one flip sound per card turned up";

    // Pressed while the two wrong cards are still waiting to turn back: it neither flips nor adds
    // a report.
    Press(*third);
    EXPECT_FALSE(third->flipped) << "a refused card can be tapped again later";
    EXPECT_EQ(world.probe().Count("FlippedCard"), 2);

    // 0.7 s falls just short of the 0.75 s wait, and the further 0.1 s carries it past.
    world.Seconds(0.7);
    EXPECT_TRUE(a->flipped);
    world.Seconds(0.1);
    EXPECT_FALSE(a->flipped);
    EXPECT_FALSE(b->flipped);
    // Two sounds for turning up and two for turning back make four, so the refused press was
    // silent as well.
    EXPECT_EQ(world.probe().Count("PlaySFX"), 4) << "each turns back with its sound";

    Press(*third);
    EXPECT_TRUE(third->flipped);
    EXPECT_EQ(world.probe().Count("FlippedCard"), 3);
}

TEST_F(CardBoardPlay, APairIsAcceptedHalfASecondAfterItsSecondCardAndStaysUp) {
    const auto pair = PairsOfBoard(world, 0)[0];
    Press(*pair.first);
    Press(*pair.second);
    // The first card sounds and then reports at once. The second only sounds, since a matching
    // card's report is held back until the pair is accepted, unlike a mismatch.
    EXPECT_EQ(world.probe().seen,
              (std::vector<std::string>{"PlaySFX:", "FlippedCard:false", "PlaySFX:"}));
    // 0.45 s is before the half second and 0.55 s after it, so the report and the points must
    // arrive between the two checks.
    world.Seconds(0.45);
    EXPECT_EQ(world.probe().Count("FlippedCard"), 1);
    EXPECT_EQ(flow().PairXP, 0);
    world.Seconds(0.1);
    EXPECT_EQ(world.probe().Count("FlippedCard"), 2);
    EXPECT_EQ(flow().PairXP, 1) << "a pair is worth the level's number";
    EXPECT_EQ(world.probe().Count("PlaySFX"), 3) << "the match sound plays once per pair";
    for (CardController* card : {pair.first, pair.second}) {
        EXPECT_TRUE(card->flipped);
        EXPECT_FALSE(Pressable(*card));
    }
    // By now 1.55 s have passed since the second card, well beyond the 0.75 s after which a
    // mismatch turns back.
    world.Seconds(1.0);
    EXPECT_TRUE(pair.first->flipped) << "a found pair never turns back";
}

// The two cards come from different pairs and get separate picture objects named "twin", so a
// comparison by address would call them a mismatch.
TEST_F(CardBoardPlay, PicturesWithTheSameNameMatchEvenWhenTheyAreDifferentObjects) {
    platform::Picture twinA("twin", platform::NewSurface(2, 2));
    platform::Picture twinB("twin", platform::NewSurface(2, 2));
    const auto [a, b] = Mismatch();
    a->SetCharacter(&twinA);
    b->SetCharacter(&twinB);
    Press(*a);
    Press(*b);
    world.Seconds(0.55);
    EXPECT_EQ(world.probe().Count("FlippedCard"), 2);
    // Two reports alone would not prove a match, because a mismatch also gives two. The pair
    // counter and the card staying up past 0.75 s settle it.
    EXPECT_EQ(world.Get<CardBoardController>("Shell/Screens/Level/Container/Layout").matchedPairs,
              1);
    world.Seconds(1.0);
    EXPECT_TRUE(a->flipped);
}

TEST_F(CardBoardPlay, ClearingTheBoardsOfALevelHidesEachAndOpensTheNextThenEndsTheLevel) {
    // Starts from a stored total of 4 to show that levels add to it: three pairs in level 1 make
    // 7, and the five of level 2 make 12.
    world.prefs().SetInt("easy_matchedPairs", 4);
    ClearLevel(world, 1);
    ASSERT_EQ(flow().Level, 2);
    ASSERT_EQ(world.Find("Shell/Screens/Level/Container").childCount(), 1u);
    EXPECT_EQ(world.prefs().GetInt("easy_matchedPairs"), 7);
    world.probe().seen.clear();

    platform::Object& layout = *world.Find("Shell/Screens/Level/Container").child(0);
    const auto pairs = PairsOfBoard(world, 0);
    PlayPair(world, pairs[0]);
    // The board's last pair is pressed by hand so that the time since its acceptance is known for
    // the checks that follow.
    Press(*pairs[1].first);
    Press(*pairs[1].second);
    world.Seconds(0.5);
    // One more frame makes sure the half-second wait has run out before the last message is read.
    world.Frames(1);
    EXPECT_EQ(world.probe().seen.back(), "FlippedCard:true") << "the board's last pair";
    world.Seconds(0.2);
    EXPECT_TRUE(layout.child(0)->activeSelf());
    EXPECT_FALSE(Pressable(*CardsOfBoard(world, 1)[0]));
    // 0.2 s and 0.06 s add up to 0.26 s, just past the 0.25 s delay. The next board opens by the
    // same moment.
    world.Seconds(0.06);
    EXPECT_FALSE(layout.child(0)->activeSelf()) << "hidden 0.25 s after it was cleared";
    for (CardController* card : CardsOfBoard(world, 1)) {
        EXPECT_TRUE(Pressable(*card));
    }

    for (auto& pair : PairsOfBoard(world, 1)) {
        PlayPair(world, pair);
    }
    EXPECT_EQ(world.probe().seen.back(), "FlippedCard:true");
    EXPECT_EQ(world.probe().Count("GameSuccess"), 0);
    world.Seconds(0.6);
    EXPECT_EQ(world.prefs().GetInt("easy_matchedPairs"), 7) << "stored with the level's end";
    world.Seconds(0.15);
    EXPECT_EQ(world.prefs().GetInt("easy_matchedPairs"), 12);
    EXPECT_EQ(world.probe().Count("GameSuccess"), 1) << "level 2 is the final level";
    EXPECT_EQ(world.probe().Count("LevelSuccess"), 0);
}

TEST_F(CardBoardPlay, AFoundPairVibratesOnlyWhenVibrationIsChosen) {
    auto& vibrator = platform::DesktopVibrator::Get();
    for (const bool chosen : {true, false}) {
        world.Get<SettingsBroker>("Shell").UseVibration = chosen;
        // The vibrator is shared by the whole process, so the test compares the number of requests
        // before and after instead of expecting a fixed total.
        const int before = vibrator.requests();
        platform::log::TakeRecent();
        // The second round needs another pair, because the cards of a found one can no longer be
        // pressed.
        PlayPair(world, PairsOfBoard(world, 0)[chosen ? 0 : 1]);
        const auto lines = platform::log::TakeRecent();
        const bool logged = std::find(lines.begin(), lines.end(), "I vibrate") != lines.end();
        EXPECT_EQ(logged, chosen);
        EXPECT_EQ(vibrator.requests() - before, chosen ? 1 : 0);
        if (chosen) {
            // Checked only when vibration is on, since with it off no new request is made.
            EXPECT_EQ(vibrator.lastRumbleMs(), 10);
        }
    }
    EXPECT_EQ(flow().PairXP, 2) << "the pair is accepted either way";
}

}  // namespace
}  // namespace memorytest
