// A particle emitter node: quads born at a rate with varied life, speed, direction, size and colour.
#pragma once

#include <vector>

#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

namespace stage {

class ParticleSystem : public Node {
public:
    // Duration of a system that emits until stopped.
    static constexpr float kDurationInfinity = -1;
    // End size meaning "stay the start size".
    static constexpr float kStartSizeEqualToEndSize = -1;

    // What live particles stay with when the emitter moves.
    enum class PositionType {
        Free,      // the world: they stay where they were born
        Relative,  // the emitter's parent: they follow it, not the emitter
    };

    // An emitter of up to totalParticles live particles; it emits nothing until given an emission rate.
    static ParticleSystem* create(int totalParticles);
    // A preset: soft petals thrown out in every direction, fading, blended additively, emitting forever
    // at totalParticles a lifetime. Null when totalParticles is not positive.
    static ParticleSystem* createFlower(int totalParticles);
    bool initWithTotalParticles(int totalParticles);

    // Seconds the system emits (kDurationInfinity: until stopped).
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Seconds a particle lives, and the most it may differ by.
    void setLife(float seconds) { life_ = seconds; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    // Start speed in points a second, and its variance.
    void setSpeed(float speed) { speed_ = speed; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeed() const { return speed_; }
    float getSpeedVar() const { return speedVar_; }
    // Start direction in degrees counter-clockwise from +x (90 is up), and its variance.
    void setAngle(float degrees) { angle_ = degrees; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngle() const { return angle_; }
    float getAngleVar() const { return angleVar_; }
    // Particles born a second.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    // Acceleration of every particle, in points a second squared.
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    // Edge lengths in points at birth and death, and their variances.
    void setStartSize(float size) { startSize_ = size; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    void setEndSize(float size) { endSize_ = size; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    float getStartSize() const { return startSize_; }
    float getEndSize() const { return endSize_; }
    // Colours at birth and death (0..1 channels), and their variances.
    void setStartColor(const Color4F& color) { startColor_ = color; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
    const Color4F& getStartColor() const { return startColor_; }
    const Color4F& getEndColor() const { return endColor_; }
    // How far from the emitter particles may be born, in x and y.
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    const Vec2& getPosVar() const { return posVar_; }
    // The picture of every particle (null: plain squares).
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    // Additive blending (glows) instead of normal alpha blending.
    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // Removes the system from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Upper bound of live particles.
    void setTotalParticles(int count);
    int getTotalParticles() const { return totalParticles_; }

    // Particles alive now.
    int getParticleCount() const { return int(particles_.size()); }
    // True while the system emits.
    bool isActive() const { return active_; }
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();

    // Emits, then moves and ages the particles (scheduled while the system is on stage).
    void update(float dt) override;
    // One quad per particle through the renderer: all batch into one draw call.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // One live particle.
    struct Particle {
        Vec2 pos;           // offset from where the emitter was at birth, in its own space
        Vec2 origin;        // where the emitter was at birth, in the space its position type keeps
        Vec2 velocity;      // points a second
        Color4F color;      // current colour
        Color4F colorStep;  // colour change a second
        float size;         // current edge length
        float sizeStep;     // size change a second
        float timeToLive;   // seconds left
    };
    // Adds one particle born at origin (see Particle::origin).
    void addParticle(const Vec2& origin);
    // The transform of the space particles' origins are kept in.
    AffineTransform originSpace() const;

    int totalParticles_ = 0;                  // capacity
    float duration_ = kDurationInfinity;      // emitting time, or forever
    float elapsed_ = 0;                       // seconds emitted so far
    bool active_ = true;                      // emitting
    float emitCounter_ = 0;                   // seconds of emission not yet turned into particles
    float emissionRate_ = 0;                  // particles a second
    float life_ = 1, lifeVar_ = 0;            // seconds
    float speed_ = 0, speedVar_ = 0;          // points a second
    float angle_ = 90, angleVar_ = 0;         // degrees
    Vec2 gravity_;                            // points a second squared
    float startSize_ = 8, startSizeVar_ = 0;  // points
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;  // points, or the start size
    Color4F startColor_, startColorVar_{0, 0, 0, 0};             // 0..1 channels
    Color4F endColor_, endColorVar_{0, 0, 0, 0};                 // 0..1 channels
    Vec2 posVar_;                                                // points
    RefPtr<Texture2D> texture_;                                  // particle picture, or null
    bool additive_ = false;                                      // blend additively
    PositionType positionType_ = PositionType::Free;             // what live particles stay with
    bool autoRemoveOnFinish_ = false;                            // leave the parent when done
    std::vector<Particle> particles_;                            // live particles, unordered
};

}  // namespace stage
