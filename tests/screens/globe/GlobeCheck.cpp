// Judges a screenshot of the world globe: places of the map re-projected with the globe's angles and
// radius must show the map's colours there (so a flipped map, a missing depth test letting the far
// side through, or a dead program fail), and every visible light given must shine white over the earth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "stage/Image.h"
#include "stage/Matrix.h"

namespace {

constexpr float kVPerDegree = 0.00616f;  // the mesh's v against its latitude
constexpr float kFacing = 0.35f;         // places nearer the rim are not judged
constexpr float kPi = 3.14159265f;

struct Rgb {
    int r = 0, g = 0, b = 0;  // 0..255
    // How much bluer than red-green: ocean high, land and ice low.
    float blueness() const { return float(b) - float(r + g) / 2; }
};

struct Picture {
    stage::Image image;  // RGBA, rows top first
    Rgb at(int x, int y) const {
        const std::vector<uint8_t>& p = image.getPixels();
        size_t i = (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
};

// Where a place shows on the screen, and how squarely it faces the viewer (below 0: the far side).
struct Seen {
    float x = 0, y = 0;  // picture pixels, rows top first
    float facing = -1;   // z of the unit normal towards the viewer
};

struct Globe {
    float yaw = 0, pitch = 0, radius = 0;  // as the layer holds them
    int width = 0, height = 0;             // window
    float glowX = 0, glowY = 0;            // the note glow over the globe (picture pixels)

    Seen project(float longitude, float latitude) const {
        // The mesh latitude whose v is the map's v of the place, and the mesh longitude whose u is its u.
        float u = (longitude + 180) / 360;
        u -= std::floor(u);
        float meshLongitude = (0.2511f - u) * 360 / 0.9968f;
        float meshLatitude = latitude / (180 * kVPerDegree);
        float lat = meshLatitude * kPi / 180, lon = meshLongitude * kPi / 180;
        stage::Vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        stage::Vec3 q = stage::Quaternion::fromYawPitchRoll(-yaw, -pitch, 0).toMat4().transformPoint(p);
        return {float(width) / 2 + q.x * radius, float(height) / 2 - q.y * radius, q.z};
    }
    bool judged(const Seen& seen) const {
        return seen.facing > kFacing && std::hypot(seen.x - glowX, seen.y - glowY) > 90;
    }
};

Rgb mapAt(const Picture& map, float longitude, float latitude) {
    int x = int((longitude + 180) / 360 * float(map.image.getWidth()));
    int y = int((90 - latitude) / 180 * float(map.image.getHeight()));
    return map.at(std::min(x, map.image.getWidth() - 1), std::min(y, map.image.getHeight() - 1));
}

// Pearson correlation of two series; 0 when one does not vary.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double n = double(a.size()), ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The map's colours where the places show; false after saying why.
bool checkEarth(const Picture& shot, const Picture& map, const Globe& globe) {
    std::vector<double> expected, shown;
    for (float latitude = -80; latitude <= 80; latitude += 4)
        for (float longitude = -180; longitude < 180; longitude += 4) {
            Seen seen = globe.project(longitude, latitude);
            if (!globe.judged(seen)) continue;
            expected.push_back(mapAt(map, longitude, latitude).blueness());
            shown.push_back(shot.at(int(seen.x), int(seen.y)).blueness());
        }
    double r = correlation(expected, shown);
    std::printf("globe: %zu places, colour correlation %.2f\n", expected.size(), r);
    if (expected.size() < 100 || r < 0.7) {
        std::printf("globe: the earth does not show the map where it should\n");
        return false;
    }
    return true;
}

// Each light that faces the viewer is whiter than the earth a little way off; false after saying why.
bool checkLights(const Picture& shot, const Globe& globe,
                 const std::vector<std::pair<float, float>>& lights) {
    int judged = 0;
    for (auto [longitude, latitude] : lights) {
        Seen seen = globe.project(longitude, latitude);
        if (!globe.judged(seen)) continue;
        ++judged;
        Rgb light = shot.at(int(seen.x), int(seen.y));
        int around = 255;
        for (auto [dx, dy] : {std::pair{45, 0}, {-45, 0}, {0, 45}, {0, -45}}) {
            Rgb off = shot.at(int(seen.x) + dx, int(seen.y) + dy);
            around = std::min(around, std::min({off.r, off.g, off.b}));
        }
        int white = std::min({light.r, light.g, light.b});
        std::printf("globe: light %.2f, %.2f at %d, %d: %d against %d\n", longitude, latitude, int(seen.x),
                    int(seen.y), white, around);
        if (white < around + 40) {
            std::printf("globe: no light at %.2f, %.2f\n", longitude, latitude);
            return false;
        }
    }
    if (judged == 0) std::printf("globe: no light faces the viewer\n");
    return judged > 0;
}

// "lon,lat lon,lat ..."
std::vector<std::pair<float, float>> parseLights(const std::string& text) {
    std::vector<std::pair<float, float>> lights;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        size_t comma = word.find(',');
        if (comma != std::string::npos)
            lights.emplace_back(std::stof(word.substr(0, comma)), std::stof(word.substr(comma + 1)));
    }
    return lights;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: globe_check SHOT.png EARTH.jpg YAW PITCH RADIUS \"LON,LAT ...\"\n");
        return 2;
    }
    Picture shot, map;
    if (!shot.image.initWithFile(argv[1]) || !map.image.initWithFile(argv[2])) {
        std::fprintf(stderr, "globe_check: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    Globe globe{std::stof(argv[3]), std::stof(argv[4]), std::stof(argv[5]), shot.image.getWidth(),
                shot.image.getHeight()};
    globe.glowX = float(globe.width) / 2;
    globe.glowY = 0.3f * float(globe.height);
    std::printf("globe: %s\n", argv[1]);
    bool ok = checkEarth(shot, map, globe);
    std::vector<std::pair<float, float>> lights = parseLights(argv[6]);
    if (!lights.empty()) ok = checkLights(shot, globe, lights) && ok;
    return ok ? 0 : 1;
}
