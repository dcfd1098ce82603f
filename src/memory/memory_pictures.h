#pragma once

#include <string>
#include <vector>

// The memory game's own art, drawn by code and added to the picture catalogue under these names:
//   memory-char-*         the character faces of the cards (CharacterNames), 200 x 200
//   memory-card-back, memory-card-back-dark    the back of a card, playable and out of play
//   memory-frame-lit, memory-frame-dark        the frame around a card
//   memory-card-face      the plate a character sits on
//   memory-bg-default, memory-bg-easy, memory-bg-normal, memory-bg-hard   backgrounds
//   memory-trophy-dark, memory-trophy-silver, memory-trophy-gold          record trophies
//   memory-spark          a soft dot for the card's particles
void AddMemoryPictures();

// Every character's picture name, in a fixed order; each has a body shape of its own, so two
// faces never differ by colour alone.
const std::vector<std::string>& CharacterNames();
