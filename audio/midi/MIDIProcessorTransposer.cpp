// Note transposition per channel.
#include "MIDIProcessorTransposer.h"

namespace tonwell {

void MIDIProcessorTransposer::SetAllTranspose(int amount) {
    for (int& t : transpose) t = amount;
}

bool MIDIProcessorTransposer::Process(MIDITimedBigMessage* msg) {
    // Poly pressure names a note too, so it moves along with the notes; everything else passes
    // unchanged. Note 120 raised by 12 gives 132 and is dropped.
    if (!msg->IsNoteOn() && !msg->IsNoteOff() && !msg->IsPolyPressure()) return true;
    const int note = msg->GetNote() + transpose[msg->GetChannel()];
    if (note < 0 || note > 127) return false;
    msg->SetNote(static_cast<unsigned char>(note));
    return true;
}

}  // namespace tonwell
