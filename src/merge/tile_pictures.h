#pragma once

#include <string>

// The merge game's art, drawn by code and added to the picture catalogue under these names:
//   merge-tile-0 ... merge-tile-17  one tile per value step, showing 2, 4, 8, ... (step v shows
//                                   2 to the power v + 1); steps 10 and 11 are the special tiles
//   merge-cell                      an empty cell
//   merge-mark                      the phaser's mark on an occupied cell
//   merge-phaser-on, merge-phaser-off  the phaser toggle's two looks
//   merge-bg-default, merge-bg-easy, merge-decor  the backgrounds and the play decor
//   merge-portrait-0 ... merge-portrait-2  the mastery portraits
// The grid is shown turned by 45 degrees, so the digits are drawn turned back by the same angle
// and read upright on screen.
inline constexpr int kMergeTileSteps = 18;

std::string MergeTilePictureName(int step);
void AddMergePictures();
