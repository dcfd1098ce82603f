// The phaser: a stock of removals that pauses moves while it is on.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "merge/merge_fixture.h"
#include "platform/core/log.h"

namespace mergetest {
namespace {

constexpr int E = kEmpty;

// Reads the flag of the Mark object itself. The result of FindObject is used without a null check,
// so the scene must have a Mark for the cell.
bool MarkShown(MergeWorld& world, int cell) {
    return world.runtime()
        .FindObject("Shell/Game/Marks/B" + std::to_string(cell) + "/Mark")
        ->activeSelf();
}

// Calls the tile's handler directly, with no touch input, so the cell must hold a tile at this
// moment.
void Tap(MergeWorld& world, int cell) {
    world.cell(cell).fill->CellTapped();
}

TEST(Phaser, StockOfThreeRemovesThreeTilesThenSwitchesItselfOff) {
    MergeWorld world(/*seed=*/7, /*initialPhasers=*/3);
    // Five tiles, in cells 0, 1, 4, 10 and 15: three use up the stock and two stay behind to show
    // that their marks go out.
    world.SetBoard({0, 1, E, E, 2, E, E, E, E, E, 3, E, E, E, E, 4});
    // A score other than zero would reveal phasing that resets it as well as phasing that adds to
    // it.
    world.game().ReportScore(50);
    PhaserControllerTovik& phaser = world.phaser();
    ASSERT_EQ(phaser.PhasersLeft, 3);

    phaser.TogglerPhaser();
    EXPECT_TRUE(phaser.isPhaserOn);
    EXPECT_TRUE(world.game().isGamePaused);
    for (int cell : {0, 1, 4, 10, 15}) {
        EXPECT_TRUE(MarkShown(world, cell)) << cell;
    }
    EXPECT_FALSE(MarkShown(world, 2)) << "empty cells show no mark";
    // The tiles in cells 10 and 15 have room to slide left, so a count of 0 comes from the pause
    // and not from a stuck board.
    world.game().AttemptMoveLeft();
    EXPECT_EQ(world.game().moves, 0) << "moves are refused while phasing";

    // Drains the log, so that the comparison after the tap sees only what the tap wrote.
    platform::log::TakeRecent();
    const int sounds = world.shell().sounds;
    Tap(world, 1);
    EXPECT_EQ(world.cell(1).fill, nullptr);
    EXPECT_EQ(world.LiveChildren(1), 0);
    EXPECT_FALSE(MarkShown(world, 1));
    EXPECT_EQ(phaser.PhasersLeft, 2);
    EXPECT_TRUE(phaser.isPhaserOn) << "stock left: the phaser stays on";
    // Four tiles are left after this removal; taking the last one logs "empty" instead, as a later
    // test shows.
    EXPECT_EQ(platform::log::TakeRecent(), std::vector<std::string>{"populated"});
    // The removal sound is not sent without clips; the phaser sound always is.
    EXPECT_EQ(world.shell().sounds, sounds + 1);

    // These taps take the stock from 2 to 0, and the second one must also end the pause.
    Tap(world, 4);
    Tap(world, 10);
    EXPECT_EQ(phaser.PhasersLeft, 0);
    EXPECT_FALSE(phaser.isPhaserOn);
    EXPECT_FALSE(world.game().isGamePaused);
    EXPECT_EQ(world.game().phasersLeft, 0);
    for (int cell : {0, 15}) {
        EXPECT_FALSE(MarkShown(world, cell)) << "marks go when it switches off";
    }
    EXPECT_EQ(world.game().score, 50) << "phasing changes no score";
    EXPECT_EQ(world.game().moves, 0);

    // Empty stock: a press does nothing and taps are ignored; moves work again.
    phaser.TogglerPhaser();
    EXPECT_FALSE(phaser.isPhaserOn);
    Tap(world, 0);
    EXPECT_NE(world.cell(0).fill, nullptr);
    // The tile in cell 0 can slide down to cell 12, so the attempt counts as a move, although the
    // tile in cell 15 is already at the edge.
    world.game().AttemptMoveDown();
    EXPECT_EQ(world.game().moves, 1);
}

// The removal sound is drawn from every clip of the set but the last one.
TEST(Phaser, RemovalSoundNeverPlaysTheLastClipOfItsSet) {
    const platform::SoundClip a("a", {}), b("b", {}), c("c", {});
    struct SetCase {
        std::vector<const platform::SoundClip*> set;
        std::set<std::string> heard;
    };
    // The set of one clip is the exception: its only clip is also its last, and it still plays.
    const SetCase cases[] = {
        {{&a, &b, &c}, {"a", "b"}},
        {{&a, &b}, {"a"}},
        {{&c}, {"c"}},
    };
    for (const SetCase& sc : cases) {
        MergeWorld world;
        std::set<std::string> heard;
        // The clip is drawn at random, so one round proves little; forty rounds make it very
        // likely that each clip that can be drawn is heard.
        for (int round = 0; round < 40; ++round) {
            world.SetBoard({0, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E});
            world.shell().clips.clear();
            world.cell(0).fill->SelfDestructAudio = sc.set;
            world.cell(0).fill->SelfDestruct();
            // SelfDestruct is called here without going through the phaser, so the test clears the
            // cell's pointer itself before the next round sets the board.
            world.cell(0).fill = nullptr;
            ASSERT_EQ(world.shell().clips.size(), 1u);
            heard.insert(world.shell().clips[0]);
        }
        EXPECT_EQ(heard, sc.heard) << sc.set.size() << " clips";
    }
}

TEST(Phaser, SwitchingOffByHandKeepsTheStock) {
    MergeWorld world(/*seed=*/7, /*initialPhasers=*/3);
    world.SetBoard({0, 1, 2, E, E, E, E, E, E, E, E, E, E, E, E, E});
    PhaserControllerTovik& phaser = world.phaser();
    phaser.TogglerPhaser();
    Tap(world, 0);
    // Only the removal costs stock: two switches and one tap take it from 3 to 2.
    phaser.TogglerPhaser();
    EXPECT_FALSE(phaser.isPhaserOn);
    EXPECT_EQ(phaser.PhasersLeft, 2);
    EXPECT_FALSE(MarkShown(world, 1));
    Tap(world, 1);
    EXPECT_NE(world.cell(1).fill, nullptr) << "a tap while off changes nothing";

    // Switching on again goes on with the 2 that are left and does not refill to 3.
    phaser.TogglerPhaser();
    EXPECT_TRUE(phaser.isPhaserOn);
    EXPECT_EQ(world.game().phasersLeft, 2);
}

TEST(Phaser, RemovingTheLastTileSwitchesOffAndTheNextMoveSpawns) {
    MergeWorld world(/*seed=*/7, /*initialPhasers=*/3);
    world.SetBoard({E, E, E, E, E, 3, E, E, E, E, E, E, E, E, E, E});
    PhaserControllerTovik& phaser = world.phaser();
    phaser.TogglerPhaser();
    platform::log::TakeRecent();
    Tap(world, 5);
    EXPECT_EQ(platform::log::TakeRecent(), std::vector<std::string>{"empty"});
    // Two removals are still in stock, so it is the empty board that switches the phaser off here.
    EXPECT_FALSE(phaser.isPhaserOn);
    EXPECT_EQ(phaser.PhasersLeft, 2);
    world.Frames(1);
    // One attempt need not bring a tile, so it is repeated up to 20 times. Stopping at the first
    // tile matters, since a further attempt could slide it and count as a move.
    for (int round = 0; round < 20 && world.TileCount() == 0; ++round) {
        world.game().AttemptMoveUp();
    }
    EXPECT_EQ(world.TileCount(), 1);
    EXPECT_EQ(world.game().moves, 0) << "on an empty board an attempt is a spawn, not a move";
}

TEST(Phaser, RemovingAGlidingTileStillReleasesTheMoveLock) {
    MergeWorld world(/*seed=*/7, /*initialPhasers=*/3);
    world.SetBoard({E, E, E, 0, E, E, E, 1, E, E, E, E, E, E, E, E});
    world.game().AttemptMoveLeft();
    world.phaser().TogglerPhaser();
    // No frame has run since the move, so the tile from cell 3 already belongs to cell 0 but is
    // still gliding.
    world.cell(0).fill->CellTapped();
    // The tile bound for cell 4 and two removals remain, so the phaser is still on and has to be
    // switched off by hand before the board can settle.
    world.phaser().TogglerPhaser();
    EXPECT_TRUE(world.Settle()) << "a removed tile must not keep the move counted as gliding";
}

TEST(Phaser, ReopeningThePlayScreenStartsWithThePhaserOffAndAFullStock) {
    MergeWorld world(/*seed=*/7, /*initialPhasers=*/3);
    world.phaser().TogglerPhaser();
    world.game().HandleTappedCell(nullptr);
    platform::Object& play = world.game().object();
    // Hiding and showing the play object is how the test closes and reopens the screen; phaser,
    // pause and stock must then be back at their starting values.
    play.SetActive(false);
    play.SetActive(true);
    EXPECT_FALSE(world.phaser().isPhaserOn);
    EXPECT_FALSE(world.game().isGamePaused);
    EXPECT_EQ(world.phaser().PhasersLeft, 3);
}

}  // namespace
}  // namespace mergetest
