// What a message filter offers: look at a message, change it, or drop it.
#pragma once

#include "MIDITimedBigMessage.h"

namespace tonwell {

class MIDIProcessor {
public:
    virtual ~MIDIProcessor() = default;
    // May change `msg`; false drops it.
    virtual bool Process(MIDITimedBigMessage* msg) = 0;
};

}  // namespace tonwell
