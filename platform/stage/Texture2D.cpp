// Texture upload and filtering; without a GL context a texture is only a size.
#include "Texture2D.h"

#include <GLES2/gl2.h>

#include "GLState.h"
#include "Image.h"

namespace stage {

Texture2D::~Texture2D() {
    if (name_ != 0 && generation_ == GLState::generation()) GLState::deleteTexture(name_);
}

bool Texture2D::initWithImage(const Image& image) {
    return initWithData(image.getPixels().empty() ? nullptr : image.getPixels().data(), image.getWidth(),
                        image.getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (name_ != 0 && generation_ == GLState::generation()) GLState::deleteTexture(name_);
    name_ = 0;
    width_ = width;
    height_ = height;
    if (!GLState::hasContext()) return true;
    glGenTextures(1, &name_);
    generation_ = GLState::generation();
    GLState::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top first, so texture coordinate v = 0 is the picture's top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Pictures need not be powers of two: GLES2 then allows only clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFilter(antiAlias_ ? GL_LINEAR : GL_NEAREST);
    return true;
}

uint32_t Texture2D::getName() const {
    return GLState::hasContext() && generation_ == GLState::generation() ? name_ : 0;
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    setFilter(GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    setFilter(GL_NEAREST);
}

void Texture2D::setFilter(int filter) {
    if (getName() == 0) return;
    GLState::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace stage
