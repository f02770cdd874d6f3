// What both globe layers share: the textured sphere mesh, its program, turning it with a finger, the
// slowing spin after a fling, the blink clock, and the draw around each layer's own light uniforms.
#include "GlobeLayer.h"

#include <GLES2/gl2.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "EarthEventDelegate.h"
#include "stage/Director.h"
#include "stage/GLProgramCache.h"
#include "stage/GLState.h"
#include "stage/NotificationCenter.h"
#include "stage/Renderer.h"
#include "stage/TextureCache.h"
#include "stage/Touch.h"
#include "stage/TouchDispatcher.h"

namespace {

constexpr int kSegments = 32;            // around the y axis
constexpr int kBands = 16;               // pole to pole
constexpr float kStepDegrees = 11.25f;   // of both
constexpr float kVPerDegree = 0.00616f;  // how v follows latitude outside the caps
constexpr float kFlingScale = 0.01f;     // fling velocity = drag speed / this
constexpr const char* kForeground = "event_come_to_foreground";

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

// Texture v of a latitude: 0 at the north pole (the top of the picture), 0.5 at the equator.
float vOfLatitude(float latitude) {
    if (latitude >= 90) return 0;
    if (latitude <= -90) return 1;
    return 0.5f - kVPerDegree * latitude;
}

// Texture u of a longitude (atan2(z, x), degrees) before wrapping: once around, the seam at 90.
float rawU(float longitude) {
    return 0.2511f - 0.9968f * (longitude / 360);
}

// One vertex of the table at a latitude and longitude, with the u it is given.
void addVertex(std::vector<float>& table, float latitude, float longitude, float u) {
    float lat = radians(latitude), lon = radians(longitude);
    float x = std::cos(lat) * std::cos(lon), y = std::sin(lat), z = std::cos(lat) * std::sin(lon);
    if (latitude <= -90 || latitude >= 90) x = z = 0;
    table.insert(table.end(), {x, y, z, x, y, z, u, vOfLatitude(latitude)});
}

// The triangles of one segment between two longitudes: a cap triangle at each pole, two in each
// other band. The segment's u values are wrapped together, so no triangle spans the seam.
void addSegment(std::vector<float>& table, float lon0, float lon1) {
    float shift = std::floor(rawU((lon0 + lon1) / 2));
    float u0 = rawU(lon0) - shift, u1 = rawU(lon1) - shift, mid = (u0 + u1) / 2;
    for (int band = 0; band < kBands; ++band) {
        float lat0 = -90 + band * kStepDegrees, lat1 = lat0 + kStepDegrees;
        if (band == 0) {
            addVertex(table, lat0, lon0, mid);
            addVertex(table, lat1, lon1, u1);
            addVertex(table, lat1, lon0, u0);
        } else if (band == kBands - 1) {
            addVertex(table, lat0, lon0, u0);
            addVertex(table, lat0, lon1, u1);
            addVertex(table, lat1, lon0, mid);
        } else {
            addVertex(table, lat0, lon0, u0);
            addVertex(table, lat0, lon1, u1);
            addVertex(table, lat1, lon1, u1);
            addVertex(table, lat0, lon0, u0);
            addVertex(table, lat1, lon1, u1);
            addVertex(table, lat1, lon0, u0);
        }
    }
}

std::vector<float> makeSphereTable() {
    std::vector<float> table;
    table.reserve(GlobeLayer::kVertexCount * GlobeLayer::kTableStride);
    for (int segment = 0; segment < kSegments; ++segment)
        addSegment(table, segment * kStepDegrees, (segment + 1) * kStepDegrees);
    return table;
}

}  // namespace

const std::vector<float>& GlobeLayer::sphereTable() {
    static const std::vector<float> table = makeSphereTable();
    return table;
}

GlobeLayer::~GlobeLayer() {
    stage::NotificationCenter::shared()->removeObserver(this, kForeground);
}

bool GlobeLayer::initGlobe(const Look& globeLook) {
    if (!Layer::init()) return false;
    look = globeLook;
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    radiusBase = 160 * metrics->uiScale;
    dragBase = 5 * metrics->uiScale;
    lrand48();
    stage::TextureCache* textures = stage::TextureCache::shared();
    earthTexture = textures->addImage("Earth.jpg");
    starTexture = textures->addImage("star32.png");
    buildProgram();
    scheduleUpdate();
    setRadiusScale(kRadiusScale);
    yaw = look.yaw;
    pitch = look.pitch;
    setTouchEnabled(true);
    return true;
}

void GlobeLayer::buildProgram() {
    auto* built = new stage::GLProgram();
    built->autorelease();
    program = built;
    program->addAttribute(stage::GLProgram::kAttributeNamePosition, stage::GLProgram::kVertexAttribPosition);
    program->addAttribute(stage::GLProgram::kAttributeNameColor, stage::GLProgram::kVertexAttribColor);
    program->addAttribute(stage::GLProgram::kAttributeNameTexCoord, stage::GLProgram::kVertexAttribTexCoord);
    // Without a GL context the program keeps its sources and is built when a context comes.
    if (program->initWithFilenames(look.vertexShader, look.fragmentShader) && program->link())
        program->updateUniforms();
    stage::GLProgramCache::shared()->addProgram(program.get(), look.programKey);
}

void GlobeLayer::onEnter() {
    Layer::onEnter();
    stage::NotificationCenter::shared()->addObserver(this, kForeground,
                                                     [this](stage::Ref*) { reloadAfterContextLoss(); });
}

void GlobeLayer::onExit() {
    stage::NotificationCenter::shared()->removeObserver(this, kForeground);
    Layer::onExit();
}

void GlobeLayer::reloadAfterContextLoss() {
    if (program && program->reload()) program->updateUniforms();
    fetchUniforms();
    contextRestored();
}

void GlobeLayer::setRadiusScale(float k) {
    const std::vector<float>& table = sphereTable();
    radius = k * radiusBase;
    positions.clear();
    texCoords.clear();
    for (size_t i = 0; i < table.size(); i += kTableStride) {
        positions.insert(positions.end(), {table[i] * radius, table[i + 1] * radius, table[i + 2] * radius});
        texCoords.insert(texCoords.end(), {table[i + 6], table[i + 7]});
    }
    dragDivisor = dragBase * k;
}

// --- spin --------------------------------------------------------------------------------------

void GlobeLayer::startAnimate(float yawSpeed, float pitchSpeed, float rollSpeed) {
    yawVelocity = yawSpeed;
    pitchVelocity = pitchSpeed;
    rollVelocity = rollSpeed;
    spinDuration = kSpinSeconds;
    spinElapsed = 0;
}

void GlobeLayer::endAnimate() {
    spinDuration = 0;
    spinElapsed = 0;
}

void GlobeLayer::randomSpin() {
    long r = lrand48();
    lrand48();
    startAnimate(-static_cast<float>(r % 5 + 5) / kFlingScale, 0, 0);
}

void GlobeLayer::updateAnimation(float dt) {
    if (!(spinElapsed < spinDuration && spinDuration > 0.1f)) {
        spinDuration = 0;
        return;
    }
    float f = (spinDuration - spinElapsed) / spinDuration;
    yaw += f * yawVelocity * dt;
    pitch += f * pitchVelocity * dt;
    roll += f * rollVelocity * dt;
    spinElapsed += dt;
    if (spinElapsed >= spinDuration) notifyDelegate(kEarthSettled);
}

void GlobeLayer::update(float dt) {
    elapsedMs = static_cast<int>(elapsedMs + dt * 1000);
    blinkAlpha =
        static_cast<float>(std::abs(elapsedMs % 3000 - 1500)) * look.blinkSpan / 3000 + look.blinkFloor;
    updateAnimation(dt);
}

// --- touches -----------------------------------------------------------------------------------

void GlobeLayer::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, look.touchPriority, true);
}

bool GlobeLayer::onTouchBegan(stage::Touch*) {
    endAnimate();
    lastTouchTime = AppContext::getCurrentTimeFloat();
    notifyDelegate(kEarthTouched);
    return true;
}

void GlobeLayer::onTouchMoved(stage::Touch* touch) {
    // In view coordinates y grows downwards.
    stage::Vec2 delta = touch->getDelta();
    dragSpeedX = delta.x / dragDivisor;
    dragSpeedY = -delta.y / dragDivisor;
    double now = AppContext::getCurrentTimeFloat();
    moveInterval = now - lastTouchTime;
    lastTouchTime = now;
    yaw -= dragSpeedX;
    pitch = std::clamp(pitch - dragSpeedY, -kPitchLimit, kPitchLimit);
}

void GlobeLayer::onTouchEnded(stage::Touch*) {
    if (std::fabs(dragSpeedX) > kFlingThreshold)
        startAnimate(-dragSpeedX / kFlingScale, 0, 0);
    else
        notifyDelegate(kEarthSettled);
}

void GlobeLayer::notifyDelegate(int event) {
    if (delegate) delegate->earthEvent(event, 0);
}

// --- drawing -----------------------------------------------------------------------------------

stage::Mat4 GlobeLayer::modelMatrix() const {
    // Our rotations turn the other way round: the angles are negated so that a growing yaw shows
    // places further east and a negative pitch tips the north towards the viewer.
    stage::Size window = stage::Director::shared()->getWinSize();
    return stage::Mat4::translation(window.width / 2, window.height / 2, 0) *
           stage::Quaternion::fromYawPitchRoll(-yaw, -pitch, -roll).toMat4();
}

void GlobeLayer::draw(stage::Renderer& renderer, const stage::AffineTransform& transform) {
    renderer.flush();
    prepareDraw(renderer);
    if (!program) return;
    renderer.addDrawCalls(1);
    if (program->getProgram() == 0) return;
    stage::GLState::enableDepthTest(true);
    stage::GLState::enableVertexAttribs(1u << stage::GLProgram::kVertexAttribPosition |
                                        1u << stage::GLProgram::kVertexAttribTexCoord);
    program->use();
    program->setUniformMVPMatrix(renderer.getProjection() * renderer.getModelViewStack().top() *
                                 stage::Mat4::fromAffine(transform) * modelMatrix());
    stage::GLState::bindTexture2D(earthTexture ? earthTexture->getName() : 0);
    glVertexAttribPointer(stage::GLProgram::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, 0,
                          positions.data());
    glVertexAttribPointer(stage::GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0,
                          texCoords.data());
    setLightUniforms();
    stage::GLState::activeTexture(0);
    glDrawArrays(GL_TRIANGLES, 0, kVertexCount);
    stage::GLState::enableDepthTest(false);
}
