// The first globe layer: the same finger-turned earth, its lights handed to the shaders as an array
// of points instead of a light map.
#pragma once

#include "screens/GlobeLayer.h"

class Layer3D : public GlobeLayer {
public:
    static constexpr const char* kProgramKey = "kEarthLightArrayProgram";
    static constexpr int kLightCount = 100;  // entries of the light array

    // Users construct the layer and run init; it is not autoreleased.
    Layer3D() = default;
    bool init() override;

    // Every place maps to the one light location.
    stage::Vec2 getPointByGeo(float longitude, float latitude) const override;
    // Draws 100 random places and fills the light array with where they land, then hands it over.
    void setLightLocationArrayUniform();

    int getLightArrayCount() const { return lightArrayCount; }
    const float* getLightArray() const { return lightArray; }

protected:
    void fetchUniforms() override;
    void setLightUniforms() override;

private:
    stage::Vec2 lightLocation{843, 739};     // in a 1024 x 1024 map, north up
    int lightLocationLocation = -1;          // "v_lightLocation"
    int lightTextureLocation = -1;           // "u_lightTexture"
    int blinkAlphaLocation = -1;             // "u_blinkAlpha"
    int lightArrayLocation = -1;             // "u_lightArray"
    int lightArrayCountLocation = -1;        // "u_lightArrayCount"
    int lightArrayCount = 0;                 // entries filled
    float lightArray[kLightCount * 4] = {};  // x / 1024, y / 1024, 0, blink alpha
};
