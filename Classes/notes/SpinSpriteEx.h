// The spin sprite: a ring of pieces that turns, swells when a note plays, and flies apart and
// vanishes when told.
#pragma once

#include <vector>

#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

// The layer stays at its parent's origin; its pieces stand around the stored position.
class SpinSpriteEx : public stage::Layer {
public:
    static constexpr int kGlobeType = 100;    // asks for a random type with pieces starting transparent
    static constexpr double kFlightS = 1.47;  // flight time before the sprite leaves
    static constexpr double kPulse = 0.3;     // pump given by fireNote

    // A sprite of `type` around `position`, its update running, autoreleased; null on failure.
    static SpinSpriteEx* create(const stage::Vec2& position, int radius, int type);
    // Draws the type's variant, pictures and start angle, builds the pieces and lays them out.
    bool init() override;

    // Stores the position and lays the pieces out again (the layer itself does not move).
    void setPosition(const stage::Vec2& position) override;
    using Layer::setPosition;
    const stage::Vec2& getPosition() const { return centre; }
    // A swell that decays with the frame time (the arguments are not used).
    void fireNote(int note, int channel, int velocity, bool on);
    // Flies apart and leaves after 1.47 s.
    void fireNoteToEnd();
    // Flies apart twice as far, with pieces twice the size.
    void fireNoteToEndMorePower();
    // Whether p is within the radius of the position.
    bool isHitInside(const stage::Vec2& p) const;
    // Advances the time and the pump.
    void update(float dt) override;
    void updateDeltaTime(double dt);
    // Places, turns, scales and (in flight) fades every piece.
    void makeLayout();

    int getType() const { return type; }
    bool isGlobe() const { return globe != 0; }
    long getVariant() const { return variant; }
    long getSecondRandom() const { return secondRandom; }
    int getPieceCount() const { return pieceCount; }
    int getPieceOpacity() const { return pieceOpacity; }
    const std::vector<stage::Sprite*>& getPieces() const { return pieces; }
    float getRadius() const { return radius; }
    double getPump() const { return pump; }
    double getTotalTime() const { return totalTime; }
    bool isFlying() const { return flying != 0; }
    bool isMorePower() const { return morePower != 0; }
    float getStartAngle() const { return startAngle; }

private:
    // Picture, opacity and count of the type, drawing the type's further randoms.
    const char* choosePieces();
    // Lays the pieces on a circle; `turn` is the base angle, `grow` the swell per unit of pump.
    void layoutRing(double turn, const std::vector<double>& grow);
    // The flight row: pieces rising and spreading from the middle.
    void layoutRow();
    void layoutArrows();
    void layoutSingle();
    // Base angle and per-piece swell of the rings of types 2 and 4, or 0 and 6.
    void layoutStarRing();
    void layoutPlainRing();
    // Whether this flight flies as a row instead of a ring.
    bool fliesAsRow() const;
    // Scales a piece to `width` points.
    void fitPiece(stage::Sprite* piece, double width) const;

    int type = 0;                             // 0 to 7
    unsigned char globe = 0;                  // made from type 100
    long variant = 0;                         // lrand48, then narrowed by the type
    long secondRandom = 0;                    // lrand48 % 15
    int pieceCount = 0;                       // N
    int pieceOpacity = 0;                     // the type's opacity
    stage::SpriteBatchNode* batch = nullptr;  // child holding the pieces, or null
    std::vector<stage::Sprite*> pieces;       // children of batch
    float startAngle = 0;                     // radians
    stage::Vec2 centre;                       // the stored position
    float radius = 0;                         // r
    double pump = 0;                          // p, seconds
    double totalTime = 0;                     // seconds since init
    unsigned char flying = 0;                 // sent flying
    unsigned char morePower = 0;              // sent flying with more power
    bool flowerPiece = false;                 // type 5 with the sinking flower picture
};
