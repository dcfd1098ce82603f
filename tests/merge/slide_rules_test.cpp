// How a move slides and combines the tiles of each line, seen on the whole grid in all four
// directions, and how a combining pair comes to rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "merge/merge_fixture.h"
#include "platform/core/preferences.h"

namespace mergetest {
namespace {

constexpr int E = kEmpty;

// The four cells of line `line` (0..3) of a direction, from its edge outward.
std::array<int, 4> LineCells(const std::string& key, int line) {
    std::array<int, 4> cells{};
    for (int k = 0; k < 4; ++k) {
        if (key == "w") {
            cells[k] = k * 4 + line;  // column `line`, top first
        } else if (key == "s") {
            cells[k] = (3 - k) * 4 + line;
        } else if (key == "a") {
            cells[k] = line * 4 + k;  // row `line`, left first
        } else {
            cells[k] = line * 4 + (3 - k);
        }
    }
    return cells;
}

void Attempt(GameControllerTovik& game, const std::string& key) {
    if (key == "w") {
        game.AttemptMoveUp();
    } else if (key == "d") {
        game.AttemptMoveRight();
    } else if (key == "s") {
        game.AttemptMoveDown();
    } else {
        game.AttemptMoveLeft();
    }
}

// What a line of four becomes: packed toward the edge, then equal neighbours combined from the
// edge outward, a combined tile never combining again. Also how many tiles leave their cell.
struct LineOutcome {
    std::array<int, 4> values;
    int moved;
};

LineOutcome Expected(const std::array<int, 4>& line) {
    LineOutcome out{{E, E, E, E}, 0};
    int target = -1;
    bool canCombine = false;
    for (int from = 0; from < 4; ++from) {
        if (line[from] == E) {
            continue;
        }
        if (canCombine && out.values[target] == line[from]) {
            out.values[target] += 1;
            canCombine = false;
        } else {
            ++target;
            out.values[target] = line[from];
            canCombine = true;
        }
        out.moved += target != from;
    }
    return out;
}

struct LineCase {
    std::array<int, 4> before;  // from the edge outward
    std::array<int, 4> after;
};

// The examples that define the rule; each case of a table fills one line of the same move.
const std::vector<std::array<LineCase, 4>> kExampleMoves = {
    {{{{0, 0, E, E}, {1, E, E, E}},
      {{0, 0, 0, E}, {1, 0, E, E}},
      {{0, 0, 0, 0}, {1, 1, E, E}},
      {{1, 0, 0, E}, {1, 1, E, E}}}},
    {{{{E, E, E, 2}, {2, E, E, E}},
      {{0, 1, 0, 1}, {0, 1, 0, 1}},
      {{E, 0, E, 0}, {1, E, E, E}},
      {{2, 2, 1, 1}, {3, 2, E, E}}}},
};

TEST(SlideRules, LineExamplesInEveryDirection) {
    MergeWorld world;
    for (const std::string key : {"w", "d", "s", "a"}) {
        for (const auto& move : kExampleMoves) {
            Board board(16, E);
            for (int line = 0; line < 4; ++line) {
                const auto cells = LineCells(key, line);
                for (int k = 0; k < 4; ++k) {
                    board[cells[k]] = move[line].before[k];
                }
            }
            world.SetBoard(board);
            Attempt(world.game(), key);
            const Board pending = world.Pending();
            for (int line = 0; line < 4; ++line) {
                const auto cells = LineCells(key, line);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(pending[cells[k]], move[line].after[k])
                        << "key " << key << ", line " << line << ", place " << k;
                }
            }
        }
    }
}

// Every line of up to four tiles of values 0..3 agrees with the rule, and each tile that moves is
// counted once: it goes straight to its final cell.
TEST(SlideRules, EveryLineAgreesWithTheRuleAndMovesEachTileOnce) {
    MergeWorld world;
    for (int code = 0; code < 5 * 5 * 5 * 5; ++code) {
        std::array<int, 4> line{};
        for (int k = 0, c = code; k < 4; ++k, c /= 5) {
            line[k] = c % 5 - 1;
        }
        const LineOutcome expected = Expected(line);
        for (const std::string key : {"w", "d", "s", "a"}) {
            const auto cells = LineCells(key, 2);
            Board board(16, E);
            for (int k = 0; k < 4; ++k) {
                board[cells[k]] = line[k];
            }
            world.SetBoard(board);
            Attempt(world.game(), key);
            const Board pending = world.Pending();
            std::array<int, 4> got{};
            for (int k = 0; k < 4; ++k) {
                got[k] = pending[cells[k]];
            }
            ASSERT_EQ(got, expected.values) << "line code " << code << ", key " << key;
            ASSERT_EQ(GameControllerTovik::movingObjects, expected.moved)
                << "line code " << code << ", key " << key;
            ASSERT_EQ(GameControllerTovik::objectsMoved, expected.moved > 0);
        }
    }
}

TEST(SlideRules, CombiningPairComesToRestInOrder) {
    MergeWorld world;
    // The left one stays; the right one glides three cells onto it.
    world.SetBoard({0, E, E, 0, E, E, E, E, E, E, E, E, E, E, E, E});
    FillTovik* staying = world.cell(0).fill;
    FillTovik* arriving = world.cell(3).fill;
    world.game().AttemptMoveLeft();
    ASSERT_EQ(world.cell(0).fill, arriving);
    ASSERT_EQ(world.cell(3).fill, nullptr);
    EXPECT_TRUE(arriving->shouldUpgrade);

    int frames = 0;
    while (arriving->object().localPosition() != platform::Vec3{} && frames < 60) {
        EXPECT_EQ(arriving->value, 0) << "the old value shows while it glides";
        EXPECT_FALSE(staying->object().destroyed());
        world.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 60);
    EXPECT_GT(frames, 1) << "the glide should take several frames at this speed";
    // The frame in which it rests: the new value shows, the partner is still there.
    EXPECT_EQ(arriving->value, 1);
    EXPECT_FALSE(arriving->shouldUpgrade);
    EXPECT_FALSE(staying->object().destroyed());
    // The combination scores 2; the tile placed after the move, if any, 2 or 4 more.
    int spawned = 0;
    for (int i = 1; i < 16; ++i) {
        if (world.cell(i).fill != nullptr) {
            spawned += world.cell(i).fill->value == 0 ? 2 : 4;
        }
    }
    EXPECT_EQ(world.game().score, 2 + spawned);
    world.Frames(1);
    EXPECT_EQ(world.LiveChildren(0), 1) << "the partner goes one frame after the rest";
}

struct UpgradeCase {
    int from;
    int scoreGain;
    int mothers;
    int golden;
};

TEST(SlideRules, LargeCombinationsScoreAndCountTheirMothers) {
    const UpgradeCase cases[] = {
        {8, 512, 0, 0},
        {9, 1024, 1, 0},
        {10, 2048, 0, 1},
        {11, 4096, 0, 0},
    };
    for (const UpgradeCase& c : cases) {
        MergeWorld world;
        world.runtime().prefs().SetInt("easy_mothersBuilt", 4);
        world.SetBoard({c.from, c.from, E, E, E, E, E, E, E, E, E, E, E, E, E, E});
        const int before = world.game().score;
        world.game().AttemptMoveLeft();
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(world.cell(0).fill->value, c.from + 1) << "from " << c.from;
        // The tile placed after the move may add 2 or 4.
        const int gain = world.game().score - before;
        EXPECT_TRUE(gain == c.scoreGain || gain == c.scoreGain + 2 || gain == c.scoreGain + 4)
            << "from " << c.from << ": gain " << gain;
        EXPECT_EQ(world.runtime().prefs().GetInt("easy_mothersBuilt"), 4 + c.mothers);
        EXPECT_EQ(world.runtime().prefs().GetInt("easy_mothersBuiltGolden"), c.golden);
    }
}

}  // namespace
}  // namespace mergetest
