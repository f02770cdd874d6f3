// The play log for host checks: with MELVARIN_PLAY_LOG=FILE every applied score event, sounded
// melody note and booked run is written to FILE as one line led by the frame number.
#pragma once

#include <string>

class PlayLog {
public:
    // Appends "<frame> <text>" when the log is on; nothing otherwise.
    static void write(const std::string& text);
    // Whether MELVARIN_PLAY_LOG names a file.
    static bool isOn();
};
