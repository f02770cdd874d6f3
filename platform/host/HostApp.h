// The desktop host's run: a window with a 60 Hz loop, or a fixed number of off-screen frames.
#pragma once

#include <functional>

#include "HostOptions.h"

namespace host {

// Sets up files, the view and the director, calls startScene, runs the loop and tears down.
// Answers the process exit code: 0, 1 when the view or a screenshot failed, 2 for a bad script.
int runHost(const HostOptions& options, const std::function<void()>& startScene);

}  // namespace host
