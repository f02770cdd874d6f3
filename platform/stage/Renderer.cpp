// The quad batcher: one vertex stream, one draw call per run of quads sharing texture and blend.
#include "Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "GLState.h"
#include "GLView.h"
#include "Texture2D.h"

namespace stage {

const BlendFunc BlendFunc::alpha{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::additive{GL_SRC_ALPHA, GL_ONE};

namespace {

constexpr size_t kMaxQuads = 8192;  // per draw call; 16-bit indices reach 16383

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec2 u_viewSize;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position / u_viewSize * 2.0 - 1.0, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

enum Attribute : GLuint { kPosition, kColor, kTexCoord };

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "stage: shader does not compile: %s\n", log);
    }
    return shader;
}

GLuint linkDefaultProgram() {
    GLuint program = glCreateProgram();
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "stage: default program does not link\n");
    return program;
}

}  // namespace

struct Renderer::Impl {
    std::vector<Vertex> vertices;              // pending quads, four corners each
    Texture2D* texture = nullptr;              // texture of the pending quads (null: plain colour)
    BlendFunc blend;                           // blend of the pending quads
    bool gl = false;                           // this frame draws through GL
    Size viewSize;                             // projection extent in points
    int drawCalls = 0;                         // issued in the current frame
    int drawCallsLastFrame = 0;                // issued in the last finished frame
    unsigned generation = 0;                   // GL context the objects below belong to
    GLuint program = 0;                        // default program: position, colour, texcoord
    GLint viewSizeUniform = -1;                // u_viewSize location
    GLuint vertexBuffer = 0, indexBuffer = 0;  // the quad stream and its fixed indices
    GLuint white = 0;                          // 1x1 white texture standing in for null textures

    void ensureGLObjects();
    void issue();
};

void Renderer::Impl::ensureGLObjects() {
    if (program != 0 && generation == GLState::generation()) return;
    generation = GLState::generation();
    program = linkDefaultProgram();
    viewSizeUniform = glGetUniformLocation(program, "u_viewSize");
    GLState::useProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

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
    if (gl) {
        GLuint name = texture ? texture->getName() : 0;
        GLState::useProgram(program);
        GLState::bindTexture2D(name ? name : white);
        GLState::blendFunc(blend);
        // Other GL users (render textures, 3D layers) may have changed the bindings since the last batch.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kColor);
        glEnableVertexAttribArray(kTexCoord);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    vertices.clear();
}

Renderer::Renderer() : impl_(new Impl) {
    impl_->vertices.reserve(kMaxQuads * 4);
}

Renderer::~Renderer() {
    Impl& r = *impl_;
    if (r.program != 0 && r.generation == GLState::generation() && GLState::hasContext()) {
        glDeleteProgram(r.program);
        glDeleteBuffers(1, &r.vertexBuffer);
        glDeleteBuffers(1, &r.indexBuffer);
        GLState::deleteTexture(r.white);
        GLState::invalidate();
    }
    delete impl_;
}

void Renderer::beginFrame(GLView* view) {
    impl_->vertices.clear();
    impl_->drawCalls = 0;
    impl_->viewSize = view ? view->getFrameSize() : Size();
    impl_->gl = view && view->hasGL() && GLState::hasContext();
    if (!impl_->gl) return;
    view->makeCurrent();
    impl_->ensureGLObjects();
    GLState::useProgram(impl_->program);
    glUniform2f(impl_->viewSizeUniform, impl_->viewSize.width, impl_->viewSize.height);
    glViewport(0, 0, GLsizei(impl_->viewSize.width), GLsizei(impl_->viewSize.height));
    glEnable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawQuad(const Quad& quad, Texture2D* texture, BlendFunc blend) {
    Impl& r = *impl_;
    if (!r.vertices.empty() && (texture != r.texture || blend != r.blend)) r.issue();
    if (r.vertices.size() >= kMaxQuads * 4) r.issue();
    r.texture = texture;
    r.blend = blend;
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

void Renderer::reloadAfterContextLoss() {
    GLState::contextReplaced();
    impl_->program = 0;
    impl_->vertexBuffer = impl_->indexBuffer = impl_->white = 0;
}

}  // namespace stage
