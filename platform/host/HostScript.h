// Input scripts: one command a line ("at 30 tap 240 400"), replayed at given frames.
#pragma once

#include <string>
#include <vector>

#include "InputSink.h"

namespace host {

// One thing a script does at a frame; taps and drags are expanded into touches.
struct ScriptEvent {
    enum class Kind { Touch, Key, Text, Screenshot, Dump, LoseContext };
    unsigned frame = 0;  // frame it belongs to (counted from 0)
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  // Touch: which phase
    int id = 0;                            // Touch: touch id
    float x = 0, y = 0;                    // Touch: window pixels, origin top-left
    HostKey key = HostKey::Back;           // Key: which key
    std::string file;                      // Screenshot: PNG path; Dump: text file; Text: the text typed
    int line = 0;                          // script line it came from
};

class HostScript {
public:
    // Parses a whole script; false with "line N: ..." in error (the script is then empty).
    bool parse(const std::string& text, std::string& error);
    // Every event, ordered by frame; at one frame in script order.
    const std::vector<ScriptEvent>& events() const { return events_; }
    // The frame of the last event (0 for an empty script).
    unsigned lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    // Delivers the touches and keys due up to this frame; call before the frame is stepped.
    void deliverInput(unsigned frame, InputSink& sink);
    // The screenshots due up to this frame; call after the frame is drawn.
    std::vector<std::string> takeScreenshots(unsigned frame);
    // The node-tree dumps due up to this frame; call after the frame is drawn.
    std::vector<std::string> takeDumps(unsigned frame);
    // How many context losses are due up to this frame; call before the frame is stepped.
    size_t takeContextLosses(unsigned frame);
    // Events not yet delivered or taken (the run ended before their frame).
    size_t pendingEvents() const;

private:
    // The files of the outputs of `kind` due up to this frame, from `next` on.
    std::vector<std::string> takeOutputs(ScriptEvent::Kind kind, size_t& next, unsigned frame);

    std::vector<ScriptEvent> events_;  // sorted by frame
    size_t nextInput_ = 0;             // first touch or key not yet delivered
    size_t nextShot_ = 0;              // first screenshot not yet taken
    size_t nextDump_ = 0;              // first dump not yet written
    size_t nextLoss_ = 0;              // first context loss not yet played
};

}  // namespace host
