// Particle emission, motion and drawing; every variance draws from the POSIX lrand48 sequence.
#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace stage {

namespace {

// A number in -1 .. 1 from lrand48 (0 .. 2^31).
float random11() {
    // Dividing by 2^30 and subtracting 1 maps 0 to -1 and 2^30 to 0; the largest value rounds up
    // to 2^31 as a float, so 1 itself can come out.
    return float(::lrand48()) / 1073741824.0f - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// base + variance x a random number in -1 .. 1, per channel, kept in 0..1.
Color4F varied(const Color4F& base, const Color4F& variance) {
    // Each channel draws a number even when its variance is 0, so changing a colour variance does
    // not shift later draws in the sequence.
    float r = clamp01(base.r + variance.r * random11());
    float g = clamp01(base.g + variance.g * random11());
    float b = clamp01(base.b + variance.b * random11());
    return {r, g, b, clamp01(base.a + variance.a * random11())};
}

uint8_t byteOf(float channel) {
    // Clamping first keeps the cast within 0..255; 0.5 gives 127.5, which rounds to 128.
    return uint8_t(std::lround(clamp01(channel) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(int totalParticles) {
    auto* system = new ParticleSystem();
    if (!system->initWithTotalParticles(totalParticles)) {
        delete system;
        return nullptr;
    }
    // Only an initialised system enters the autorelease pool, so the failure path above can delete
    // it directly.
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createFlower(int totalParticles) {
    ParticleSystem* system = create(totalParticles);
    if (!system) return nullptr;
    // Around the default angle of 90, a variance of 180 covers the full circle.
    system->setAngleVar(180);
    system->setSpeed(60);
    system->setSpeedVar(15);
    system->setLife(1.5f);
    system->setLifeVar(0.5f);
    system->setStartSize(24);
    system->setStartSizeVar(8);
    system->setEndSize(8);
    system->setStartColor({1, 0.85f, 0.5f, 1});
    system->setStartColorVar({0.15f, 0.15f, 0.3f, 0});
    system->setEndColor({1, 0.5f, 0.3f, 0});
    // Must follow setLife, whose value it reads: 30 particles over 1.5 seconds give 20 births a
    // second.
    system->setEmissionRate(float(totalParticles) / system->getLife());
    system->setBlendAdditive(true);
    return system;
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (totalParticles <= 0) return false;
    setTotalParticles(totalParticles);
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    totalParticles_ = std::max(count, 0);
    // Shrinking drops particles from the back of an unordered list, so not necessarily the oldest.
    if (int(particles_.size()) > totalParticles_) particles_.resize(size_t(totalParticles_));
    particles_.reserve(size_t(totalParticles_));
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::update(float dt) {
    dt = std::max(dt, 0.0f);  // a clock stepping back must not un-age particles
    if (active_) {
        bool forever = duration_ == kDurationInfinity;
        // Only the part of the step that lies within the duration emits.
        float emitting = forever ? dt : std::clamp(duration_ - elapsed_, 0.0f, dt);
        if (emissionRate_ > 0 && getParticleCount() < totalParticles_) {
            float interval = 1 / emissionRate_;
            // Computed once, so all particles born in this step share the emitter's current place.
            Vec2 origin = originSpace().apply(Vec2());
            emitCounter_ += emitting;
            // At 20 a second the interval is 0.05, so a counter of 0.12 yields two particles and
            // carries 0.02 into the next step. If capacity ends the loop first, the unspent time
            // stays and emits once there is room.
            for (; getParticleCount() < totalParticles_ && emitCounter_ > interval; emitCounter_ -= interval)
                addParticle(origin);
        }
        elapsed_ += dt;
        if (!forever && elapsed_ >= duration_) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, and i stays put because that particle has not been
            // aged yet in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already affects this step's movement: from
        // rest, -100 over 0.1 seconds gives -10 and a move of -1.
        p.velocity = p.velocity + gravity_ * dt;
        p.pos = p.pos + p.velocity * dt;
        p.color = {p.color.r + p.colorStep.r * dt, p.color.g + p.colorStep.g * dt,
                   p.color.b + p.colorStep.b * dt, p.color.a + p.colorStep.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        ++i;
    }
    // Last: removal may end this node's life once the callback returns.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_) removeFromParentAndCleanup(true);
}

void ParticleSystem::addParticle(const Vec2& origin) {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    // The floor only guards the divisions below; a particle with no life left is still removed by
    // the ageing loop of the same update.
    float ttl = std::max(p.timeToLive, 1e-6f);
    p.origin = origin;
    // Drawn in its own statement because the evaluation order of constructor arguments is
    // unspecified, which could swap the x and y draws.
    float x = posVar_.x * random11();
    p.pos = Vec2(x, posVar_.y * random11());
    float radians = (angle_ + angleVar_ * random11()) * std::numbers::pi_v<float> / 180;
    float speed = speed_ + speedVar_ * random11();
    p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    p.color = varied(startColor_, startColorVar_);
    Color4F end = varied(endColor_, endColorVar_);
    // Steps are per second: alpha going from 1 to 0 over 2 seconds changes by -0.5.
    p.colorStep = {(end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                   (end.a - p.color.a) / ttl};
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    // The sentinel makes the size step 0 and skips a random draw, unlike a zero variance.
    float endSize =
        endSize_ == kStartSizeEqualToEndSize ? p.size : std::max(0.0f, endSize_ + endSizeVar_ * random11());
    p.sizeStep = (endSize - p.size) / ttl;
    particles_.push_back(p);
}

AffineTransform ParticleSystem::originSpace() const {
    // Used both at birth and when drawing, so changing the position type reinterprets the origins
    // of live particles.
    return positionType_ == PositionType::Free ? nodeToWorldTransform() : nodeToParentTransform();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) return;
    // A particle sits at its offset from where the emitter was at birth; seen from where the emitter is now.
    AffineTransform toNode = originSpace().inverse();
    BlendFunc blend = additive_ ? BlendFunc::additive : BlendFunc::alpha;
    for (const Particle& p : particles_) {
        // If the unrotated, unscaled emitter moves from x 100 to 130, a free particle's origin
        // maps to -30 here, cancelling the move that transform adds.
        Vec2 c = p.pos + toNode.apply(p.origin);
        float h = p.size / 2;
        Color4B color{byteOf(p.color.r), byteOf(p.color.g), byteOf(p.color.b), byteOf(p.color.a)};
        auto corner = [&](float dx, float dy, float u, float v) {
            Vec2 w = transform.apply(Vec2(c.x + dx, c.y + dy));
            return Vertex{w.x, w.y, color, u, v};
        };
        renderer.drawQuad(
            Quad{corner(-h, -h, 0, 1), corner(h, -h, 1, 1), corner(-h, h, 0, 0), corner(h, h, 1, 0)},
            texture_.get(), blend);
    }
}

}  // namespace stage
