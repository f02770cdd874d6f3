// Particle systems: emission by rate, capacity and duration, life and auto-removal, repeatable
// variance from lrand48; on headless EGL (skipped without it) motion, fading, growth, position
// types, blending, texture orientation and one draw call for all particles.
#include <vector>

#include "EglPictureTest.h"
#include "stage/ParticleSystem.h"
#include "stage/Random.h"

using namespace stage;

namespace {

// A system with no variance at all: every particle is alike.
ParticleSystem* plainSystem(int total, float rate, float life) {
    // Every setting but rate and life stays at what create gives. The total must be positive,
    // because create answers null for 0 and the next line would call through it.
    ParticleSystem* system = ParticleSystem::create(total);
    system->setEmissionRate(rate);
    system->setLife(life);
    return system;
}

// Steps the system `steps` times by dt.
void run(ParticleSystem* system, int steps, float dt) {
    for (int i = 0; i < steps; ++i) system->update(dt);
}

}  // namespace

TEST(ParticleSystemTest, EmitsByRateUpToCapacityForItsDuration) {
    // Expected counts are rate times time, held down by the total. Steady: 20 a second for 10
    // steps of 0.1 s is 20. Burst: 10000 / 60 would be about 166, so the 40 slots fill in one
    // step. Duration: 100 a second for 0.2 s is 20, though the run lasts 1 s. The tolerances allow
    // for rounding at step edges.
    struct Case {
        const char* name;
        int total;
        float rate, duration;
        int steps;
        float dt;
        int expected, tolerance;
        bool activeAfter;
    } cases[] = {
        {"steady rate", 100, 20, ParticleSystem::kDurationInfinity, 10, 0.1f, 20, 1, true},
        {"burst capped by capacity", 40, 10000, ParticleSystem::kDurationInfinity, 1, 1 / 60.0f, 40, 0, true},
        {"capacity holds over time", 5, 100, ParticleSystem::kDurationInfinity, 30, 0.1f, 5, 0, true},
        {"no rate emits nothing", 10, 0, ParticleSystem::kDurationInfinity, 10, 0.1f, 0, 0, true},
        {"duration ends emission", 100, 100, 0.2f, 10, 0.1f, 20, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A life of 100 s outlasts the longest run (30 steps of 0.1 s), so no particle dies and
        // the live count equals the number emitted.
        RefPtr<ParticleSystem> system(plainSystem(c.total, c.rate, 100));
        system->setDuration(c.duration);
        run(system.get(), c.steps, c.dt);
        EXPECT_NEAR(system->getParticleCount(), c.expected, c.tolerance);
        EXPECT_EQ(system->isActive(), c.activeAfter);
    }
    // A capacity of zero or less gives null rather than an empty system.
    EXPECT_EQ(ParticleSystem::create(0), nullptr);
    EXPECT_EQ(ParticleSystem::createFlower(-3), nullptr);
}

TEST(ParticleSystemTest, AFinishedBurstRemovesItselfWhenAsked) {
    for (bool autoRemove : {true, false}) {
        SCOPED_TRACE(autoRemove ? "auto-remove" : "stays");
        // The note's flower: 40 particles thrown out at once for 0.3 s, each living 1 s.
        RefPtr<Node> parent(Node::create());
        // This reference keeps the flower alive after its parent drops it, so the checks and the
        // reset below can still use it.
        RefPtr<ParticleSystem> flower(ParticleSystem::createFlower(40));
        flower->setDuration(0.3f);
        flower->setLife(1);
        flower->setLifeVar(0);
        flower->setSpeed(18.75f);
        flower->setSpeedVar(0);
        flower->setEmissionRate(10000);
        flower->setGravity(Vec2(0, 1));
        flower->setAutoRemoveOnFinish(autoRemove);
        parent->addChild(flower.get(), 30);

        // 10000 a second over 0.1 s asks for 1000 particles, so all 40 slots fill in the first
        // step.
        run(flower.get(), 1, 0.1f);
        EXPECT_EQ(flower->getParticleCount(), 40);
        // Now at 0.4 s: past the 0.3 s duration, but short of the 1 s life.
        run(flower.get(), 3, 0.1f);
        EXPECT_FALSE(flower->isActive());
        EXPECT_EQ(flower->getParticleCount(), 40);  // stopped emitting, the particles live on
        // With auto-removal on, an inactive system still stays with its parent while particles are
        // alive.
        EXPECT_EQ(flower->getParent(), parent.get());
        // 1.1 s in total, so the particles of the first step have outlived their 1 s. None
        // replaced them, as the slots were full until emission ended.
        run(flower.get(), 7, 0.1f);
        EXPECT_EQ(flower->getParticleCount(), 0);
        EXPECT_EQ(parent->getChildrenCount(), autoRemove ? 0u : 1u);

        // A finished system can be started again, even the one that has just left its parent.
        flower->resetSystem();
        EXPECT_TRUE(flower->isActive());
        run(flower.get(), 1, 0.1f);
        EXPECT_EQ(flower->getParticleCount(), 40);
    }
}

TEST(ParticleSystemTest, VarianceRepeatsOnceTheSequenceIsReset) {
    // Each call builds a new system, so the random sequence is the only thing that carries over
    // from one call to the next. The 60 steps cover 2 s, enough for many particles to be born and
    // to die.
    auto liveCounts = [] {
        RefPtr<ParticleSystem> system(plainSystem(200, 60, 0.5f));
        system->setLifeVar(0.45f);
        std::vector<int> counts;
        for (int i = 0; i < 60; ++i) {
            system->update(1 / 30.0f);
            counts.push_back(system->getParticleCount());
        }
        return counts;
    };
    Random::reset();
    std::vector<int> first = liveCounts();
    // The first run has used up part of the sequence; without this reset the second would draw
    // different lives.
    Random::reset();
    EXPECT_EQ(liveCounts(), first);
    // Lives do vary: the counts are not those of particles living exactly 0.5 s.
    RefPtr<ParticleSystem> fixed(plainSystem(200, 60, 0.5f));
    std::vector<int> fixedCounts;
    for (int i = 0; i < 60; ++i) {
        fixed->update(1 / 30.0f);
        fixedCounts.push_back(fixed->getParticleCount());
    }
    // Guards the equality above, which a system ignoring its variance would pass as well.
    EXPECT_NE(fixedCounts, first);
}

namespace {

bool red(Color4B c) {
    return c.r > 150 && c.g < 60 && c.b < 60;
}
bool green(Color4B c) {
    return c.g > 150 && c.r < 60 && c.b < 60;
}

class ParticleDrawTest : public EglPictureTest {
protected:
    ParticleDrawTest() : EglPictureTest(128, 128) {}
    // One particle with no variance, born at the emitter's position, red, 8 points, living 10 s.
    ParticleSystem* oneParticle(float x, float y) {
        // The first step of 0.01 s could emit ten, but the single slot takes one and stays
        // occupied for 10 s, so no second particle appears.
        ParticleSystem* system = plainSystem(1, 1000, 10);
        system->setStartColor({1, 0, 0, 1});
        system->setEndColor({1, 0, 0, 1});
        system->setStartSize(8);
        system->setPosition(x, y);
        return system;
    }
};

}  // namespace

TEST_F(ParticleDrawTest, ParticlesMoveFadeAndGrowAsConfigured) {
    // Red at 10 points turning blue at 2 over one life of 1 s, sent right at 40 points a second.
    ParticleSystem* system = oneParticle(30, 64);
    // These must be set before the first update, the step in which the particle is born.
    system->setLife(1);
    system->setSpeed(40);
    system->setAngle(0);
    system->setStartSize(10);
    system->setEndSize(2);
    system->setEndColor({0, 0, 1, 1});
    // Half a life passes: x is 30 + 40 * 0.5 = 50, the size is halfway from 10 to 2, so 6, and the
    // colour is half red, half blue, about 128 each.
    run(system, 50, 0.01f);
    Ink ink = frame(system).ink(Rect(0, 0, 128, 128));
    // The middle of the inked pixels stands for the particle's centre: 47 to 52 gives 49.5, within
    // the tolerance.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 50, 1);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 64, 1);
    EXPECT_NEAR(ink.width(), 6, 1);
    EXPECT_NEAR(ink.height(), 6, 1);
    Color4B middle = FramePixels(*view).at(50, 64);
    EXPECT_NEAR(middle.r, 128, 4);
    EXPECT_NEAR(middle.b, 128, 4);

    // Gravity pulls a particle at rest: half g t squared after 0.5 s.
    ParticleSystem* falling = oneParticle(64, 100);
    falling->setSpeed(0);
    falling->setGravity(Vec2(0, -40));
    // 0.5 * 40 * 0.5 * 0.5 = 5 points down, from 100 to 95.
    run(falling, 50, 0.01f);
    ink = frame(falling).ink(Rect(0, 0, 128, 128));
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 95, 1);
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1);
}

TEST_F(ParticleDrawTest, PositionTypeDecidesWhatParticlesStayWith) {
    // The particle is born at 20 + 20 = 40 on screen. Moving the emitter leaves it there for both
    // types; moving the parent to 50 carries only the relative one along, to 50 + 20 = 70.
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        bool moveParent;  // else the emitter moves
        float expectedX;
    } cases[] = {
        {"free, emitter moves", ParticleSystem::PositionType::Free, false, 40},
        {"relative, emitter moves", ParticleSystem::PositionType::Relative, false, 40},
        {"free, parent moves", ParticleSystem::PositionType::Free, true, 40},
        {"relative, parent moves", ParticleSystem::PositionType::Relative, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent(Node::create());
        parent->setPosition(20, 0);
        ParticleSystem* system = oneParticle(20, 64);
        system->setPositionType(c.type);
        parent->addChild(system);
        // The particle is born before anything moves, and no update follows the move, so the
        // second frame shows where drawing alone places it.
        system->update(0.01f);
        // The particle is 8 points wide, so its left edge plus 4 is its centre.
        EXPECT_NEAR((frame(parent.get()).ink(Rect(0, 0, 128, 128)).minX + 4), 40, 1);
        if (c.moveParent)
            parent->setPosition(50, 0);
        else
            system->setPosition(50, 64);
        Ink ink = frame(parent.get()).ink(Rect(0, 0, 128, 128));
        EXPECT_NEAR(ink.minX + 4, c.expectedX, 1);
    }
}

TEST_F(ParticleDrawTest, AdditiveParticlesAddUpAndAllShareOneDrawCall) {
    // Added to green, red gives yellow; blended normally, opaque red replaces it. The additive
    // system differs from the background in blending and needs its own draw call, while the normal
    // one joins the background's.
    struct Case {
        bool additive;
        Color4B expected;
        int drawCalls;  // systems of one texture and blend batch together
    } cases[] = {{true, {255, 255, 0, 255}, 2}, {false, {255, 0, 0, 255}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.additive ? "additive" : "normal");
        RefPtr<Node> root(Node::create());
        ParticleSystem* background = oneParticle(64, 64);  // a big green square under the red ones
        background->setStartColor({0, 1, 0, 1});
        background->setEndColor({0, 1, 0, 1});
        // Covers 14 to 114, so the red particles, which reach from 40 to 88 at most, lie wholly on
        // green.
        background->setStartSize(100);
        root->addChild(background);
        ParticleSystem* system = plainSystem(50, 10000, 10);
        system->setStartColor({1, 0, 0, 1});
        system->setEndColor({1, 0, 0, 1});
        system->setPosVar(Vec2(20, 20));
        system->setPosition(64, 64);
        system->setBlendAdditive(c.additive);
        root->addChild(system);
        background->update(0.01f);
        system->update(0.01f);
        ASSERT_EQ(system->getParticleCount(), 50);
        FramePixels pixels = frame(root.get());
        EXPECT_EQ(renderer.drawCallsLastFrame(), c.drawCalls);
        // Exact matching works even where particles overlap, since red added twice stays at 255.
        Ink ink = pixels.ink(Rect(0, 0, 128, 128), [&](Color4B p) { return p == c.expected; });
        // Makes sure there is a real area of the colour before its bounds are checked.
        EXPECT_GT(ink.count, 200);
        // Born within 20 points of the emitter (plus half a particle).
        EXPECT_GE(ink.minX, 64 - 24);
        EXPECT_LE(ink.maxX, 64 + 24);
    }
}

TEST_F(ParticleDrawTest, TexturedParticlesShowTheirPictureUpright) {
    writePng(path("half.png"), 8, 8, [](int, int y) {
        return y < 4 ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255};  // green top, red bottom
    });
    // White replaces the helper's red, so that the picture's own colours show.
    ParticleSystem* system = oneParticle(64, 64);
    system->setStartColor({1, 1, 1, 1});
    system->setEndColor({1, 1, 1, 1});
    system->setStartSize(32);
    Texture2D* texture = TextureCache::shared()->addImage("half.png");
    texture->setAliasTexParameters();
    system->setTexture(texture);
    system->update(0.01f);
    FramePixels pixels = frame(system);
    // The particle spans 48 to 80 and y grows upwards, so 74 lies well inside the upper half and
    // 54 inside the lower. A flipped picture would swap the two colours.
    EXPECT_TRUE(green(pixels.at(64, 74)));
    EXPECT_TRUE(red(pixels.at(64, 54)));
}
