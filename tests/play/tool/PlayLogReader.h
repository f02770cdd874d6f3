// Reads the play log the game scene writes under MELVARIN_PLAY_LOG: one event a line, led by its
// frame number.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One line of a play log.
struct LogLine {
    int frame = 0;                    // frame of the event
    std::string kind;                 // note, score or end
    std::vector<std::string> values;  // the rest of the line
};

inline std::vector<LogLine> readLog(const std::string& path) {
    std::vector<LogLine> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        LogLine line;
        words >> line.frame >> line.kind;
        for (std::string word; words >> word;) line.values.push_back(word);
        lines.push_back(line);
    }
    return lines;
}
