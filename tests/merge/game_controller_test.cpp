// The merge game controller: a new game, accepting and refusing move attempts, the tile after a
// move with its probabilities, and the end of the game when no cell can move.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "merge/merge_fixture.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "shared/play_events.h"

namespace mergetest {
namespace {

// Drives the merge game controller on a bare grid, with a fresh world built inside each test. A
// test lays out a board with SetBoard, makes an attempt by a direct call or an injected key, and
// then reads the move count, the score, the lock counter and the tiles in the cells. An attempt
// that slides tiles shuts the move lock, so a test that goes on must call Settle or lay a new
// board before the next move can count. The lock counter and the moved flag are static in the
// controller, not part of one world.
constexpr int E = kEmpty;

// 16 different values: no two neighbours are equal, so nothing can move.
Board Stuck() {
    Board board;
    for (int i = 0; i < 16; ++i) {
        // Cell i gets step i, so cell 5 holds 5 between 1 above, 4 and 6 beside it and 9 below.
        board.push_back(i);
    }
    return board;
}

TEST(GameController, NewGameHasTwoSmallTilesOnDifferentCellsAndNoScore) {
    MergeWorld world;
    for (int game = 0; game < 200; ++game) {
        // Makes the score non-zero first, so that the zero expected below proves a reset and not
        // just an untouched field.
        world.game().ReportScore(10);
        world.game().StartGame();
        world.Frames(1);
        EXPECT_EQ(world.game().score, 0);
        EXPECT_EQ(world.game().moves, 0);
        int tiles = 0;
        for (int i = 0; i < 16; ++i) {
            if (world.cell(i).fill != nullptr) {
                ++tiles;
                EXPECT_EQ(world.cell(i).fill->value, 0);
            }
            // Counts the tile objects under the cell, which also finds an old tile that the cell's
            // fill no longer points to.
            EXPECT_LE(world.LiveChildren(i), 1) << "the last game's tiles are gone";
        }
        // Two starting tiles on one cell would be counted once here and fail with 1. The cells are
        // drawn at random, hence the 200 games.
        ASSERT_EQ(tiles, 2) << "game " << game;
    }
}

TEST(GameController, MoveLockRefusesAttemptsUntilTheMoveHasSettled) {
    MergeWorld world;
    // The single tile sits at the top right and has three cells to glide, so the move is still
    // under way one frame later.
    world.SetBoard({E, E, E, 0, E, E, E, E, E, E, E, E, E, E, E, E});
    world.game().AttemptMoveLeft();
    EXPECT_EQ(world.game().moves, 1);
    EXPECT_EQ(GameControllerTovik::ticker, 4);
    // Pending counts a combination in flight as already made, so this snapshot can be compared
    // while the tile is gliding.
    const Board during = world.Pending();

    world.Frames(1);
    world.game().AttemptMoveRight();
    // The tile already belongs to C0, so right would send it back to C3 and down would send it to
    // C12. Either one getting through would change Pending as well as the count.
    world.game().AttemptMoveDown();
    EXPECT_EQ(world.game().moves, 1) << "refused while the tile glides";
    EXPECT_EQ(world.Pending(), during);

    ASSERT_TRUE(world.Settle());
    world.game().AttemptMoveRight();
    EXPECT_EQ(world.game().moves, 2) << "the first attempt after the settle is accepted";
}

TEST(GameController, MoveThatMovesNothingCountsPlaysAndReleasesAtOnce) {
    MergeWorld world;
    // Both tiles already lie against the left edge and differ in value, so a move left can neither
    // slide nor combine them.
    world.SetBoard({0, 1, E, E, E, E, E, E, E, E, E, E, E, E, E, E});
    const int sounds = world.shell().sounds;
    world.game().AttemptMoveLeft();
    EXPECT_EQ(world.game().moves, 1);
    EXPECT_EQ(world.shell().sounds, sounds + 1) << "the move sound, and nothing else";
    EXPECT_EQ(GameControllerTovik::ticker, 0);
    EXPECT_EQ(world.TileCount(), 2) << "no new tile";
    EXPECT_EQ(world.game().score, 0);
    // No frame runs before this second attempt. It is also a move that changes nothing, as both
    // tiles are in the top row, and it still counts because the lock was never left shut.
    world.game().AttemptMoveUp();
    EXPECT_EQ(world.game().moves, 2);
}

TEST(GameController, PauseRefusesMoves) {
    MergeWorld world;
    world.SetBoard({E, 0, E, E, E, E, E, E, E, E, E, E, E, E, E, E});
    world.game().SetPause(true);
    world.game().AttemptMoveLeft();
    // Tries the second way in as well: the direct call above skips the input system, while the key
    // needs a frame to be read.
    world.input().InjectKey(platform::Key::A);
    world.Frames(1);
    EXPECT_EQ(world.game().moves, 0);
    EXPECT_EQ(world.cell(1).fill->value, 0);
    world.game().SetPause(false);
    world.game().AttemptMoveLeft();
    EXPECT_EQ(world.game().moves, 1);
    // The target cell owns the tile as soon as the attempt returns, before the glide is over, so
    // no Settle is needed.
    EXPECT_NE(world.cell(0).fill, nullptr);
}

TEST(GameController, KeysWDSAMakeTheirMovesInThatOrder) {
    MergeWorld world;
    struct KeyCase {
        platform::Key key;
        int endsIn;  // the cell a tile from the middle of the grid reaches
    };
    // Cell 5 is row 1, column 1, counted from 0. Up ends at 5 - 4 = 1, right at 5 + 2 = 7, down at
    // 5 + 8 = 13 and left at 5 - 1 = 4.
    const KeyCase cases[] = {{platform::Key::W, 1},
                             {platform::Key::D, 7},
                             {platform::Key::S, 13},
                             {platform::Key::A, 4}};
    for (const KeyCase& c : cases) {
        Board board(16, E);
        board[5] = 3;
        // Laying the board again also frees the lock that the previous key's move has shut;
        // without it the next key would be refused.
        world.SetBoard(board);
        world.input().InjectKey(c.key);
        world.Frames(1);
        ASSERT_NE(world.cell(c.endsIn).fill, nullptr) << "cell " << c.endsIn;
        EXPECT_EQ(world.cell(c.endsIn).fill->value, 3);
    }
    // Two keys in one frame: W is asked before S and moves the tile, so the lock refuses S.
    Board board(16, E);
    board[5] = 3;
    world.SetBoard(board);
    const int moves = world.game().moves;
    // S is injected before W on purpose, so that W winning cannot come from the order of the
    // injections.
    world.input().InjectKey(platform::Key::S);
    world.input().InjectKey(platform::Key::W);
    world.Frames(1);
    EXPECT_EQ(world.game().moves, moves + 1);
    EXPECT_NE(world.cell(1).fill, nullptr);
}

TEST(GameController, EmptyBoardTurnsAnAttemptIntoASpawn) {
    int none = 0;
    int small = 0;
    int large = 0;
    MergeWorld world;
    // With the shares measured in the next test, 60 rounds miss a given 20 % outcome with a chance
    // of 0.8^60, about 1.5 in a million.
    for (int round = 0; round < 60; ++round) {
        world.SetBoard(Board(16, E));
        const int score = world.game().score;
        world.game().AttemptMoveUp();
        EXPECT_EQ(world.game().moves, 0);
        EXPECT_EQ(GameControllerTovik::ticker, 0);
        const int gain = world.game().score - score;
        const int tiles = world.TileCount();
        if (tiles == 0) {
            EXPECT_EQ(gain, 0);
            ++none;
        } else {
            ASSERT_EQ(tiles, 1);
            const Board b = world.Shown();
            // Empty cells read -1, so the largest value on a board with one tile is the value of
            // that tile.
            const int value = *std::max_element(b.begin(), b.end());
            EXPECT_EQ(gain, value == 0 ? 2 : 4);
            (value == 0 ? small : large) += 1;
        }
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, 0);
}

// Over many spawns with a fixed seed: no tile 20 %, step 0 60 %, step 1 20 %, always on a free cell
// and uniformly among the free ones. Each bound is 5.5 standard deviations wide, so all of them
// together fail by chance less than once in a million runs, whatever the seed.
TEST(GameController, SpawnProbabilities) {
    MergeWorld world(/*seed=*/20261223);
    Board board = Stuck();
    // One free cell in each row and each column; the other 12 cells keep their tiles through the
    // whole run.
    const int freeCells[] = {2, 7, 8, 13};
    for (int i : freeCells) {
        board[i] = E;
    }
    world.SetBoard(board);
    GameControllerTovik& game = world.game();

    constexpr int kSpawns = 20000;
    int none = 0;
    int small = 0;
    int large = 0;
    int perCell[16] = {};
    for (int n = 0; n < kSpawns; ++n) {
        const int score = game.score;
        game.SpawnFill();
        int placedAt = -1;
        for (int i : freeCells) {
            if (world.cell(i).fill != nullptr) {
                ASSERT_EQ(placedAt, -1) << "one tile per spawn";
                placedAt = i;
            }
        }
        ASSERT_EQ(world.TileCount(), 12 + (placedAt >= 0 ? 1 : 0)) << "only free cells get a tile";
        if (placedAt < 0) {
            ASSERT_EQ(game.score, score);
            ++none;
            continue;
        }
        FillTovik* tile = world.cell(placedAt).fill;
        ASSERT_TRUE(tile->value == 0 || tile->value == 1);
        ASSERT_EQ(game.score - score, tile->value == 0 ? 2 : 4);
        (tile->value == 0 ? small : large) += 1;
        perCell[placedAt] += 1;
        // The new tile is taken away again so that each draw starts from the same four free cells.
        // The fill pointer is cleared by hand, or the cell would still look occupied to the next
        // round.
        world.runtime().Destroy(&tile->object());
        world.cell(placedAt).fill = nullptr;
        if (n % 1000 == 999) {
            world.Frames(1);
        }
    }
    auto within = [](int count, int trials, double p) {
        // The spread of a binomial count. For 20000 spawns at 0.2 the mean is 4000 and sd is about
        // 56.6, so counts from 3689 to 4311 pass.
        const double sd = std::sqrt(trials * p * (1 - p));
        return std::abs(count - trials * p) <= 5.5 * sd;
    };
    EXPECT_TRUE(within(none, kSpawns, 0.2)) << none;
    EXPECT_TRUE(within(small, kSpawns, 0.6)) << small;
    EXPECT_TRUE(within(large, kSpawns, 0.2)) << large;
    // The cell shares are measured against the tiles placed, about 16000, and not against all
    // spawns, since a spawn without a tile picks no cell.
    const int placed = small + large;
    for (int i : freeCells) {
        EXPECT_TRUE(within(perCell[i], placed, 0.25)) << "cell " << i << ": " << perCell[i];
    }
}

TEST(GameController, SpawnOnAFullBoardPlacesNothing) {
    MergeWorld world;
    world.SetBoard(Stuck());
    const int score = world.game().score;
    for (int n = 0; n < 50; ++n) {
        world.game().SpawnFill();
        world.game().StartSpawnFill();
    }
    EXPECT_EQ(world.game().score, score);
    for (int i = 0; i < 16; ++i) {
        // A second tile stacked on an occupied cell would not show in the number of filled cells,
        // but it would make this 2.
        EXPECT_EQ(world.LiveChildren(i), 1);
    }
}

TEST(GameController, WithOneFreeCellTheNewTileGoesThere) {
    MergeWorld world(/*seed=*/3);
    int placed = 0;
    for (int round = 0; round < 40; ++round) {
        Board board = Stuck();
        // The top row becomes 0, 0, 2, 3 and turns into 1, 2, 3, empty after the move left, which
        // makes C3 the single free cell.
        board[1] = board[0];  // one pair in the top row: combining it frees the cell on the right
        world.SetBoard(board);
        world.game().AttemptMoveLeft();
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(world.cell(0).fill->value, 1);
        for (int i = 0; i < 16; ++i) {
            if (i != 3) {
                ASSERT_NE(world.cell(i).fill, nullptr);
            }
        }
        placed += world.cell(3).fill != nullptr;
    }
    // A spawn leaves no tile in 20 % of cases, so about 32 of the 40 rounds fill C3. Both outcomes
    // have to occur.
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 40);
}

TEST(GameController, FullGridWithoutEqualNeighboursEndsTheGameDuringTheAttempt) {
    MergeWorld world;
    // A stored total of 100 shows that the score is added and does not replace it: 100 + 480 =
    // 580.
    world.runtime().prefs().SetInt("easy_totalEarnedXP", 100);
    world.SetBoard(Stuck());
    world.game().ReportScore(480);
    world.game().moves = 119;
    world.game().AttemptMoveUp();
    // Read straight after the attempt with no frame in between, so the end has to come from within
    // the call.
    EXPECT_EQ(world.game().isGameOver, 16);
    EXPECT_EQ(world.game().moves, 120) << "the final attempt counts as a move";
    ASSERT_EQ(world.shell().screens, std::vector<std::string>{"End"});
    platform::Preferences& prefs = world.runtime().prefs();
    EXPECT_EQ(prefs.GetInt("easy_gamesPlayed"), 1);
    EXPECT_EQ(prefs.GetInt("easy_highscore"), 480);
    EXPECT_EQ(prefs.GetInt("easy_totalEarnedXP"), 580);
    EXPECT_EQ(world.Shown(), Stuck()) << "the grid keeps its tiles";
}

TEST(GameController, FullGridWithOnePairGoesOn) {
    struct PairCase {
        const char* key;
        bool combines;
    };
    for (const PairCase c :
         {PairCase{"a", true}, PairCase{"d", true}, PairCase{"w", false}, PairCase{"s", false}}) {
        MergeWorld world;
        Board board = Stuck();
        // Cells 5 and 6 both hold 5. They are side by side, so left and right combine them, while
        // up and down meet no equal neighbours in any column.
        board[6] = board[5];  // a pair in the second row
        world.SetBoard(board);
        const std::string key = c.key;
        if (key == "a") {
            world.game().AttemptMoveLeft();
        } else if (key == "d") {
            world.game().AttemptMoveRight();
        } else if (key == "w") {
            world.game().AttemptMoveUp();
        } else {
            world.game().AttemptMoveDown();
        }
        EXPECT_LT(world.game().isGameOver, 16) << key;
        EXPECT_TRUE(world.shell().screens.empty()) << key;
        EXPECT_EQ(GameControllerTovik::objectsMoved, c.combines) << key;
        // Taken before Settle: the combined pair already counts as one tile while it is still
        // gliding.
        EXPECT_EQ(world.TileCount(), c.combines ? 15 : 16) << key;
        ASSERT_TRUE(world.Settle());
        // After a combination the settle may bring a random new tile, so the exact board is
        // compared just for the moves that change nothing.
        if (!c.combines) {
            EXPECT_EQ(world.Shown(), board) << key;
        }
    }
}

TEST(GameController, ClosingThePlayScreenMidMoveLeavesTheNextGameFree) {
    MergeWorld world;
    world.SetBoard({E, E, E, 0, E, E, E, E, E, E, E, E, E, E, E, E});
    world.game().AttemptMoveLeft();
    platform::Object& game = world.game().object();
    // Switches the controller's object off while the tile is still gliding, so that this move
    // never gets to finish in the normal way.
    game.SetActive(false);
    world.Frames(30);
    game.SetActive(true);
    world.Frames(1);
    // Switching the object on again has started a new game, with its two tiles in place of the one
    // laid above.
    EXPECT_EQ(world.TileCount(), 2);
    world.game().AttemptMoveDown();
    EXPECT_EQ(world.game().moves, 1);
}

// What a move reports as its gain (the "+N" floating up) is what the score rose by in the move,
// the merges and the new tile together, so the two never disagree.
struct GainHeard {
    // Listens to the reported play moments and keeps the measure of the move gains, in order;
    // other moments are ignored.
    void Heard(std::string_view moment, int measure) {
        if (moment == PlayEvent::kMoveGain) {
            gains.push_back(measure);
        }
    }
    std::vector<int> gains;
};

TEST(GameController, AMovesGainIsWhatTheScoreRoseByWithTheNewTile) {
    for (int round = 0; round < 20; ++round) {
        MergeWorld world;
        GainHeard heard;
        // The subscription holds the address of heard, which is declared first and therefore
        // outlives the connection at the end of the round.
        const auto connection =
            world.runtime().Service<PlayEvents>().reported().Subscribe<&GainHeard::Heard>(&heard);
        world.SetBoard({0, 0, E, E, 1, 1, E, E, E, E, E, E, E, E, E, E});
        const int before = world.game().score;
        world.game().AttemptMoveLeft();
        ASSERT_TRUE(world.Settle());
        const int rose = world.game().score - before;
        // The two pairs bring at least 2 + 4 = 6; the new tile adds 0, 2 or 4 on top, so the exact
        // rise is not fixed.
        EXPECT_GE(rose, 2 + 4) << "both pairs merged";
        // Comparing with a list of one element also requires that the whole move reports its gain
        // once, not once per merge.
        EXPECT_EQ(heard.gains, std::vector<int>{rose}) << "round " << round;
    }
}

}  // namespace
}  // namespace mergetest
