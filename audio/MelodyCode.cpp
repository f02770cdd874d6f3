// The melody code stored with each song: which channels carry its melody and whether it sounds an octave up.
#include "MelodyCode.h"

MelodyCode MelodyCode::decode(int code) {
    // Codes up to 100 hold one channel; above, the hundreds name a second one (0: none).
    int second = code > 100 ? code % 10000 / 100 : 0;
    return {code % 100, second != 0 ? second : -1, code > 9999};
}
