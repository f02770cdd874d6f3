// Whom a sequencer tells about tempo, signature, beat and track changes.
#pragma once

#include "MIDISequencerGUIEvent.h"

namespace tonwell {

class MIDISequencer;

class MIDISequencerGUIEventNotifier {
public:
    virtual ~MIDISequencerGUIEventNotifier() = default;
    // One change of `seq`.
    virtual void Notify(const MIDISequencer* seq, MIDISequencerGUIEvent e) = 0;
    virtual bool GetEnable() const = 0;
    virtual void SetEnable(bool on) = 0;
};

}  // namespace tonwell
