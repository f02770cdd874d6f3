// The GL state cache: skips redundant binds, and tracks which context GL names belong to.
#include "GLState.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace stage {

namespace {

constexpr uint32_t kUnknown = 0xffffffffu;  // cached value that never matches a real one
constexpr unsigned kUnits = 8;              // texture units tracked (GLES2 guarantees 8)
constexpr unsigned kAttribs = 8;            // vertex attributes tracked (GLES2 guarantees 8)

// What the cache believes is set in the current context.
struct State {
    int contexts = 0;                     // GL views with a live context
    unsigned generation = 0;              // contexts made so far
    uint32_t textures[kUnits] = {};       // 2D texture bound per unit (kUnknown: not known)
    uint32_t activeUnit = kUnknown;       // active texture unit
    uint32_t program = kUnknown;          // program in use
    BlendFunc blend{kUnknown, kUnknown};  // blend factors
    uint32_t attribs = kUnknown;          // enabled vertex attribute arrays, one bit each
    uint32_t depthTest = kUnknown;        // 1 on, 0 off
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
    bindTexture2DN(0, name);
}

void GLState::bindTexture2DN(unsigned unit, uint32_t name) {
    // Texture calls that follow (parameters, uploads) act on the active unit, so it changes even
    // when the texture is bound already.
    activeTexture(unit);
    State& s = state();
    if (unit < kUnits && s.textures[unit] == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    if (unit < kUnits) s.textures[unit] = name;
}

void GLState::activeTexture(unsigned unit) {
    State& s = state();
    if (s.activeUnit == unit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    s.activeUnit = unit;
}

void GLState::enableVertexAttribs(uint32_t flags) {
    State& s = state();
    for (unsigned i = 0; i < kAttribs; ++i) {
        uint32_t bit = 1u << i;
        if (s.attribs != kUnknown && (s.attribs & bit) == (flags & bit)) continue;
        if (flags & bit)
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    s.attribs = flags & ((1u << kAttribs) - 1);
}

void GLState::enableDepthTest(bool on) {
    State& s = state();
    if (s.depthTest == uint32_t(on)) return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    s.depthTest = on;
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
    for (uint32_t& texture : s.textures) texture = kUnknown;
    s.activeUnit = kUnknown;
    s.program = kUnknown;
    s.blend = BlendFunc{kUnknown, kUnknown};
    s.attribs = kUnknown;
    s.depthTest = kUnknown;
}

void GLState::deleteTexture(uint32_t name) {
    if (name == 0 || !hasContext()) return;
    glDeleteTextures(1, &name);
    // GL unbinds a deleted texture from every unit.
    for (uint32_t& texture : state().textures)
        if (texture == name) texture = 0;
}

void GLState::deleteProgram(uint32_t name) {
    if (name == 0 || !hasContext()) return;
    glDeleteProgram(name);
    // GL may hand the name out again: the next use of it must not be skipped.
    if (state().program == name) state().program = kUnknown;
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
