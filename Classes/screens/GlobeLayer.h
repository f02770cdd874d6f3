// What both globe layers share: the textured sphere mesh, its program, turning it with a finger, the
// slowing spin after a fling, the blink clock, and the draw around each layer's own light uniforms.
#pragma once

#include <string>
#include <vector>

#include "stage/GLProgram.h"
#include "stage/Layer.h"
#include "stage/Texture2D.h"

class EarthEventDelegate;
struct AppUIDefinition;

class GlobeLayer : public stage::Layer {
public:
    static constexpr int kVertexCount = 2880;        // 960 triangles, not indexed
    static constexpr int kTableStride = 8;           // position, normal (unused), u, v
    static constexpr float kRadiusScale = 1.1f;      // the layers' radius: 176 x UI scale
    static constexpr float kPitchLimit = 45;         // the earth never tilts further either way
    static constexpr float kFlingThreshold = 0.05f;  // degrees per move that start a spin
    static constexpr float kSpinSeconds = 2;         // a spin slows to rest over this

    // The unit sphere: 2880 vertices of 8 floats, made once.
    static const std::vector<float>& sphereTable();

    ~GlobeLayer() override;

    // Copies the table into the layer: positions times k x radius base; the drag divisor follows.
    void setRadiusScale(float k);
    // Starts a spin at these velocities (degrees per second), slowing to rest over 2 s.
    void startAnimate(float yawSpeed, float pitchSpeed, float rollSpeed);
    void endAnimate();
    // A spin as of a fling to the right, 500 to 900 degrees per second at the start, from lrand48.
    void randomSpin();
    // One step of the spin; reports the end of it to the delegate.
    void updateAnimation(float dt);
    // Where a place lands in the layer's light map.
    virtual stage::Vec2 getPointByGeo(float longitude, float latitude) const = 0;

    void setDelegate(EarthEventDelegate* receiver) { delegate = receiver; }
    float getYaw() const { return yaw; }
    float getPitch() const { return pitch; }
    float getRoll() const { return roll; }
    float getRadius() const { return radius; }
    float getBlinkAlpha() const { return blinkAlpha; }
    int getElapsedMs() const { return elapsedMs; }
    bool isSpinning() const { return spinDuration > 0; }
    float getYawVelocity() const { return yawVelocity; }
    const std::vector<float>& getPositions() const { return positions; }
    const std::vector<float>& getTexCoords() const { return texCoords; }
    // The layer's own program, built whenever a GL context is there.
    stage::GLProgram* getGlobeProgram() const { return program.get(); }
    // The matrix turning the mesh: the angles, then the move to the window's centre.
    stage::Mat4 modelMatrix() const;

    // Every touch is the globe's (a targeted handler that swallows).
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    // Blink clock, then the spin.
    void update(float dt) override;
    void draw(stage::Renderer& renderer, const stage::AffineTransform& transform) override;
    // A new GL context after a loss rebuilds the program while the layer is on stage.
    void onEnter() override;
    void onExit() override;

protected:
    // What tells the two layers apart.
    struct Look {
        const char* vertexShader;    // shader files
        const char* fragmentShader;  // shader files
        const char* programKey;      // where the program is kept in the shader cache
        float yaw, pitch;            // start angles, degrees
        int touchPriority;           // of the targeted touch handler
        float blinkSpan;             // the blink alpha runs from blinkFloor to blinkFloor + blinkSpan
        float blinkFloor;            // and back every 3 s
    };

    GlobeLayer() = default;
    bool initGlobe(const Look& look);
    // Before the mesh is drawn (the light map may be rebuilt then).
    virtual void prepareDraw(stage::Renderer& renderer) { (void)renderer; }
    // Looks up the layer's own uniforms in the program built last.
    virtual void fetchUniforms() = 0;
    // Sets them for a draw; the program is in use.
    virtual void setLightUniforms() = 0;
    // After the program was rebuilt in a new context.
    virtual void contextRestored() {}

    stage::RefPtr<stage::Texture2D> earthTexture;  // "Earth.jpg"
    stage::RefPtr<stage::Texture2D> starTexture;   // "star32.png"
    stage::RefPtr<stage::GLProgram> program;       // built from the look's shader files
    EarthEventDelegate* delegate = nullptr;        // the scene; not owned
    AppUIDefinition* metrics = nullptr;            // shared screen metrics
    float blinkAlpha = 0;                          // from the blink clock

private:
    // Builds the program from the look's files and stores it under its key.
    void buildProgram();
    // On "event_come_to_foreground": the program again, its uniforms, then the layer's own steps.
    void reloadAfterContextLoss();
    void notifyDelegate(int event);

    Look look{};                                                 // set by initGlobe
    std::vector<float> positions;                                // kVertexCount x 3, scaled to the radius
    std::vector<float> texCoords;                                // kVertexCount x 2
    float yaw = 0, pitch = 0, roll = 0;                          // degrees
    float spinDuration = 0;                                      // s; 0 when not spinning
    float spinElapsed = 0;                                       // s
    float yawVelocity = 0, pitchVelocity = 0, rollVelocity = 0;  // degrees per second at the start
    float dragSpeedX = 0, dragSpeedY = 0;                        // degrees per move; kept from the last move
    double moveInterval = 0;                                     // s between the last two moves
    double lastTouchTime = 0;                                    // s, the app's clock
    float radiusBase = 0;                                        // 160 x UI scale
    float dragBase = 0;                                          // 5 x UI scale
    float dragDivisor = 1;                                       // drag base x radius scale
    float radius = 0;                                            // radius base x radius scale
    int elapsedMs = 0;                                           // the blink clock
};
