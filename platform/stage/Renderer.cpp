// The quad batcher: one vertex stream, one draw call per run of quads sharing texture, blend and matrix.
#include "Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "GLProgramCache.h"
#include "GLState.h"
#include "GLView.h"
#include "Texture2D.h"

namespace stage {

const BlendFunc BlendFunc::alpha{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::additive{GL_SRC_ALPHA, GL_ONE};

namespace {

constexpr size_t kMaxQuads = 8192;  // per draw call; 16-bit indices reach 16383
constexpr uint32_t kQuadAttribs = 1u << GLProgram::kVertexAttribPosition |
                                  1u << GLProgram::kVertexAttribColor |
                                  1u << GLProgram::kVertexAttribTexCoord;

// What a render target replaced, restored when it is popped.
struct SavedTarget {
    Mat4 projection;  // the outer target's projection
    bool gl;          // whether the outer target drew through GL
};

}  // namespace

struct Renderer::Impl {
    std::vector<Vertex> vertices;              // pending quads, four corners each
    Texture2D* texture = nullptr;              // texture of the pending quads (null: plain colour)
    BlendFunc blend;                           // blend of the pending quads
    Mat4 batchMatrix;                          // projection x model-view of the pending quads
    unsigned batchStamp = 0;                   // matrixStamp() when the pending quads began
    bool gl = false;                           // this frame draws through GL
    Mat4 projection;                           // of the current target
    unsigned projectionChanges = 0;            // bumped by every projection change
    MatrixStack modelView;                     // applied to quads queued while on top
    std::vector<SavedTarget> targets;          // outer targets of pushed render targets
    int drawCalls = 0;                         // issued in the current frame
    int drawCallsLastFrame = 0;                // issued in the last finished frame
    unsigned generation = 0;                   // GL context the objects below belong to
    RefPtr<GLProgram> program;                 // the position-colour-texture program, from the cache
    GLuint vertexBuffer = 0, indexBuffer = 0;  // the quad stream and its fixed indices
    GLuint white = 0;                          // 1x1 white texture standing in for null textures

    unsigned matrixStamp() const { return projectionChanges + modelView.changes(); }
    void setProjection(const Mat4& m);
    void ensureGLObjects();
    void issue();
};

void Renderer::Impl::setProjection(const Mat4& m) {
    projection = m;
    ++projectionChanges;
}

void Renderer::Impl::ensureGLObjects() {
    program = GLProgramCache::shared()->programForKey(GLProgramCache::kShaderPositionTextureColor);
    if (vertexBuffer != 0 && generation == GLState::generation()) return;
    generation = GLState::generation();

    std::vector<GLushort> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        GLushort v = GLushort(q * 4);  // corners bl, br, tl, tr
        GLushort quad[6] = {
            v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 3), GLushort(v + 2), GLushort(v + 1)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    GLState::bindTexture2D(white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Renderer::Impl::issue() {
    if (vertices.empty()) return;
    ++drawCalls;
    if (gl && program) {
        GLuint name = texture ? texture->getName() : 0;
        program->use();
        program->setUniformMVPMatrix(batchMatrix);
        GLState::bindTexture2D(name ? name : white);
        GLState::blendFunc(blend);
        GLState::enableDepthTest(false);
        GLState::enableVertexAttribs(kQuadAttribs);
        // Other GL users (render textures, 3D layers) may have changed the bindings since the last batch.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        // Code drawing with GL directly after a flush may feed client-side arrays.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    vertices.clear();
}

Renderer::Renderer() : impl_(new Impl) {
    impl_->vertices.reserve(kMaxQuads * 4);
}

Renderer::~Renderer() {
    Impl& r = *impl_;
    if (r.vertexBuffer != 0 && r.generation == GLState::generation() && GLState::hasContext()) {
        glDeleteBuffers(1, &r.vertexBuffer);
        glDeleteBuffers(1, &r.indexBuffer);
        GLState::deleteTexture(r.white);
        GLState::invalidate();
    }
    delete impl_;
}

void Renderer::beginFrame(GLView* view) {
    Impl& r = *impl_;
    r.vertices.clear();
    r.drawCalls = 0;
    r.targets.clear();
    r.modelView.reset();
    Size size = view ? view->getFrameSize() : Size();
    r.setProjection(Mat4::orthographic(0, size.width, 0, size.height, -1024, 1024));
    r.gl = view && view->hasGL() && GLState::hasContext();
    if (!r.gl) return;
    view->makeCurrent();
    r.ensureGLObjects();
    glViewport(0, 0, GLsizei(size.width), GLsizei(size.height));
    glEnable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawQuad(const Quad& quad, Texture2D* texture, BlendFunc blend) {
    Impl& r = *impl_;
    bool sameBatch = texture == r.texture && blend == r.blend && r.matrixStamp() == r.batchStamp;
    if (!r.vertices.empty() && (!sameBatch || r.vertices.size() >= kMaxQuads * 4)) r.issue();
    if (r.vertices.empty()) {
        r.texture = texture;
        r.blend = blend;
        r.batchStamp = r.matrixStamp();
        r.batchMatrix = r.projection * r.modelView.top();
    }
    r.vertices.insert(r.vertices.end(), {quad.bl, quad.br, quad.tl, quad.tr});
}

void Renderer::flush() {
    impl_->issue();
}

void Renderer::endFrame() {
    impl_->issue();
    impl_->drawCallsLastFrame = impl_->drawCalls;
    impl_->drawCalls = 0;
}

int Renderer::drawCallsLastFrame() const {
    return impl_->drawCallsLastFrame;
}

void Renderer::addDrawCalls(int count) {
    impl_->drawCalls += count;
}

void Renderer::setProjection(const Mat4& projection) {
    impl_->setProjection(projection);
}

const Mat4& Renderer::getProjection() const {
    return impl_->projection;
}

MatrixStack& Renderer::getModelViewStack() {
    return impl_->modelView;
}

void Renderer::pushRenderTarget(const Mat4& projection) {
    Impl& r = *impl_;
    r.issue();
    r.targets.push_back({r.projection, r.gl});
    r.setProjection(projection);
    r.modelView.push();
    r.modelView.load(Mat4());
    // A render texture may be drawn outside a frame, before any view drew.
    r.gl = GLState::hasContext();
    if (r.gl) r.ensureGLObjects();
}

void Renderer::popRenderTarget() {
    Impl& r = *impl_;
    if (r.targets.empty()) return;
    r.issue();
    r.setProjection(r.targets.back().projection);
    r.gl = r.targets.back().gl;
    r.targets.pop_back();
    r.modelView.pop();
}

void Renderer::reloadAfterContextLoss() {
    GLState::contextReplaced();
    GLProgramCache::shared()->reloadDefaultPrograms();
    impl_->program = nullptr;
    impl_->vertexBuffer = impl_->indexBuffer = impl_->white = 0;
}

}  // namespace stage
