// A sequencer notifier that prints every change as text.
#pragma once

#include <cstdio>

#include "MIDISequencerGUIEventNotifier.h"

namespace tonwell {

class MIDISequencerGUIEventNotifierText : public MIDISequencerGUIEventNotifier {
public:
    // Prints to `out` (not closed).
    explicit MIDISequencerGUIEventNotifierText(std::FILE* out) : f(out) {}

    void Notify(const MIDISequencer* seq, MIDISequencerGUIEvent e) override;
    bool GetEnable() const override { return enabled; }
    void SetEnable(bool on) override { enabled = on; }

private:
    std::FILE* f;         // where the lines go
    bool enabled = true;  // prints only while set
};

}  // namespace tonwell
