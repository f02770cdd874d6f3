// Shader programs and the GL state cache on headless EGL: uniforms reach the shader, attributes are
// bound before linking, build errors are logged and answered with false, the default programs are
// cached and used by the quad renderer. Skipped where no EGL display can be made.
#include <GLES2/gl2.h>

#include <functional>
#include <string>

#include "EglPictureTest.h"
#include "stage/GLProgram.h"
#include "stage/GLProgramCache.h"
#include "stage/GLState.h"

using namespace stage;

namespace {

// Checks shader programs and cached GL state by drawing on a small off-screen view and reading
// pixels back, or by asking GL itself. A program goes through a fixed order: attributes are bound
// and sources compiled, then it is linked, and only then are uniforms set and geometry drawn.
// GLState and GLProgramCache outlive a test while the GL context does not, so the fixture resets
// the first at the start and empties the second before the context goes. One test stands outside
// the fixture because it needs to run with no context at all.
constexpr int kSize = 64;

// Positions are given in points, and the matrix alone decides where they land, so the tests can
// check it by looking at pixels.
const char* kVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
void main() { gl_Position = u_MVPMatrix * a_position; }
)";

// Shows the uniform that u_mode picks as the fragment colour.
const char* kFragment = R"(
precision mediump float;
uniform int u_mode;
uniform float u_f;
uniform vec2 u_v2;
uniform vec3 u_v3;
uniform vec4 u_v4;
uniform float u_fa[3];
uniform vec2 u_v2a[2];
uniform vec3 u_v3a[2];
uniform vec4 u_v4a[2];
void main() {
    vec4 c = vec4(0.0, 0.0, 0.0, 1.0);
    if (u_mode == 0) c.r = u_f;
    else if (u_mode == 1) c.rg = u_v2;
    else if (u_mode == 2) c.rgb = u_v3;
    else if (u_mode == 3) c = u_v4;
    else if (u_mode == 4) c.rgb = vec3(u_fa[0], u_fa[1], u_fa[2]);
    else if (u_mode == 5) c.rg = u_v2a[1];
    else if (u_mode == 6) c.rgb = u_v3a[1];
    else if (u_mode == 7) c = u_v4a[1];
    else c = vec4(1.0);
    gl_FragColor = c;
}
)";

// A program built, bound and linked the way the engine's users do it; null when that failed.
RefPtr<GLProgram> buildProgram(const std::string& vertex, const std::string& fragment) {
    RefPtr<GLProgram> program(new GLProgram());
    // RefPtr holds its own reference, so the one from new is given up here. That leaves a count of
    // 1, which the reference checks in the cache test rely on.
    program->release();
    // Attributes may be bound before the sources are given, as here, or after, as in the shader
    // file test, but always before link(), when GL fixes the locations.
    program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
    // Linking is tried only if both shaders compiled; on failure the RefPtr frees the program on
    // return.
    if (!program->initWithSources(vertex, fragment) || !program->link()) return nullptr;
    // Has to follow link(), because GL assigns uniform locations while linking.
    program->updateUniforms();
    return program;
}

// Draws the square (x0, y0)-(x1, y1) in points from client-side arrays.
void drawSquare(GLProgram& program, float x0, float y0, float x1, float y1) {
    // Strip order: the first three corners form one triangle and the last three the other, sharing
    // the edge from (x1, y0) to (x0, y1).
    const float corners[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    program.use();
    // The argument is a bit mask with one bit per attribute index, not the index itself.
    GLState::enableVertexAttribs(1u << GLProgram::kVertexAttribPosition);
    // With a buffer bound, GL would take the corners pointer below as an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Two floats per vertex; GL fills in z = 0 and w = 1 for the vec4 attribute. The array is
    // local, so the draw has to happen before this function returns.
    glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Allows one step per channel for rounding between shader floats and 8-bit pixels.
void expectColor(Color4B got, Color4B want) {
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NEAR(got.a, want.a, 1);
}

// Pixels are packed with red in the top byte and alpha in the lowest, so 0x000000ff is opaque
// black.
Color4B colorAt(const EglGLView& view, int x, int y) {
    uint32_t p = view.pixelAt(x, y);
    return Color4B{uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
}

class GLProgramTest : public EglPictureTest {
protected:
    // No depth buffer is requested; the depth test below only reads GL's enable flag, which works
    // without one.
    GLProgramTest() : EglPictureTest(kSize, kSize) {}
    void SetUp() override {
        EglPictureTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so without this check the
        // code below would use a view that is not valid.
        if (IsSkipped()) return;
        view->makeCurrent();
        // The context is new but GLState still remembers the previous test's; without this, a
        // needed call could be skipped as already made.
        GLState::invalidate();
    }
    void TearDown() override {
        // Has to come before the base TearDown, which destroys the view: the cached programs are
        // GL objects of its context. gtest calls TearDown after a skipped SetUp too.
        GLProgramCache::shared()->removeAllPrograms();
        EglPictureTest::TearDown();
    }
    // Clears the frame and draws the whole of it with the program.
    Color4B drawWhole(GLProgram& program) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Maps 0..64 points to the full clip range, so the square drawn next covers the whole
        // view.
        program.setUniformMVPMatrix(Mat4::orthographic(0, kSize, 0, kSize, -1, 1));
        drawSquare(program, 0, 0, kSize, kSize);
        // The shader gives every fragment the same colour, so one pixel from the middle stands for
        // the frame.
        return colorAt(*view, kSize / 2, kSize / 2);
    }
};

}  // namespace

TEST_F(GLProgramTest, EveryUniformSetterReachesTheShader) {
    RefPtr<GLProgram> program = buildProgram(kVertex, kFragment);
    ASSERT_TRUE(program);
    GLProgram& p = *program;
    const float fa[] = {0.2f, 0.4f, 0.6f};
    // In the vector arrays the first element is all ones and the shader shows only the second, so
    // an upload that stops after one element or uses a wrong stride gives a wrong colour.
    const float v2a[] = {1, 1, 0.2f, 0.8f};
    const float v3a[] = {1, 1, 1, 0.4f, 0.6f, 0.8f};
    const float v4a[] = {1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f};
    // An expected channel is the uniform times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and
    // 0.8 gives 204. Mode 8 falls through to the shader's last branch, which is white, so that
    // case depends on the int setter alone.
    struct Case {
        const char* name;
        int mode;
        std::function<void()> set;
        Color4B expected;
    } cases[] = {
        {"float", 0, [&] { p.setUniform1f(p.getUniformLocation("u_f"), 0.4f); }, {102, 0, 0, 255}},
        {"vec2", 1, [&] { p.setUniform2f(p.getUniformLocation("u_v2"), 0.2f, 0.8f); }, {51, 204, 0, 255}},
        {"vec3",
         2,
         [&] { p.setUniform3f(p.getUniformLocation("u_v3"), 0.2f, 0.4f, 0.6f); },
         {51, 102, 153, 255}},
        {"vec4",
         3,
         [&] { p.setUniform4f(p.getUniformLocation("u_v4"), 0.8f, 0.6f, 0.4f, 0.2f); },
         {204, 153, 102, 51}},
        {"float array",
         4,
         [&] { p.setUniform1fv(p.getUniformLocation("u_fa"), fa, 3); },
         {51, 102, 153, 255}},
        {"vec2 array", 5, [&] { p.setUniform2fv(p.getUniformLocation("u_v2a"), v2a, 2); }, {51, 204, 0, 255}},
        {"vec3 array",
         6,
         [&] { p.setUniform3fv(p.getUniformLocation("u_v3a"), v3a, 2); },
         {102, 153, 204, 255}},
        {"vec4 array",
         7,
         [&] { p.setUniform4fv(p.getUniformLocation("u_v4a"), v4a, 2); },
         {204, 153, 102, 51}},
        {"int", 8, [] {}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another program in use must not swallow the setter: each setter uses its own program first.
        GLState::useProgram(0);
        p.setUniform1i(p.getUniformLocation("u_mode"), c.mode);
        c.set();
        expectColor(drawWhole(p), c.expected);
    }
    // Unknown names answer -1, which the setters ignore like GL does; empty arrays change nothing.
    EXPECT_EQ(p.getUniformLocation("u_missing"), -1);
    p.setUniform1f(-1, 1);
    // Mode 4 shows u_fa, which still holds the values from the float array case because a program
    // keeps its uniforms between draws. Getting that colour again shows that the null call did not
    // disturb them.
    p.setUniform1i(p.getUniformLocation("u_mode"), 4);
    p.setUniform1fv(p.getUniformLocation("u_fa"), nullptr, 3);
    p.setUniform1fv(p.getUniformLocation("u_fa"), fa, 0);
    expectColor(drawWhole(p), {51, 102, 153, 255});
    // GL keeps an error until it is asked for, so this one check covers all the calls above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLProgramTest, TheMatrixUniformPlacesTheGeometry) {
    RefPtr<GLProgram> program = buildProgram(kVertex, kFragment);
    ASSERT_TRUE(program);
    program->setUniform1i(program->getUniformLocation("u_mode"), 8);  // white
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The unit square scaled to 8 points and moved to (16, 40).
    Mat4 mvp =
        Mat4::orthographic(0, kSize, 0, kSize, -1, 1) * Mat4::translation(16, 40, 0) * Mat4::scaling(8, 8, 1);
    // The product applies from right to left: scale, move, then project. Corner (1, 1) becomes (8,
    // 8), then (24, 48), so the square covers x 16..24 and y 40..48. With move and scale swapped
    // it would start at (128, 320), outside the view.
    program->setUniformMVPMatrix(mvp);
    drawSquare(*program, 0, 0, 1, 1);
    // One probe inside, then one just outside each edge: left, below, right and above. A wrong
    // offset or size in either direction turns at least one of them.
    EXPECT_EQ(view->pixelAt(20, 44), 0xffffffffu);
    EXPECT_EQ(view->pixelAt(14, 44), 0x000000ffu);
    EXPECT_EQ(view->pixelAt(20, 38), 0x000000ffu);
    EXPECT_EQ(view->pixelAt(25, 44), 0x000000ffu);
    EXPECT_EQ(view->pixelAt(20, 49), 0x000000ffu);
}

TEST_F(GLProgramTest, ShaderFilesBuildWithAttributesBoundBeforeLinking) {
    // Both attributes feed gl_Position, because the linker may drop an unused one and its location
    // would then read as -1.
    const std::string vertex =
        "attribute vec4 a_position;\nattribute vec4 a_extra;\n"
        "void main() { gl_Position = a_position + a_extra * 0.01; }\n";
    ASSERT_TRUE(FileUtils::shared()->writeFile(path("test.vsh"), {vertex.begin(), vertex.end()}));
    const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
    ASSERT_TRUE(FileUtils::shared()->writeFile(path("test.fsh"), {fragment.begin(), fragment.end()}));

    RefPtr<GLProgram> program(new GLProgram());
    program->release();
    ASSERT_TRUE(program->initWithFilenames("test.vsh", "test.fsh"));
    // These indices are unlikely to be what a linker picks on its own for two attributes, so a
    // match shows that the bindings took effect.
    program->addAttribute("a_position", 3);
    program->addAttribute("a_extra", 5);
    program->addAttribute("a_extra", 6);  // a second binding of a name replaces the first
    ASSERT_TRUE(program->link());
    // Asked of GL rather than the wrapper, so it shows what the linked program really uses.
    EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_position"), 3);
    EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_extra"), 6);
}

TEST_F(GLProgramTest, BuildErrorsAreLoggedWithTheShaderLogAndAnswerFalse) {
    // A valid fragment shader, so the first case can fail only because of its vertex shader.
    const std::string good = "void main() { gl_FragColor = vec4(1.0); }";
    // Each case breaks at a different step: an undeclared name, an int assigned to a vec4, an
    // input no vertex shader writes, files that do not exist, and a link with nothing built.
    struct Case {
        const char* name;
        std::function<bool(GLProgram&)> build;
        const char* logged;  // expected in the message
    } cases[] = {
        {"vertex does not compile",
         [&](GLProgram& p) { return p.initWithSources("void main() { gl_Position = oops; }", good); },
         "vertex shader does not compile: "},
        {"fragment does not compile",
         [&](GLProgram& p) { return p.initWithSources(kVertex, "void main() { gl_FragColor = 1; }"); },
         "fragment shader does not compile: "},
        {"does not link",
         [&](GLProgram& p) {
             // Both shaders compile on their own; the varying without a source is noticed only
             // when they are joined. If compiling failed instead, && would skip link() and the
             // expected message would be missing.
             return p.initWithSources(kVertex,
                                      "precision mediump float; varying vec4 v_nowhere;\n"
                                      "void main() { gl_FragColor = v_nowhere; }") &&
                    p.link();
         },
         "shader program does not link: "},
        {"missing file", [](GLProgram& p) { return p.initWithFilenames("missing.vsh", "missing.fsh"); },
         "shader file not found: missing.vsh"},
        {"linked before built", [](GLProgram& p) { return p.link(); }, "linked before it was built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram program;
        // The capture has to be ended by GetCapturedStderr before the next round starts another.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.build(program));
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The compiler's or linker's own words follow the colon.
        if (std::string(c.logged).ends_with(": ")) {
            // Requires at least six characters after the prefix, so a bare line break does not
            // pass as an explanation.
            EXPECT_GT(log.size(), log.find(c.logged) + std::string(c.logged).size() + 5) << log;
        }
        // A failed build leaves program name 0, and the calls that follow must then do nothing.
        EXPECT_EQ(program.getProgram(), 0u);
        EXPECT_EQ(program.getUniformLocation("u_MVPMatrix"), -1);
        program.use();
        program.updateUniforms();
        program.setUniformMVPMatrix(Mat4());
        // Unlike -1, location 0 is not ignored by GL: with no program in use it would raise an
        // error, which the next check would catch.
        program.setUniform1f(0, 1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A plain TEST, since the fixture would create a view and with it a context.
TEST(GLProgramNoContextTest, NothingIsBuiltWithoutAGLContext) {
    // An assertion that stops the test, because the results below mean nothing if a context is
    // still current.
    ASSERT_FALSE(GLState::hasContext());
    GLProgram program;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(program.initWithSources(kVertex, kFragment));
    EXPECT_FALSE(program.reload());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no GL context"), std::string::npos);
    EXPECT_EQ(program.getProgram(), 0u);
    // Must return without reaching GL, which cannot be called when no context is current.
    program.setUniform1f(0, 1);
    EXPECT_EQ(GLProgramCache::shared()->programForKey(GLProgramCache::kShaderPositionTextureColor), nullptr);
}

TEST_F(GLProgramTest, DefaultProgramsAreCachedAndTheRendererUsesThem) {
    // The flags say which attributes and sampler the program under this key has.
    struct Case {
        const char* key;
        bool color, texture;
    } cases[] = {
        {GLProgramCache::kShaderPositionTextureColor, true, true},
        {GLProgramCache::kShaderPositionColor, true, false},
        {GLProgramCache::kShaderPositionTexture, false, true},
    };
    GLProgramCache* cache = GLProgramCache::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GLProgram* program = cache->programForKey(c.key);
        ASSERT_NE(program, nullptr);
        // The same pointer the second time shows that the program was kept, not built again.
        EXPECT_EQ(cache->programForKey(c.key), program);
        GLuint name = program->getProgram();
        ASSERT_NE(name, 0u);
        // Positions are at 0, colours at 1 and texture coordinates at 2 in each of these programs,
        // so vertex data set up by index suits them all. An attribute the shaders lack answers -1.
        EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
        EXPECT_EQ(glGetAttribLocation(name, "a_color"), c.color ? 1 : -1);
        EXPECT_EQ(glGetAttribLocation(name, "a_texCoord"), c.texture ? 2 : -1);
        EXPECT_GE(program->getUniformLocation("u_MVPMatrix"), 0);
        EXPECT_EQ(program->getUniformLocation("u_texture") >= 0, c.texture);
    }

    renderer.beginFrame(view.get());
    // Passes nullptr and still expects the position, texture and colour program to be the one in
    // use afterwards.
    renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    GLint current = 0;
    // Read from GL after endFrame, so it is the program GL really has and not what the state cache
    // believes.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current),
              cache->programForKey(GLProgramCache::kShaderPositionTextureColor)->getProgram());

    EXPECT_EQ(cache->programForKey("kEarthLightsProgram"), nullptr);
    // Built from the same sources, so only the pointers can tell which one the cache returns.
    RefPtr<GLProgram> first = buildProgram(kVertex, kFragment), second = buildProgram(kVertex, kFragment);
    cache->addProgram(first.get(), "kEarthLightsProgram");
    // One reference is held by first and one by the cache.
    EXPECT_EQ(first->referenceCount(), 2u);
    // The program built last is the one the cache holds; the one before is let go.
    cache->addProgram(second.get(), "kEarthLightsProgram");
    EXPECT_EQ(cache->programForKey("kEarthLightsProgram"), second.get());
    EXPECT_EQ(first->referenceCount(), 1u);
    // Adding null under a key removes its entry and drops the cache's reference, leaving second as
    // the only owner.
    cache->addProgram(nullptr, "kEarthLightsProgram");
    EXPECT_EQ(cache->programForKey("kEarthLightsProgram"), nullptr);
    EXPECT_EQ(second->referenceCount(), 1u);
}

TEST_F(GLProgramTest, StateCacheTracksUnitsAttributesAndDepth) {
    GLuint textures[2];
    glGenTextures(2, textures);
    GLState::bindTexture2DN(1, textures[1]);
    // Binds on unit 0, as the checks further down show, so unit 0 is active when the repeated bind
    // on unit 1 comes.
    GLState::bindTexture2D(textures[0]);
    // Binding the texture a unit already holds still makes that unit active.
    GLState::bindTexture2DN(1, textures[1]);
    // GL answers the binding query for the active unit only, so the two values are read together.
    // If the repeated bind were skipped entirely, they would be GL_TEXTURE0 and textures[0].
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(GLuint(bound), textures[1]);
    GLState::bindTexture2D(textures[0]);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(GLuint(bound), textures[0]);
    // A deleted texture is unbound everywhere; binding a new one of the same name is not skipped.
    GLState::deleteTexture(textures[0]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Unit 0 is still the active one, so this is the binding that the deleted texture had.
    EXPECT_EQ(bound, 0);
    GLState::deleteTexture(textures[1]);

    // Asks GL for the real switch, so a cache that only believes it changed something is caught.
    auto enabled = [](GLuint index) {
        GLint on = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    // Each mask starts from the state the last one left: 0b101 to 0b010 flips all three
    // attributes, 0b111 adds two while keeping one, and 0 turns everything off.
    for (uint32_t flags : {0b101u, 0b010u, 0b111u, 0u}) {
        SCOPED_TRACE(flags);
        GLState::enableVertexAttribs(flags);
        // The shift is done before the &, so this picks bit i: for 0b101 attributes 0 and 2 are on
        // and 1 is off.
        for (GLuint i = 0; i < 3; ++i) EXPECT_EQ(enabled(i), (flags >> i & 1) != 0) << "attribute " << i;
    }

    GLState::enableDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Changed behind the cache's back: only invalidate() makes it look again.
    glDisable(GL_DEPTH_TEST);
    // The cache still believes the test is on and sends nothing, which is why GL reports it off
    // here.
    GLState::enableDepthTest(true);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLState::invalidate();
    GLState::enableDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLState::enableDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
