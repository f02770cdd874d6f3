// Channel remapping.
#include "MIDIProcessorRechannelizer.h"

namespace tonwell {

MIDIProcessorRechannelizer::MIDIProcessorRechannelizer() {
    for (int i = 0; i < 16; ++i) map[i] = i;
}

bool MIDIProcessorRechannelizer::Process(MIDITimedBigMessage* msg) {
    if (!msg->IsChannelMsg()) return true;
    const int to = map[msg->GetChannel()];
    // SetRechanMap stores any target unchecked, so not just -1 but every value outside 0 to 15
    // drops the message here.
    if (to < 0 || to > 15) return false;
    msg->SetChannel(static_cast<unsigned char>(to));
    return true;
}

}  // namespace tonwell
