#pragma once

// The app's icon: a card with a star leaning on a merge tile, on the night-blue square of the
// title screens. The build draws it at every size the desktop asks for; a window draws its own.

#include "platform/render/surface.h"

// A square picture of size × size pixels with a transparent surround; null when out of memory.
platform::SurfacePtr DrawAppIcon(int size);

// Catalogues the icon as the picture "app-logo", for the screens that carry the app's name (the
// gate, the loading screen).
void AddAppLogo();
