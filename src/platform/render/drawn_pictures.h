#pragma once

namespace platform {

// Registers the toolkit's own art with the picture catalogue: card faces and backs, icons and
// control parts, drawn at a size that suits them on a 1080-wide screen.
//   card-back, card-star, card-heart, card-leaf, card-sun: 240 x 320 card faces
//   card-frame: a white ring around a card, for materials to colour
//   icon-check, icon-star, knob, sparkle: small control parts
void AddDrawnPictures();

}  // namespace platform
