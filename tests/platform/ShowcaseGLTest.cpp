// The GL showcase on headless EGL: a particle flower, a render texture painted inside another node's
// draw and shown by a sprite, and a program of our own mixing two texture units over depth-tested
// quads under a perspective projection; saved as gl.png, checked where each was drawn, and drawn
// again after a simulated context loss. Skipped where no EGL display can be made.
#include <GLES2/gl2.h>

#include <cmath>
#include <filesystem>

#include "EglPictureTest.h"
#include "stage/GLProgramCache.h"
#include "stage/GLState.h"
#include "stage/NotificationCenter.h"
#include "stage/ParticleSystem.h"
#include "stage/Random.h"
#include "stage/RenderTexture.h"
#include "stage/Sprite.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr const char* kProgramKey = "kShowcaseMixProgram";

const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_second;
uniform float u_mix;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = mix(texture2D(u_texture, v_texCoord), texture2D(u_second, v_texCoord), u_mix);
}
)";

// A perspective camera under which the z = 0 plane shows at the engine's points.
Mat4 cameraOverPoints() {
    float eye = (kHeight / 2.0f) / std::tan(30.0f * 3.14159265f / 180);
    return Mat4::perspective(60, float(kWidth) / kHeight, 1, 2000) *
           Mat4::translation(-kWidth / 2.0f, -kHeight / 2.0f, -eye);
}

// Draws 3D quads with its own program from shader files: red on unit 0 and blue on unit 1 mixed by a
// uniform, depth-tested, as the globe layer draws. Rebuilds its program when the app comes back with
// a new GL context.
class MixedQuads : public Node {
public:
    ~MixedQuads() override { NotificationCenter::shared()->removeAllObservers(this); }
    bool init() override {
        red_ = TextureCache::shared()->addImage("mix_red.png");
        blue_ = TextureCache::shared()->addImage("mix_blue.png");
        NotificationCenter::shared()->addObserver(this, "event_come_to_foreground",
                                                  [this](Ref*) { buildProgram(); });
        return red_ && blue_ && buildProgram();
    }
    // Programs built so far.
    int builds() const { return builds_; }
    GLProgram* program() const { return program_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override {
        renderer.flush();
        GLState::enableDepthTest(true);
        GLState::enableVertexAttribs(1u << GLProgram::kVertexAttribPosition |
                                     1u << GLProgram::kVertexAttribTexCoord);
        program_->use();
        GLState::bindTexture2DN(0, red_->getName());
        GLState::bindTexture2DN(1, blue_->getName());
        program_->setUniform1i(program_->getUniformLocation("u_second"), 1);
        GLState::activeTexture(0);
        Mat4 view = cameraOverPoints() * Mat4::fromAffine(transform);
        // Nearer first, then the farther one across it: depth keeps the nearer in front.
        quad(view * Mat4::translation(390, 250, 30) * Mat4::scaling(60, 60, 1), 0.25f);
        quad(view * Mat4::translation(420, 230, 0) * Mat4::scaling(60, 60, 1), 1);
        // Turned towards the viewer on its right: perspective makes that side taller.
        quad(view * Mat4::translation(400, 90, 0) * Mat4::rotation({0, 1, 0}, -60) *
                 Mat4::scaling(100, 100, 1),
             0);
        GLState::enableDepthTest(false);
        renderer.addDrawCalls(3);
    }

private:
    bool buildProgram() {
        ++builds_;
        RefPtr<GLProgram> program(new GLProgram());
        program->release();
        if (!program->initWithFilenames("showcase.vsh", "showcase.fsh")) return false;
        program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
        program->addAttribute(GLProgram::kAttributeNameColor, GLProgram::kVertexAttribColor);
        program->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoord);
        if (!program->link()) return false;
        program->updateUniforms();
        GLProgramCache::shared()->addProgram(program.get(), kProgramKey);
        program_ = program;
        mixLocation_ = program_->getUniformLocation("u_mix");
        return true;
    }
    // The unit square centred on the origin, through mvp, with the second texture weighted by mix.
    void quad(const Mat4& mvp, float mix) {
        const float positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0};
        const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
        program_->setUniformMVPMatrix(mvp);
        program_->setUniform1f(mixLocation_, mix);
        glVertexAttribPointer(GLProgram::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    RefPtr<GLProgram> program_;     // ours, also in the program cache
    RefPtr<Texture2D> red_, blue_;  // texture units 0 and 1
    int mixLocation_ = -1;          // "u_mix"
    int builds_ = 0;                // programs built
};

// Paints yellow over cyan into a render texture in its own draw.
class Painter : public Node {
public:
    bool init() override {
        target_ = RenderTexture::create(128, 128);
        content_ = Node::create();
        for (auto [file, y] : {std::pair{"yellow.png", 64.0f}, std::pair{"cyan.png", 0.0f}}) {
            Sprite* half = Sprite::create(file);
            half->setAnchorPoint(Vec2());
            half->setPosition(0, y);
            half->setScaleX(32);
            half->setScaleY(16);
            content_->addChild(half);
        }
        return target_ && content_;
    }
    Texture2D* texture() const { return target_->getTexture(); }
    void draw(Renderer& renderer, const AffineTransform&) override {
        target_->beginWithClear(renderer, 0, 0, 0, 0);
        content_->visit(renderer, AffineTransform::identity());
        target_->end();
    }

private:
    RefPtr<RenderTexture> target_;  // painted every frame
    RefPtr<Node> content_;          // the two halves, in the texture's points
};

bool yellow(Color4B c) {
    return c.r > 200 && c.g > 200 && c.b < 60;
}
bool cyan(Color4B c) {
    return c.g > 200 && c.b > 200 && c.r < 60;
}
bool red(Color4B c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}

// Height of the ink in the one-pixel column x of the area.
int columnHeight(const FramePixels& frame, int x, const Rect& area, bool (*isInk)(Color4B)) {
    return frame.ink(Rect(float(x), area.minY(), 1, area.size.height), isInk).height();
}

class ShowcaseGLTest : public EglPictureTest {
protected:
    ShowcaseGLTest() : EglPictureTest(kWidth, kHeight, true) {}
    void SetUp() override {
        EglPictureTest::SetUp();
        if (IsSkipped()) return;
        writeShader("showcase.vsh", kVertexShader);
        writeShader("showcase.fsh", kFragmentShader);
        writeSolidPng(path("mix_red.png"), 4, 4, {255, 0, 0, 255});
        writeSolidPng(path("mix_blue.png"), 4, 4, {0, 0, 255, 255});
        writeSolidPng(path("yellow.png"), 4, 4, {255, 255, 0, 255});
        writeSolidPng(path("cyan.png"), 4, 4, {0, 255, 255, 255});
        // A soft white dot.
        writePng(path("star.png"), 16, 16, [](int x, int y) {
            float d = std::hypot(x - 7.5f, y - 7.5f) / 8;
            return Color4B{255, 255, 255, uint8_t(d < 1 ? 255 * (1 - d) : 0)};
        });
        buildScene();
    }
    void TearDown() override {
        root = nullptr;
        GLProgramCache::shared()->removeAllPrograms();
        EglPictureTest::TearDown();
    }
    void writeShader(const char* name, const std::string& text) {
        ASSERT_TRUE(FileUtils::shared()->writeFile(path(name), {text.begin(), text.end()}));
    }
    void buildScene() {
        root = Node::create();
        Random::reset();
        ParticleSystem* flower = ParticleSystem::createFlower(60);
        flower->setSpeed(40);
        flower->setSpeedVar(10);
        flower->setTexture(TextureCache::shared()->addImage("star.png"));
        flower->setPosition(80, 220);
        root->addChild(flower);
        for (int i = 0; i < 30; ++i) flower->update(1 / 30.0f);

        painter = createAutoreleased<Painter>();
        ASSERT_NE(painter, nullptr);
        root->addChild(painter);
        Sprite* shown = Sprite::createWithTexture(painter->texture());
        shown->setPosition(240, 200);
        root->addChild(shown);

        quads = createAutoreleased<MixedQuads>();
        ASSERT_NE(quads, nullptr);
        root->addChild(quads);
    }
    // Each effect's pixels where it was drawn.
    void expectShowcase(const FramePixels& pixels) {
        // The flower: warm petals round its emitter, nothing far from it.
        Rect petals(80 - 70, 220 - 70, 140, 140);
        Ink flower = pixels.ink(petals);
        EXPECT_GT(flower.count, 2000);
        EXPECT_NEAR((flower.minX + flower.maxX) / 2.0, 80, 12);
        EXPECT_NEAR((flower.minY + flower.maxY) / 2.0, 220, 12);
        EXPECT_EQ(pixels.ink(Rect(0, 0, 170, 140)).count, 0);
        // The render texture, upright: yellow over cyan, 128 points square round (240, 200).
        EXPECT_TRUE(yellow(pixels.at(240, 240)));
        EXPECT_TRUE(yellow(pixels.at(178, 262)));
        EXPECT_TRUE(cyan(pixels.at(240, 160)));
        EXPECT_TRUE(cyan(pixels.at(302, 138)));
        EXPECT_EQ(pixels.ink(Rect(176, 266, 128, 10)).count, 0);
        // Mixed units: a quarter blue in the nearer quad, wholly blue in the farther, red when unmixed.
        Color4B nearer = pixels.at(380, 285), overlap = pixels.at(415, 245), farther = pixels.at(445, 210);
        for (Color4B c : {nearer, overlap}) {
            EXPECT_NEAR(c.r, 191, 3);
            EXPECT_EQ(c.g, 0);
            EXPECT_NEAR(c.b, 64, 3);
        }
        EXPECT_EQ(farther, (Color4B{0, 0, 255, 255}));
        // The turned quad: its near (right) side is taller than its far (left) side.
        Rect turnedArea(320, 0, 160, 180);
        Ink turned = pixels.ink(turnedArea, red);
        ASSERT_GT(turned.count, 1000);
        int left = columnHeight(pixels, turned.minX + 2, turnedArea, red);
        int right = columnHeight(pixels, turned.maxX - 2, turnedArea, red);
        EXPECT_GT(right, left + 20);
    }

    RefPtr<Node> root;            // the showcase
    Painter* painter = nullptr;   // in root
    MixedQuads* quads = nullptr;  // in root
};

}  // namespace

TEST_F(ShowcaseGLTest, EachEffectLandsWhereItWasDrawn) {
    FramePixels pixels = frame(root.get());
    std::filesystem::create_directories(MELVARIN_TEST_OUTPUT_DIR);
    EXPECT_TRUE(view->saveScreenshot(std::string(MELVARIN_TEST_OUTPUT_DIR) + "/gl.png"));
    expectShowcase(pixels);
    // Flower, painting (two halves), the painted sprite, three quads of our own.
    EXPECT_EQ(renderer.drawCallsLastFrame(), 7);
    EXPECT_EQ(GLProgramCache::shared()->programForKey(kProgramKey), quads->program());
}

TEST_F(ShowcaseGLTest, EverythingDrawsAgainAfterAContextLoss) {
    expectShowcase(frame(root.get()));
    GLProgramCache* cache = GLProgramCache::shared();
    GLProgram* defaultProgram = cache->programForKey(GLProgramCache::kShaderPositionTextureColor);
    RefPtr<GLProgram> oldProgram(quads->program());  // kept, so a new one cannot take its address

    // What the host does when a new context replaced the lost one.
    renderer.reloadAfterContextLoss();
    GLState::invalidate();
    EXPECT_EQ(oldProgram->getProgram(), 0u);      // custom programs die with their context
    EXPECT_NE(defaultProgram->getProgram(), 0u);  // default ones are rebuilt in place
    EXPECT_EQ(cache->programForKey(GLProgramCache::kShaderPositionTextureColor), defaultProgram);
    TextureCache::shared()->reloadAllTextures();
    NotificationCenter::shared()->postNotification("event_come_to_foreground");

    EXPECT_EQ(quads->builds(), 2);
    EXPECT_NE(quads->program(), oldProgram.get());
    EXPECT_EQ(cache->programForKey(kProgramKey), quads->program());
    expectShowcase(frame(root.get()));
}
