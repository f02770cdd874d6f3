// The names of a song's sibling files: its packed and plain forms and its lyrics share its stem.
#include "SongPath.h"

std::string replaceLastFour(const std::string& path, std::string_view ending) {
    if (path.size() < 4) return path;
    return path.substr(0, path.size() - 4).append(ending);
}
