#pragma once

#include "platform/automation/console.h"

namespace platform {
class Driver;
}

// The console's view of a driven runtime: frames through the driver, touches and keys through
// its input, texts from the toolkit, screenshots from its renderer.
platform::ConsoleHooks MakeConsoleHooks(platform::Driver& driver);
