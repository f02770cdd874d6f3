// The receiver of a globe layer's touch and spin events.
#pragma once

// `earthEvent`'s events; the value is always 0.
enum EarthEventCode {
    kEarthTouched = 1,  // a finger came down on the globe
    kEarthSettled = 2,  // a spin ran out, or a touch ended without a fling
};

class EarthEventDelegate {
public:
    virtual void earthEvent(int event, int value) = 0;

protected:
    // Receivers are never deleted through this interface.
    ~EarthEventDelegate() = default;
};
