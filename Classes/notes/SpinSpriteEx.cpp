// The spin sprite: a ring of pieces that turns, swells when a note plays, and flies apart.
#include "SpinSpriteEx.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "AppContext.h"
#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

// Places pieces around a stored centre and recomputes them from a few numbers: the total time
// turns the rings and the pump swells them. init settles the type, its randoms and the pieces,
// then makeLayout runs on every update and move. At rest fireNote sets the pump and it drains to
// zero; after fireNoteToEnd it grows instead, until the sprite removes itself from its parent. In
// flight the pieces also fade, and some variants change from a ring to a row.
constexpr double kPi = std::numbers::pi;
constexpr unsigned kBatchCapacity = 29;
// Longer than the 1.47 s flight, so 1 - pump / kFadeS stays above zero and the opacity never goes
// negative before its conversion to a byte.
constexpr double kFadeS = 1.5;  // flight time over which the pieces would fade out entirely

// The picture, opacity and count of a type's pieces.
struct PieceLook {
    const char* picture;  // file
    int opacity;          // at rest
    int count;            // N
};

}  // namespace

SpinSpriteEx* SpinSpriteEx::create(const stage::Vec2& position, int radius, int type) {
    auto* sprite = new SpinSpriteEx();
    // init already lays the pieces out, so centre, radius and type must be set before it runs.
    sprite->centre = position;
    sprite->radius = static_cast<float>(radius);
    sprite->type = type;
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool SpinSpriteEx::init() {
    if (!Layer::init()) return false;
    // choosePieces narrows this to 0 to 7 for types 2 and 4, 0 to 3 for type 0, and 1 for type 5.
    variant = ::lrand48();
    if (type == kGlobeType) {
        type = static_cast<int>(::lrand48() % 8);
        globe = 1;
    } else {
        // The remainder keeps the sign in C++, so a second step is needed: -3 stays -3, then
        // becomes 5.
        type = (type % 8 + 8) % 8;
        globe = 0;
    }
    secondRandom = ::lrand48() % 15;
    const char* picture = choosePieces();
    batch = stage::SpriteBatchNode::create(picture, kBatchCapacity);
    if (batch) {
        // These pieces stay invisible until a flight, when makeLayout sets their opacity from
        // pieceOpacity.
        int opacity = type == 7 || globe ? 0 : pieceOpacity;
        for (int k = 0; k < pieceCount; ++k) {
            stage::Sprite* piece = stage::Sprite::createWithTexture(batch->getTexture());
            piece->setColor({255, 255, 255});
            piece->setOpacity(static_cast<uint8_t>(opacity));
            batch->addChild(piece);
            pieces.push_back(piece);
        }
    }
    pump = totalTime = 0;
    flying = morePower = 0;
    startAngle = static_cast<float>(static_cast<double>(::lrand48() % 360) * kPi / 180);
    makeLayout();
    if (batch) addChild(batch);
    scheduleUpdate();
    return true;
}

const char* SpinSpriteEx::choosePieces() {
    PieceLook look{};
    switch (type) {
        case 1:
        case 7:
            look = {"arrow_128.png", 128, 2};
            break;
        case 2:
            // In flight, variants 4 to 7 form a row and 0 to 3 a ring.
            variant = ::lrand48() % 8;
            look = {::lrand48() % 2 ? "star4_128.png" : "star3_128.png", 90, 10};
            break;
        case 3:
            look = {"arrow_4_128.png", 128, 2};
            break;
        case 4:
            variant = ::lrand48() % 8;
            look = {::lrand48() % 2 ? "star64.png" : "star2_64.png", 90, 10};
            break;
        case 5:
            // 3 of the 15 values give the flower, so one in five.
            flowerPiece = secondRandom <= 2;
            look = flowerPiece ? PieceLook{"flower2.png", 90, 1} : PieceLook{"ring_128.png", 128, 1};
            variant = 1;
            break;
        case 6:
            look = {"flower_1_128.png", 80, 10};
            break;
        default:
            // Only type 0 gets here, as init has brought the type into 0 to 7.
            variant %= 4;
            look = AppContext::sharedContext()->getInstrument() > 129
                       ? PieceLook{"red_star32.png", 80, 10}
                       : PieceLook{"butterfly_1_128.png", 170, 10};
            break;
    }
    pieceOpacity = look.opacity;
    pieceCount = look.count;
    return look.picture;
}

void SpinSpriteEx::setPosition(const stage::Vec2& position) {
    centre = position;
    makeLayout();
}

void SpinSpriteEx::fireNote(int, int, int, bool) {
    // Set, not added: notes in quick succession restart the swell instead of piling it up.
    pump = kPulse;
}

void SpinSpriteEx::fireNoteToEnd() {
    // From here the pump counts seconds flown rather than a decaying swell, so it starts at zero.
    pump = 0;
    flying = 1;
    morePower = 0;
}

void SpinSpriteEx::fireNoteToEndMorePower() {
    fireNoteToEnd();
    // Must follow fireNoteToEnd, which clears the flag.
    morePower = 1;
}

bool SpinSpriteEx::isHitInside(const stage::Vec2& p) const {
    // The distance is cut to whole points, so 50.9 still counts as inside a radius of 50.
    return static_cast<int>(std::hypot(p.x - centre.x, p.y - centre.y)) <= radius;
}

void SpinSpriteEx::update(float dt) {
    updateDeltaTime(dt);
}

void SpinSpriteEx::updateDeltaTime(double dt) {
    totalTime += dt;
    if (!flying) {
        pump -= dt;
    } else {
        pump += dt;
        if (pump >= kFlightS) {
            pump = 0;
            // This may free the sprite, so no member may be touched afterwards.
            removeFromParentAndCleanup(true);
            return;
        }
    }
    if (pump < 0) pump = 0;
    makeLayout();
}

bool SpinSpriteEx::fliesAsRow() const {
    if (!flying) return false;
    if (type == 2 || type == 4) return variant >= 4;
    // Values 4 to 14 fly as a row, 11 of 15.
    if (type == 0 || type == 6) return secondRandom > 3;
    return false;
}

void SpinSpriteEx::makeLayout() {
    if (pieces.empty()) return;
    if (fliesAsRow())
        layoutRow();
    else if (type == 2 || type == 4)
        layoutStarRing();
    else if (type == 0 || type == 6)
        layoutPlainRing();
    else if (type == 5)
        layoutSingle();
    else
        layoutArrows();
    if (!flying) return;
    // Opacity 90 is down to 45 at 0.75 s.
    auto opacity = static_cast<uint8_t>(static_cast<int>(pieceOpacity * (1 - pump / kFadeS)));
    for (stage::Sprite* piece : pieces) piece->setOpacity(opacity);
}

// Half a turn every 10 s at rest; in flight every 1 s (odd variants) or 2 s, the pieces spreading
// by piece (variants 0 to 2) or all far out (variant 3).
void SpinSpriteEx::layoutStarRing() {
    double period = !flying ? 10000 : variant % 2 ? 1000 : 2000;
    double turn = static_cast<double>(static_cast<long long>(totalTime * 1000)) * kPi / period + startAngle;
    std::vector<double> grow(pieces.size(), 0.5 * radius);
    // Variants 0 to 2 open into a spiral: of ten pieces the first gains 1.2 radii per second, the
    // last 12.
    for (size_t k = 0; flying && k < grow.size(); ++k)
        grow[k] = variant <= 2 ? static_cast<double>(k + 1) * 1.2 * radius : 6.0 * radius;
    layoutRing(turn, grow);
}

// Half a turn every 10 s, with no start angle.
void SpinSpriteEx::layoutPlainRing() {
    // The angle jumps back to zero every 10 s, unseen: ten equal pieces stand 36 degrees apart, so
    // after half a turn each place is filled by another piece.
    double turn = static_cast<double>(static_cast<long long>(totalTime * 1000) % 10000) * kPi / 10000;
    layoutRing(turn, std::vector<double>(pieces.size(), (flying ? 5.0 : 0.5) * radius));
}

void SpinSpriteEx::layoutRing(double turn, const std::vector<double>& grow) {
    auto n = static_cast<double>(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
        double ringRadius = radius + pump * grow[k];
        double a = turn + static_cast<double>(k) * 2 * kPi / n;
        pieces[k]->setPosition(centre.x + static_cast<float>(ringRadius * std::cos(a)),
                               centre.y + static_cast<float>(ringRadius * std::sin(a)));
        // Each piece fills 80% of its share of the circle: ten pieces at ring radius 100 have 62.8
        // each and are made 50.3 wide.
        fitPiece(pieces[k], 0.8 * (2 * kPi * ringRadius / n));
    }
}

// The middle pieces fly furthest, unless a star type's variant sends them all far.
void SpinSpriteEx::layoutRow() {
    int n = static_cast<int>(pieces.size());
    // Rows of these types have variants 4 to 7, so only variant 6 qualifies.
    bool allFar = (type == 2 || type == 4) && variant % 3 == 0;
    for (int k = 0; k < n; ++k) {
        // With ten pieces, piece 5 gets 5.5 x 1.2 = 6.6 radii per second and piece 0 gets 0.6.
        double grow = allFar ? 6.0 * radius : (n / 2 - std::abs(k - n / 2) + 0.5) * 1.2 * radius;
        double reach = radius + pump * grow;
        pieces[k]->setPosition(centre.x + static_cast<float>(0.3 * reach * (k - n / 2 + 0.5)),
                               centre.y - static_cast<float>(0.3 * reach));
        fitPiece(pieces[k], kPi * reach / n);
    }
}

void SpinSpriteEx::layoutArrows() {
    int reach = static_cast<int>((flying ? 10 : 0.5) * radius);
    if (morePower) reach *= 2;
    if (type == 3) reach = static_cast<int>(1.5 * reach);
    double distance = radius + reach * pump;
    // Based on the resting radius, not the distance, so the arrows keep their size as they part.
    double width = 0.8 * (2 * kPi * radius / 4) * (morePower ? 2 : 1);
    for (size_t k = 0; k < pieces.size() && k < 2; ++k) {
        pieces[k]->setPosition(centre.x + static_cast<float>(k == 0 ? distance : -distance), centre.y);
        pieces[k]->setRotation(k == 0 ? 0 : 180);
        fitPiece(pieces[k], width);
    }
}

void SpinSpriteEx::layoutSingle() {
    int reach = static_cast<int>((flying ? 10 : 0.5) * 1.4 * radius);
    if (morePower) reach *= 2;
    stage::Sprite* piece = pieces[0];
    // More power doubles the reach and then the whole width, so the growth is four times as large.
    fitPiece(piece, (2.2 * radius + reach * pump) * (morePower ? 2 : 1));
    float sink = flying && flowerPiece ? static_cast<float>(static_cast<int>(0.8 * reach * pump * 0.5)) : 0;
    piece->setPosition(centre.x, centre.y - sink);
}

void SpinSpriteEx::fitPiece(stage::Sprite* piece, double width) const {
    // All pieces share one texture, so the first one's width serves for each; a zero width would
    // break the division.
    float pictureWidth = pieces[0]->getContentSize().width;
    if (pictureWidth > 0) piece->setScale(static_cast<float>(width / pictureWidth));
}
