// The desktop host's run: a window with a 60 Hz loop, or a fixed number of off-screen frames.
#pragma once

#include <functional>
#include <string>

#include "HostOptions.h"

namespace stage {
class GLView;
}

namespace host {

// Starts the program on a ready view: hands the view to the director and runs the first scene.
using StartFunction = std::function<void(stage::GLView& view)>;
// Receives the path of a file dropped on the window.
using FileFunction = std::function<void(const std::string& path)>;
// Called once the view's GL context was replaced by a new one (the script's lose-context).
using ContextFunction = std::function<void()>;

// Sets up files and the view, calls start, runs the loop and tears down.
// Answers the process exit code: 0, 1 when the view or a screenshot failed, 2 for a bad script.
int runHost(const HostOptions& options, const StartFunction& start, const FileFunction& fileDropped = {},
            const ContextFunction& contextReplaced = {});

}  // namespace host
