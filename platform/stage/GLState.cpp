// The GL state cache: skips redundant binds, and tracks which context GL names belong to.
#include "GLState.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace stage {

namespace {

constexpr uint32_t kUnknown = 0xffffffffu;  // cached value that never matches a real one

// What the cache believes is set in the current context.
struct State {
    int contexts = 0;                     // GL views with a live context
    unsigned generation = 0;              // contexts made so far
    uint32_t texture = kUnknown;          // bound 2D texture
    uint32_t program = kUnknown;          // program in use
    BlendFunc blend{kUnknown, kUnknown};  // blend factors
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool GLState::hasContext() {
    return state().contexts > 0;
}

unsigned GLState::generation() {
    return state().generation;
}

void GLState::contextCreated() {
    ++state().contexts;
    ++state().generation;
    invalidate();
}

void GLState::contextReplaced() {
    ++state().generation;
    invalidate();
}

void GLState::contextDestroyed() {
    if (state().contexts > 0) --state().contexts;
    invalidate();
}

void GLState::bindTexture2D(uint32_t name) {
    State& s = state();
    if (s.texture == name) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    s.texture = name;
}

void GLState::blendFunc(BlendFunc blend) {
    State& s = state();
    if (s.blend == blend) return;
    glBlendFunc(blend.src, blend.dst);
    s.blend = blend;
}

void GLState::useProgram(uint32_t program) {
    State& s = state();
    if (s.program == program) return;
    glUseProgram(program);
    s.program = program;
}

void GLState::invalidate() {
    State& s = state();
    s.texture = kUnknown;
    s.program = kUnknown;
    s.blend = BlendFunc{kUnknown, kUnknown};
}

void GLState::deleteTexture(uint32_t name) {
    if (name == 0 || !hasContext()) return;
    glDeleteTextures(1, &name);
    if (state().texture == name) state().texture = kUnknown;
}

std::vector<uint8_t> GLState::readPixels(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; pictures start at the top.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + row * y;
        uint8_t* b = pixels.data() + row * (height - 1 - y);
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

}  // namespace stage
