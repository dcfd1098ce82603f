#pragma once

#include <SDL.h>

namespace platform {

// Whether BlendRow is the fast one (SSE2): only then is a picture blended directly into the
// output instead of through the renderer. Elsewhere (the browser build) the renderer blends.
#if defined(__SSE2__)
inline constexpr bool kBlendsDirectly = true;
#else
inline constexpr bool kBlendsDirectly = false;
#endif

// Blends count pixels of see-through ARGB8888 over as many others, to the byte as the software
// renderer's blit does: a see-through pixel leaves the one beneath, an opaque one replaces it,
// and in between each colour becomes (source × alpha >> 8) + (beneath × (255 − alpha) >> 8),
// the alpha (alpha × 255 >> 8) + (beneath's alpha × (255 − alpha) >> 8). Four pixels at a time
// where SSE2 is at hand, about five times as fast as the renderer's own.
void BlendRow(const Uint32* source, Uint32* beneath, int count);

}  // namespace platform
