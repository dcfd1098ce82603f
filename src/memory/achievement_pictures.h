#pragma once

// The achievement badges, the guide's art and the card boards' stains, drawn by code and added to
// the picture catalogue under these names.
//
// Badges, 160 x 160: a round medallion on a transparent square, each with a symbol of its own
// (never told apart by colour alone), readable from about 100 px on dark and on light screens:
//   ach-first-pair       two cards with hearts
//   ach-first-level      a flag
//   ach-easy-run         a leaf, green
//   ach-normal-run       a card under a flip arrow, blue
//   ach-hard-run         a stopwatch, red
//   ach-silver-trophy    a silver cup
//   ach-gold-trophy      a gold cup with a star and sparkles
//   ach-sharp-eyes       an eye
//   ach-mastery          a star with rays
//   ach-perfect-level    a lightning bolt
//   ach-first-merge      two diamond tiles meeting
//   ach-tile-512, ach-tile-1024, ach-tile-2048, ach-tile-4096
//                        a merge tile of that number, turned like the board, the number upright
//   ach-high-score       rising bars and a star
//   ach-bare-hands       an open hand
//   ach-regular          a calendar page showing 10
//   ach-locked           a padlock on slate: a badge not yet earned
//   ach-secret           a question mark on a dark medallion: a hidden badge
//
// The memory game's guide:
//   guide-tab-active, guide-tab-inactive   300 x 110 tab plates, gold and translucent slate; the
//                                          scene writes the label on top
//   guide-relaxed, guide-flips, guide-clock
//                        220 x 220 pictures of the three modes on a transparent square: a leaf,
//                        a card under a flip arrow, a stopwatch
//
// The memory card boards' decor, 360 x 300, see-through (at most 45% opaque) so that it reads as
// marks on the table under the cards; always drawn the same:
//   memory-stain-0       a teal watercolour blot
//   memory-stain-1       a rose ink splash
//   memory-stain-2       an amber ring left by a wet cup
//   memory-stain-3       a violet brushed wash
void AddAchievementPictures();
