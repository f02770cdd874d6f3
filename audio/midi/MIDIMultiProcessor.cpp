// Running a chain of processors.
#include "MIDIMultiProcessor.h"

namespace tonwell {

bool MIDIMultiProcessor::Process(MIDITimedBigMessage* msg) {
    for (MIDIProcessor* p : chain)
        if (!p->Process(msg)) return false;
    return true;
}

}  // namespace tonwell
