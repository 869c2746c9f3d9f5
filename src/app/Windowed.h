#pragma once
#include <iosfwd>

#include "app/App.h"

namespace app {

// Opens the window with the desktop configuration (overridden by the options for this run) and runs the
// frame loop around `session`; reports a missing display or OpenGL on `err` and returns 1 then.
int runWindowed(engine::Engine& engine, const Options& options, Session& session, std::ostream& err);

}  // namespace app
