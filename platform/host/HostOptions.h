// Command-line options of the desktop host.
#pragma once

#include <string>

namespace host {

struct HostOptions {
    int width = 480;  // window or off-screen frame size in pixels
    int height = 800;
    bool headless = false;   // render off-screen with EGL instead of opening a window
    int frames = 0;          // frames to run; 0: until closed (window) or until the script ends (headless)
    std::string screenshot;  // PNG written after the last frame (headless), empty for none
    std::string script;      // input script to replay, empty for none
    std::string assets;      // asset directory searched first, empty for the build's
    std::string writable;    // writable directory, empty for the desktop default
    std::string lang;        // language code for the activity, empty for the locale's
    std::string midi;        // MIDI file to open at start, empty for none
    std::string open;        // developer scene to open after the start ("name[:args]"), empty for none
    std::string userName;    // what the name dialog answers, empty for a dialog that answers nothing
    bool netSync = false;    // headless frames wait (bounded) until every sent request's answer is waiting
    bool help = false;       // --help was given
};

// Parses argv into options; false with a message in error for an unknown option or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
// The usage text printed for --help and after an option error.
const char* hostUsage();

}  // namespace host
