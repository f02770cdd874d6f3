// Per-track event filtering.
#include "MIDISequencerTrackProcessor.h"

namespace tonwell {

bool MIDISequencerTrackProcessor::Process(MIDITimedBigMessage* msg) {
    if (mute || msg->IsNoOp()) return false;
    if (msg->IsChannelMsg() && rechannel >= 0 && rechannel < 16)
        msg->SetChannel(static_cast<unsigned char>(rechannel));
    if (transpose && (msg->IsNoteOn() || msg->IsNoteOff() || msg->IsPolyPressure())) {
        const int note = msg->GetNote() + transpose;
        if (note < 0 || note > 127) return false;
        msg->SetNote(static_cast<unsigned char>(note));
    }
    if (velocity_scale != 100 && msg->IsNoteOn()) {
        int vel = msg->GetVelocity() * velocity_scale / 100;
        // Kept a data byte, so a scaled note stays a valid MIDI message.
        vel = vel < 0 ? 0 : (vel > 127 ? 127 : vel);
        msg->SetVelocity(static_cast<unsigned char>(vel));
    }
    return !extra_proc || extra_proc->Process(msg);
}

}  // namespace tonwell
