// Matrices, quaternions and the matrix stack: projections, composition order, inverses, rotations;
// the renderer's projection and model-view stack acting on quads (headless EGL, skipped without it).
#include <gtest/gtest.h>

#include <cmath>

#include "EglPictureTest.h"
#include "stage/Matrix.h"
#include "stage/NullGLView.h"

using namespace stage;

namespace {

void expectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

void expectNear(const Mat4& got, const Mat4& want) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << "entry " << i;
}

// Quaternions q and -q are the same rotation; compare them as matrices.
void expectSameRotation(const Quaternion& got, const Quaternion& want) {
    expectNear(got.toMat4(), want.toMat4());
}

}  // namespace

TEST(MatrixTest, TransformsMapPointsWhereExpected) {
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180);  // fov 60
    struct Case {
        const char* name;
        Mat4 matrix;
        Vec3 point, expected;
    } cases[] = {
        {"identity", Mat4::identity(), {1, 2, 3}, {1, 2, 3}},
        {"ortho bottom-left", Mat4::orthographic(0, 480, 0, 800, -1, 1), {0, 0, 0}, {-1, -1, 0}},
        {"ortho top-right", Mat4::orthographic(0, 480, 0, 800, -1, 1), {480, 800, 0}, {1, 1, 0}},
        {"ortho flipped y", Mat4::orthographic(0, 64, 64, 0, -1, 1), {0, 64, 0}, {-1, -1, 0}},
        {"ortho near plane", Mat4::orthographic(0, 2, 0, 2, 1, 10), {1, 1, -1}, {0, 0, -1}},
        {"perspective near", Mat4::perspective(60, 2, 1, 100), {0, 0, -1}, {0, 0, -1}},
        {"perspective far", Mat4::perspective(60, 2, 1, 100), {0, 0, -100}, {0, 0, 1}},
        {"perspective top edge",
         Mat4::perspective(60, 2, 1, 100),
         {0, 10 * tanHalf, -10},
         {0, 1, 0.8181818f}},
        {"perspective right edge",
         Mat4::perspective(60, 2, 1, 100),
         {20 * tanHalf, 0, -10},
         {1, 0, 0.8181818f}},
        {"translation", Mat4::translation(1, -2, 3), {1, 1, 1}, {2, -1, 4}},
        {"scaling", Mat4::scaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"rotation about z", Mat4::rotation({0, 0, 1}, 90), {1, 0, 0}, {0, 1, 0}},
        {"rotation about y", Mat4::rotation({0, 1, 0}, 90), {1, 0, 0}, {0, 0, -1}},
        {"rotation about unnormalised x", Mat4::rotation({5, 0, 0}, 90), {0, 1, 0}, {0, 0, 1}},
        {"rotation about no axis", Mat4::rotation({0, 0, 0}, 45), {1, 2, 3}, {1, 2, 3}},
        // A * B acts with B first: scale, then move.
        {"translate after scale",
         Mat4::translation(10, 0, 0) * Mat4::scaling(2, 2, 2),
         {1, 1, 0},
         {12, 2, 0}},
        {"scale after translate",
         Mat4::scaling(2, 2, 2) * Mat4::translation(10, 0, 0),
         {1, 1, 0},
         {22, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.matrix.transformPoint(c.point), c.expected);
    }
}

TEST(MatrixTest, AffineTransformsBecomeMatricesThatAgreeWithThem) {
    // A node at (30, 40), rotated and scaled unevenly.
    float r = 0.5f;
    AffineTransform t{std::cos(r) * 2, -std::sin(r) * 2, std::sin(r) * 3, std::cos(r) * 3, 30, 40};
    Mat4 m = Mat4::fromAffine(t);
    for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(-7, 12.5f)}) {
        Vec2 want = t.apply(p);
        expectNear(m.transformPoint({p.x, p.y, 0}), {want.x, want.y, 0});
    }
    // z passes through untouched.
    EXPECT_NEAR(m.transformPoint({0, 0, 5}).z, 5, 1e-6f);
}

TEST(MatrixTest, InverseUndoesAndSingularMatricesHaveNone) {
    Mat4 m = Mat4::translation(5, -3, 2) * Mat4::rotation({1, 2, 3}, 37) * Mat4::scaling(2, 0.5f, 4);
    std::optional<Mat4> inverse = m.inverse();
    ASSERT_TRUE(inverse.has_value());
    expectNear(m * *inverse, Mat4::identity());
    expectNear(*inverse * m, Mat4::identity());
    expectNear(inverse->transformPoint(m.transformPoint({7, 8, 9})), {7, 8, 9});
    // A projection inverts too: the way from the screen back into the scene.
    Mat4 p = Mat4::perspective(60, 1.5f, 1, 1000);
    ASSERT_TRUE(p.inverse().has_value());
    expectNear(p.inverse()->transformPoint(p.transformPoint({3, 4, -50})), {3, 4, -50});

    EXPECT_FALSE(Mat4::scaling(1, 0, 1).inverse().has_value());
    Mat4 flat;
    for (float& v : flat.m) v = 1;
    EXPECT_FALSE(flat.inverse().has_value());
}

TEST(MatrixTest, QuaternionsComposeNormaliseAndInterpolate) {
    Quaternion z90 = Quaternion::fromAxisAngle({0, 0, 1}, 90);
    Quaternion x90 = Quaternion::fromAxisAngle({1, 0, 0}, 90);
    // z90 * x90 turns about x first: y goes to z, which z90 leaves where it is.
    expectNear((z90 * x90).toMat4().transformPoint({0, 1, 0}), {0, 0, 1});
    expectNear((x90 * z90).toMat4().transformPoint({0, 1, 0}), {-1, 0, 0});
    expectNear((z90 * x90).toMat4(), z90.toMat4() * x90.toMat4());

    Quaternion scaled{0, 0, 0, 2};
    Quaternion unit = scaled.normalized();
    EXPECT_FLOAT_EQ(unit.w, 1);
    Quaternion none = Quaternion{0, 0, 0, 0}.normalized();
    EXPECT_FLOAT_EQ(none.w, 1);
    // toMat4 copes with a quaternion that drifted off unit length.
    Quaternion drifted{z90.x * 3, z90.y * 3, z90.z * 3, z90.w * 3};
    expectNear(drifted.toMat4(), z90.toMat4());

    Quaternion id = Quaternion::identity();
    expectSameRotation(Quaternion::slerp(id, z90, 0), id);
    expectSameRotation(Quaternion::slerp(id, z90, 1), z90);
    expectSameRotation(Quaternion::slerp(id, z90, 0.5f), Quaternion::fromAxisAngle({0, 0, 1}, 45));
    // -z90 is the same turn: slerp still takes the short way, through 45 degrees.
    Quaternion negated{-z90.x, -z90.y, -z90.z, -z90.w};
    expectSameRotation(Quaternion::slerp(id, negated, 0.5f), Quaternion::fromAxisAngle({0, 0, 1}, 45));
    // Nearly equal rotations blend without dividing by zero.
    Quaternion tiny = Quaternion::fromAxisAngle({0, 1, 0}, 0.01f);
    Quaternion half = Quaternion::slerp(id, tiny, 0.5f);
    EXPECT_FALSE(std::isnan(half.w));
    expectSameRotation(half, Quaternion::fromAxisAngle({0, 1, 0}, 0.005f));
}

TEST(MatrixTest, YawSpinsAboutThePoleThenPitchTiltsTowardsTheViewer) {
    struct Case {
        const char* name;
        float yaw, pitch, roll;
        Vec3 point, expected;
    } cases[] = {
        {"yaw leaves the pole", 70, 0, 0, {0, 1, 0}, {0, 1, 0}},
        {"yaw turns the front to the right", 90, 0, 0, {0, 0, 1}, {1, 0, 0}},
        {"pitch tilts the pole to the viewer", 0, 30, 0, {0, 1, 0}, {0, 0.8660254f, 0.5f}},
        {"pitch after any yaw tilts the pole alike", 123, 30, 0, {0, 1, 0}, {0, 0.8660254f, 0.5f}},
        {"roll turns in the screen plane last", 90, 0, 90, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m = Quaternion::fromYawPitchRoll(c.yaw, c.pitch, c.roll).toMat4();
        expectNear(m.transformPoint(c.point), c.expected);
    }
}

TEST(MatrixTest, StackSavesAndRestoresItsTop) {
    MatrixStack stack;
    EXPECT_EQ(stack.depth(), 0u);
    expectNear(stack.top(), Mat4::identity());
    unsigned changes = stack.changes();

    stack.load(Mat4::translation(10, 0, 0));
    stack.push();
    EXPECT_EQ(stack.depth(), 1u);
    stack.multiply(Mat4::scaling(2, 2, 2));
    // The pushed matrix acts first on what is drawn.
    expectNear(stack.top().transformPoint({1, 1, 0}), {12, 2, 0});
    stack.pop();
    expectNear(stack.top(), Mat4::translation(10, 0, 0));
    EXPECT_GT(stack.changes(), changes);

    // Popping the last matrix is ignored, so unbalanced pops cannot empty the stack.
    stack.pop();
    stack.pop();
    EXPECT_EQ(stack.depth(), 0u);
    expectNear(stack.top(), Mat4::translation(10, 0, 0));

    stack.push();
    stack.push();
    stack.reset();
    EXPECT_EQ(stack.depth(), 0u);
    expectNear(stack.top(), Mat4::identity());
}

namespace {

// A quad over the rectangle in one colour.
Quad colorQuad(const Rect& r, Color4B color) {
    return Quad{{r.minX(), r.minY(), color},
                {r.maxX(), r.minY(), color},
                {r.minX(), r.maxY(), color},
                {r.maxX(), r.maxY(), color}};
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

class RendererMatrixTest : public EglPictureTest {
protected:
    RendererMatrixTest() : EglPictureTest(64, 64) {}
};

}  // namespace

TEST_F(RendererMatrixTest, QuadsKeepTheModelViewTheyWereQueuedUnder) {
    renderer.beginFrame(view.get());
    MatrixStack& modelView = renderer.getModelViewStack();
    modelView.push();
    modelView.multiply(Mat4::translation(40, 0, 0));
    renderer.drawQuad(colorQuad(Rect(0, 0, 10, 10), kRed), nullptr);
    // Popped before the quad above is issued: it still moves, the next one does not.
    modelView.pop();
    renderer.drawQuad(colorQuad(Rect(0, 20, 10, 10), kGreen), nullptr);
    renderer.endFrame();
    FramePixels pixels(*view);
    EXPECT_EQ(pixels.at(45, 5), kRed);
    EXPECT_EQ(pixels.at(5, 5), kBlack);
    EXPECT_EQ(pixels.at(5, 25), kGreen);
    EXPECT_EQ(pixels.at(45, 25), kBlack);
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2);

    // A projection of our own: y runs down from the top.
    renderer.beginFrame(view.get());
    renderer.setProjection(Mat4::orthographic(0, 64, 64, 0, -1, 1));
    renderer.drawQuad(colorQuad(Rect(0, 0, 10, 10), kRed), nullptr);
    renderer.endFrame();
    EXPECT_EQ(view->pixelAt(5, 58), 0xff0000ffu);
    EXPECT_EQ(view->pixelAt(5, 5), 0x000000ffu);
}

TEST(RendererMatrixCountTest, MatrixChangesSplitBatchesAndFramesStartClean) {
    NullGLView view;
    Renderer renderer;
    renderer.beginFrame(&view);
    renderer.drawQuad(Quad{}, nullptr);
    renderer.getModelViewStack().push();
    renderer.getModelViewStack().multiply(Mat4::scaling(2, 2, 1));
    renderer.drawQuad(Quad{}, nullptr);
    renderer.drawQuad(Quad{}, nullptr);
    renderer.setProjection(Mat4::identity());
    renderer.drawQuad(Quad{}, nullptr);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 3);
    // An unbalanced push does not leak into the next frame.
    renderer.beginFrame(&view);
    EXPECT_EQ(renderer.getModelViewStack().depth(), 0u);
    expectNear(renderer.getModelViewStack().top(), Mat4::identity());
    expectNear(renderer.getProjection().transformPoint({480, 800, 0}), {1, 1, 0});
    renderer.endFrame();
}
