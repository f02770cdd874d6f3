// Something driven by a clock tick; only its interface exists.
#pragma once

namespace tonwell {

class MIDITick {
public:
    virtual ~MIDITick() = default;
};

}  // namespace tonwell
