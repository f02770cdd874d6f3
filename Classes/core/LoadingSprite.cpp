// The busy indicator of the lists: ten stars turning on a circle, with an optional caption.
#include "LoadingSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/LabelTTF.h"
#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

constexpr int kStarCount = 10;
constexpr unsigned kBatchCapacity = 29;
constexpr uint8_t kStarOpacity = 128;
constexpr int kSmallestCaption = 8;  // caption font size floor, in points

}  // namespace

LoadingSprite* LoadingSprite::create(const stage::Vec2& centre, int radius) {
    return stage::createAutoreleased<LoadingSprite>(centre, radius);
}

bool LoadingSprite::init(const stage::Vec2& centre, int circleRadius) {
    if (!Layer::init()) return false;
    // Set before layoutStars below, which takes both the circle and the star size from it.
    radius = circleRadius;
    setPosition(centre);
    starBatch = stage::SpriteBatchNode::create("star2_64.png", kBatchCapacity);
    // Without the picture `stars` stays empty, so layoutStars has nothing to place, while the
    // caption still works.
    if (starBatch) {
        addChild(starBatch);
        for (int i = 0; i < kStarCount; ++i) {
            stage::Sprite* star = stage::Sprite::createWithTexture(starBatch->getTexture());
            star->setOpacity(kStarOpacity);
            star->setColor({255, 255, 255});
            starBatch->addChild(star);
            stars.push_back(star);
        }
    }
    // Gives the stars their places and scale at once rather than at the first update.
    layoutStars();
    scheduleUpdate();
    return true;
}

void LoadingSprite::setString(const char* text) {
    if (!text) {
        // The pointer is cleared along with the removal, so the next text makes a new caption
        // instead of writing to the removed one.
        if (caption) caption->removeFromParent();
        caption = nullptr;
        return;
    }
    if (caption) {
        caption->setString(text);
        return;
    }
    // Three tenths of the radius, cut to a whole number: radius 45 gives 13, while radius 20 gives
    // 6 and is raised to 8.
    float size = static_cast<float>(std::max(kSmallestCaption, static_cast<int>(radius * 0.3)));
    caption = stage::LabelTTF::create(text, "", size);
    caption->setColor({255, 255, 255});
    caption->setPosition(0, 0);
    addChild(caption);
}

void LoadingSprite::update(float dt) {
    spinTime += dt;
    layoutStars();
}

// A tenth of pi radians a second, counter-clockwise, in whole milliseconds.
void LoadingSprite::layoutStars() {
    constexpr double pi = std::numbers::pi;
    // One second gives 1000 * pi / 10000, so a full turn takes 20 seconds. The angle comes from
    // the total time, not from steps added to each star, so the spacing cannot drift.
    double base = static_cast<double>(static_cast<long long>(spinTime * 1000)) * pi / 10000;
    for (size_t i = 0; i < stars.size(); ++i) {
        stage::Sprite* star = stars[i];
        // Stars stand 36 degrees apart; at time 0 star 3 is at 108 degrees.
        double angle = base + 2.0 * static_cast<double>(i) * pi / kStarCount;
        star->setPosition(static_cast<float>(radius * std::cos(angle)),
                          static_cast<float>(radius * std::sin(angle)));
        // A star is scaled to 0.8 of its tenth of the circumference: radius 50 gives about 25
        // points, so a picture 64 wide gets scale 0.39. A zero width would divide by zero.
        float pictureWidth = star->getContentSize().width;
        // Neighbouring stars nearly touch.
        if (pictureWidth > 0)
            star->setScale(static_cast<float>(2 * pi * radius / kStarCount * 0.8) / pictureWidth);
    }
}
