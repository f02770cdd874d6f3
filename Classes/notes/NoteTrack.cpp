// The path of a falling note: its column, its place at a song time, the approach and the fall past its time.
#include "NoteTrack.h"

#include <algorithm>
#include <cmath>

using stage::Vec2;

namespace {

// One axis of the corrective speed: the distance left over the time left, capped at `cap` x nominal.
float approachAxis(float gap, float nominal, float remain, float cap) {
    float v = remain > 0 ? gap / remain : nominal;
    if (cap > 0 && std::fabs(v) > std::fabs(nominal * cap)) v = nominal * cap;
    return v;
}

}  // namespace

int NoteTrack::columnX(const stage::Rect& area, int note, int base, int count) {
    int left = static_cast<int>(area.origin.x - area.size.width / 2);
    int step = std::min(std::max(note - base, 0), count);
    return static_cast<int>(left + step * area.size.width / count);
}

void NoteTrack::setColumn(const stage::Rect& area, int x) {
    start = Vec2(x, area.origin.y + area.size.height / 2);
    end = Vec2(x, std::trunc(area.origin.y - area.size.height / 2));
}

Vec2 NoteTrack::placeAt(float time, float tick) const {
    float ahead = time - tick;
    Vec2 p = end - (end - start) * (ahead / lookAhead);
    return Vec2(std::trunc(p.x), std::trunc(p.y));
}

Vec2 NoteTrack::nominalSpeed() const {
    return (end - start) * (1.0f / lookAhead);
}

Vec2 NoteTrack::approach(float remain, float dtSeconds, float cap, bool truncate) const {
    Vec2 u = nominalSpeed();
    Vec2 gap = end - position;
    if (truncate) gap = Vec2(std::trunc(gap.x), std::trunc(gap.y));
    Vec2 v(approachAxis(gap.x, u.x, remain, cap), approachAxis(gap.y, u.y, remain, cap));
    return position + v * (dtSeconds * 1000);
}

Vec2 NoteTrack::fall(float dtSeconds, float cap, int direction) const {
    float y = position.y + cap * nominalSpeed().y * dtSeconds * 1000;
    y = direction > 0 ? std::max(y, end.y) : std::min(y, end.y);
    return Vec2(position.x, y);
}

bool NoteTrack::shortOfEnd(int direction, bool truncate) const {
    float gap = end.y - position.y;
    if (truncate) gap = std::trunc(gap);
    return gap * direction < 0;
}

Vec2 NoteTrack::driftSpeed(int showDuration) const {
    return (end - start) * (1.0f / 12 / showDuration);
}
