// The names of a song's sibling files: its packed and plain forms and its lyrics share its stem.
#pragma once

#include <string>
#include <string_view>

// path with its last 4 characters (the extension) replaced by ending; a shorter path is returned as it is.
std::string replaceLastFour(const std::string& path, std::string_view ending);
