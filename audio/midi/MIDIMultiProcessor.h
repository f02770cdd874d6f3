// A chain of processors run in order; an event dropped by any member is dropped.
#pragma once

#include <vector>

#include "MIDIProcessor.h"

namespace tonwell {

class MIDIMultiProcessor : public MIDIProcessor {
public:
    // Appends a processor to the chain (not owned).
    void Add(MIDIProcessor* p) {
        if (p) chain.push_back(p);
    }
    void Clear() { chain.clear(); }
    bool Process(MIDITimedBigMessage* msg) override;

private:
    std::vector<MIDIProcessor*> chain;  // run in this order
};

}  // namespace tonwell
