// The globe of the world screen: the earth lit by the places where the game is played, from the
// ranking server or, until they arrive, a built-in set; the lights are drawn into a light map.
#pragma once

#include "GlobeLayer.h"
#include "MyHttpClient.h"
#include "MyHttpClientDelegate.h"

class Earth3DLayer : public GlobeLayer, public MyHttpClientDelegate {
public:
    static constexpr const char* kProgramKey = "kEarthLightsProgram";
    static constexpr int kLightMapSize = 512;     // the light map's side
    static constexpr int kRebuildDelayMs = 2000;  // the light map is built once more this late

    // A laid-out layer, autoreleased; null when it cannot be made.
    static Earth3DLayer* create();
    bool init() override;
    ~Earth3DLayer() override;
    void onMyHttpEvent(int code, int value) override;

    // The place in the light map, in 0..512 both ways: x from the longitude, y from the latitude
    // (north up), wrapped around.
    stage::Vec2 getPointByGeo(float longitude, float latitude) const override;
    // Takes the received points, or the built-in ones of the language; clears the rebuild flag.
    void buildLightPointsArray();
    // Draws the lights into a new light map.
    void makeLightTexture();

    // The blink clock and the spin, then the one late rebuild.
    void update(float dt) override;
    // No longer the HTTP client's receiver once off stage.
    void onExit() override;

    bool isRebuildPending() const { return rebuildFlag; }
    int getLightCount() const { return lightCount; }
    const LightPoint_* getLightPoints() const { return lightPoints; }
    stage::Texture2D* getLightTexture() const { return lightTexture.get(); }
    // The light picture the current instrument calls for.
    static const char* lightPicture();

protected:
    void prepareDraw(stage::Renderer& renderer) override;
    void fetchUniforms() override;
    void setLightUniforms() override;
    // The light map died with the context: build it again at the next draw.
    void contextRestored() override { rebuildFlag = true; }

private:
    Earth3DLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    int lightTextureLocation = -1;                                // "u_lightTexture"
    int blinkAlphaLocation = -1;                                  // "u_blinkAlpha"
    stage::RefPtr<stage::Texture2D> lightTexture;                 // the last light map
    LightPoint_ lightPoints[MyHttpClient::kMaxLightPoints] = {};  // the points drawn
    int lightCount = 0;                                           // how many
    bool rebuildFlag = true;                                      // rebuild the light map at the next draw
    int rebuildCountdown = kRebuildDelayMs;                       // ms until the late rebuild
};
