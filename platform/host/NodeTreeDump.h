// The script command "dump FILE": the running scene's node tree as text, for checks of what a
// screen holds (kind, name, world position, visibility, label text), one node a line.
#pragma once

#include <string>

namespace host {

// Writes the running scene's tree to `file`; false when there is no scene or the file can't be written.
bool dumpNodeTree(const std::string& file);

}  // namespace host
