// The globe of the world screen: the earth lit by the places where the game is played, from the
// ranking server or, until they arrive, a built-in set; the lights are drawn into a light map.
#include "Earth3DLayer.h"

#include <cmath>

#include "AppContext.h"
#include "stage/Director.h"
#include "stage/GLState.h"
#include "stage/RenderTexture.h"
#include "stage/Sprite.h"

namespace {

constexpr int kBlueLightsFrom = 130;  // instruments from this id on show blue lights
constexpr float kLightScale = 0.6f;   // of a light sprite in the map

// A built-in light point: longitude, latitude, count and weight.
struct BuiltInPoint {
    float longitude, latitude;  // degrees
    float count;                // plays counted there (truncated when copied)
    float weight;               // brightness
};

constexpr BuiltInPoint kEnglishPoints[] = {
    {-74.0f, 40.4f, 100, 1.0f}, {-122.25f, 37.48f, 70, 0.7f}, {-77.02f, 38.54f, 100, 1.0f},
    {-87.0f, 41.5f, 80, 0.8f},  {0.1f, 51.3f, 80, 0.8f},      {151.0f, -33.0f, 50, 0.4f},
};
constexpr BuiltInPoint kChinesePoints[] = {
    {116.46f, 39.92f, 100, 1.0f}, {-122.25f, 37.48f, 70, 0.7f}, {121.29f, 31.14f, 100, 1.0f},
    {121.31f, 25.03f, 80, 0.8f},  {113.2f, 23.1f, 80, 0.8f},    {151.0f, -33.0f, 50, 0.4f},
};
// buildLightPointsArray takes its count from the English table whichever one it copies, so the
// sizes must match. A longer table must also still fit into lightPoints.
static_assert(std::size(kEnglishPoints) == std::size(kChinesePoints));

bool isChinese() {
    int language = AppContext::sharedContext()->language;
    return language == 1 || language == 2;
}

// A map coordinate truncated and wrapped into 0 .. side (side itself kept); 0 for no number.
float wrapIntoMap(double value, double side) {
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    // fmod keeps the sign of its first argument, hence the extra step for negatives. With a side
    // of 512, 600 becomes 88, and -10 stays -10 and then becomes 502.
    if (value < 0 || value > side) value = std::fmod(value, side);
    if (value < 0) value += side;
    return static_cast<float>(value);
}

}  // namespace

Earth3DLayer* Earth3DLayer::create() {
    return stage::createAutoreleased<Earth3DLayer>();
}

// Repeats what onExit does, for a globe that registered in init but was never shown and so never
// left the stage.
Earth3DLayer::~Earth3DLayer() {
    AppContext::sharedContext()->sharedMyHttpClient()->clearDelegate(this);
}

bool Earth3DLayer::init() {
    bool chinese = isChinese();
    Look look{"earthlights_ex.vsh",
              "earthlights_ex.fsh",
              kProgramKey,
              chinese ? -63.54f : 93.0f,
              chinese ? -17.92f : -19.5f,
              0,
              1.8f,
              0.1f};
    if (!initGlobe(look)) return false;
    // Needs the shader program, so it comes after initGlobe. The delegate is set after both, so a
    // failed init registers nothing.
    fetchUniforms();
    MyHttpClient* http = AppContext::sharedContext()->sharedMyHttpClient();
    http->setDelegate(this);
    http->retrieveLightInfo(false);
    return true;
}

// Nothing to do on arrival: buildLightPointsArray asks isLightsReceived at the next rebuild.
void Earth3DLayer::onMyHttpEvent(int, int) {}

void Earth3DLayer::onExit() {
    AppContext::sharedContext()->sharedMyHttpClient()->clearDelegate(this);
    GlobeLayer::onExit();
}

// Linear in both directions, with longitude 0 and latitude 0 at the centre. On a map with side
// 1024, longitude -74 and latitude 40.4 land at 301, 741.
stage::Vec2 Earth3DLayer::getPointByGeo(float longitude, float latitude) const {
    const double side = kLightMapSize;
    return stage::Vec2(wrapIntoMap((double(longitude) + 180) * side / 360, side),
                       wrapIntoMap((double(latitude) + 90) * side / 180, side));
}

void Earth3DLayer::update(float dt) {
    GlobeLayer::update(dt);
    if (rebuildCountdown <= 0) return;
    // Counts in whole milliseconds. From 30, two frames of 16 ms give 14 and then -2, which raises
    // the flag once; after that the check above returns early. The map itself is drawn later, from
    // prepareDraw.
    rebuildCountdown -= static_cast<int>(dt * 1000);
    if (rebuildCountdown <= 0) rebuildFlag = true;
}

// --- lights ------------------------------------------------------------------------------------

void Earth3DLayer::buildLightPointsArray() {
    rebuildFlag = false;
    MyHttpClient* http = AppContext::sharedContext()->sharedMyHttpClient();
    if (http->isLightsReceived()) {
        // Once lights have been received the built-in set is out of use, even if the count
        // returned is 0.
        lightCount = http->fillLightPointsInfo(lightPoints, MyHttpClient::kMaxLightPoints);
        return;
    }
    const BuiltInPoint* points = isChinese() ? kChinesePoints : kEnglishPoints;
    lightCount = static_cast<int>(std::size(kEnglishPoints));
    // The weight goes before the count here, the reverse of the built-in tables.
    for (int i = 0; i < lightCount; ++i)
        lightPoints[i] = {points[i].longitude, points[i].latitude, points[i].weight,
                          static_cast<int32_t>(points[i].count)};
}

// Read while the map is being drawn, so a change of instrument shows at the next rebuild.
const char* Earth3DLayer::lightPicture() {
    return AppContext::sharedContext()->getInstrument() >= kBlueLightsFrom ? "blue_star32.png" : "star32.png";
}

void Earth3DLayer::makeLightTexture() {
    lightTexture = nullptr;
    stage::RefPtr<stage::RenderTexture> target(stage::RenderTexture::create(kLightMapSize, kLightMapSize));
    // Called before the target is tested because it lowers rebuildFlag. Otherwise a failed render
    // texture would be tried again at each prepareDraw.
    buildLightPointsArray();
    if (!target) return;
    stage::RefPtr<stage::Node> lights(stage::Node::create());
    for (int i = 0; i < lightCount; ++i) {
        stage::Sprite* light = stage::Sprite::create(lightPicture());
        // All lights use the same picture, so if one cannot be made the rest are not tried.
        if (!light) break;
        // Each light is drawn with the same opacity and scale; count and weight do not change the
        // map.
        light->setOpacity(255);
        light->setScale(kLightScale);
        light->setPosition(getPointByGeo(lightPoints[i].longitude, lightPoints[i].latitude));
        lights->addChild(light);
    }
    target->beginWithClear(*stage::Director::shared()->getRenderer(), 0, 0, 0, 0);
    lights->visit(*stage::Director::shared()->getRenderer(), stage::AffineTransform::identity());
    target->end();
    lightTexture = target->getTexture();
}

// --- drawing -----------------------------------------------------------------------------------

void Earth3DLayer::prepareDraw(stage::Renderer&) {
    if (rebuildFlag) makeLightTexture();
}

// Locations belong to one linked program, so they must be fetched again if the program is
// replaced.
void Earth3DLayer::fetchUniforms() {
    if (!program) return;
    lightTextureLocation = program->getUniformLocation("u_lightTexture");
    blinkAlphaLocation = program->getUniformLocation("u_blinkAlpha");
}

void Earth3DLayer::setLightUniforms() {
    program->setUniform1f(blinkAlphaLocation, blinkAlpha);
    // The texture unit here and the sampler value below must both be 1. Without a light map, name
    // 0 is bound, so no earlier texture stays on that unit.
    stage::GLState::bindTexture2DN(1, lightTexture ? lightTexture->getName() : 0);
    program->setUniform1i(lightTextureLocation, 1);
}
