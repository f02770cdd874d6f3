// The first globe layer: the same finger-turned earth, its lights handed to the shaders as an array
// of points instead of a light map.
#include "Layer3D.h"

#include <stdlib.h>

#include "stage/GLState.h"

namespace {

// Gives the globe its own shader pair and feeds it lights as an array of four-float entries. init
// sets up the globe and looks up the uniform locations; setLightUniforms then sends the single
// light, the star texture and a freshly filled array.
constexpr float kMapSide = 1024;  // the light location's map

}  // namespace

bool Layer3D::init() {
    if (!initGlobe({"earthlights.vsh", "earthlights.fsh", kProgramKey, 90, -20, -128, 1.4f, 0.3f}))
        return false;
    fetchUniforms();
    return true;
}

stage::Vec2 Layer3D::getPointByGeo(float, float) const {
    // The arguments are ignored, so all entries of the array share one position.
    return lightLocation;
}

void Layer3D::setLightLocationArrayUniform() {
    for (int i = 0; i < kLightCount; ++i) {
        // The remainder is 0 to 359, giving longitudes from -180 to 179; latitudes run from -60 to
        // 59.
        float longitude = static_cast<float>(lrand48() % 360 - 180);
        float latitude = static_cast<float>(lrand48() % 120 - 60);
        stage::Vec2 at = getPointByGeo(longitude, latitude);
        float* entry = lightArray + i * 4;
        // Scaled to the map's side: 843 becomes about 0.823 and 739 about 0.722.
        entry[0] = at.x / kMapSide;
        entry[1] = at.y / kMapSide;
        entry[2] = 0;
        entry[3] = blinkAlpha;
    }
    lightArrayCount = kLightCount;
    // The array and its count are filled even without a program, so the getters still answer.
    if (!program) return;
    program->setUniform4fv(lightArrayLocation, lightArray, lightArrayCount);
    program->setUniform1i(lightArrayCountLocation, lightArrayCount);
}

void Layer3D::fetchUniforms() {
    if (!program) return;
    lightLocationLocation = program->getUniformLocation("v_lightLocation");
    lightTextureLocation = program->getUniformLocation("u_lightTexture");
    blinkAlphaLocation = program->getUniformLocation("u_blinkAlpha");
    lightArrayLocation = program->getUniformLocation("u_lightArray");
    lightArrayCountLocation = program->getUniformLocation("u_lightArrayCount");
}

void Layer3D::setLightUniforms() {
    program->setUniform2f(lightLocationLocation, lightLocation.x, lightLocation.y);
    program->setUniform1f(blinkAlphaLocation, blinkAlpha);
    // Unit 1 must match the sampler value set next; without a star texture, name 0 leaves the unit
    // unbound.
    stage::GLState::bindTexture2DN(1, starTexture ? starTexture->getName() : 0);
    program->setUniform1i(lightTextureLocation, 1);
    setLightLocationArrayUniform();
}
