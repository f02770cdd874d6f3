// Whether a GL context is current, a cache of the GL state the renderer and textures change,
// and framebuffer read-back for screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "Renderer.h"

namespace stage {

namespace GLState {

// True while a GL view's context exists; textures then upload pixels, else they only keep sizes.
bool hasContext();
// Counts contexts made so far: GL names from an older generation belong to a dead context.
unsigned generation();
// Called by a GL view once its new context is current: starts a generation. One view at a time
// draws; names made in an earlier view's context count as dead.
void contextCreated();
// Called when a view's context was lost and a new one took its place: starts a generation.
void contextReplaced();
// Called by a GL view before its context goes away.
void contextDestroyed();
// Binds a 2D texture on unit 0 (making unit 0 active) unless it is bound already.
void bindTexture2D(uint32_t name);
// Binds a 2D texture on a texture unit (making that unit active) unless it is bound already.
void bindTexture2DN(unsigned unit, uint32_t name);
// Makes a texture unit active unless it is already.
void activeTexture(unsigned unit);
// Enables exactly the vertex attribute arrays whose bits are set (bit i: attribute i, i < 8).
void enableVertexAttribs(uint32_t flags);
// Turns depth testing on or off unless it is so already.
void enableDepthTest(bool on);
// Sets the blend factors unless they are set already.
void blendFunc(BlendFunc blend);
// Uses a shader program unless it is in use already.
void useProgram(uint32_t program);
// Forgets the cached state (call after changing GL state behind the cache).
void invalidate();
// Deletes a texture of the current generation and forgets it in the cache.
void deleteTexture(uint32_t name);
// Deletes a program of the current generation and forgets it in the cache.
void deleteProgram(uint32_t name);
// The current framebuffer's pixels, RGBA rows top first.
std::vector<uint8_t> readPixels(int width, int height);

}  // namespace GLState

}  // namespace stage
