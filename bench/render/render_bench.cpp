// Frames of 2000 sprites over 4 textures, drawn by our renderer and by SDL2's GLES2 renderer in one run,
// then the visit and update cost of a 5000-node tree. Prints one table.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "stage/Director.h"
#include "stage/EglGLView.h"
#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/SdlGLView.h"
#include "stage/Sprite.h"
#include "stage/Texture2D.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 800;  // the game's default window
constexpr int kSprites = 2000, kTextures = 4, kPictureSize = 32;
constexpr int kWarmupFrames = 30, kFrames = 300, kBlocks = 10;
constexpr int kTreeGroups = 50, kTreeChildren = 99;  // 50 x (1 + 99) = 5000 nodes

// Where one sprite stands; the same list is drawn by both renderers.
struct Placement {
    float x, y, degrees;  // centre in points (bottom-left origin) and clockwise rotation
    int texture;          // which of the pictures
};

// Sprites grouped by texture, as a batch node or z-sorted children give: 4 texture changes a frame.
std::vector<Placement> makePlacements() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), degrees(0, 360);
    std::vector<Placement> placements;
    for (int i = 0; i < kSprites; ++i)
        placements.push_back({x(random), y(random), degrees(random), i * kTextures / kSprites});
    return placements;
}

// A soft disc of one hue: RGBA rows top first, alpha fading at the edge so blending matters.
std::vector<uint8_t> makePicture(int index) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            float d =
                std::hypot(x - kPictureSize / 2 + 0.5f, y - kPictureSize / 2 + 0.5f) / (kPictureSize / 2);
            uint8_t alpha = uint8_t(255 * std::clamp(1.5f - 1.5f * d, 0.0f, 1.0f));
            rgba.insert(rgba.end(),
                        {uint8_t(index & 1 ? 255 : 60), uint8_t(index & 2 ? 255 : 60), 200, alpha});
        }
    return rgba;
}

// Median of a list of frame times.
double median(std::vector<double> times) {
    if (times.empty()) return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Milliseconds since start.
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Appends the milliseconds of `count` frames.
void timeFrames(const std::function<void()>& frame, int count, std::vector<double>& times) {
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(msSince(start));
    }
}

// Milliseconds per frame: the median over kFrames after kWarmupFrames.
double timeFrames(const std::function<void()>& frame) {
    std::vector<double> warmup, times;
    timeFrames(frame, kWarmupFrames, warmup);
    timeFrames(frame, kFrames, times);
    return median(times);
}

// Our renderer drawing the placements on a view: an SDL window's GLES2 context (SDL's headless
// driver here), else headless EGL.
class OursScene {
public:
    explicit OursScene(const std::vector<Placement>& placements) {
        view_ = std::make_unique<SdlGLView>("render_bench", kWidth, kHeight);
        where_ = "SDL window";
        if (!view_->hasGL()) {
            view_ = std::make_unique<EglGLView>(kWidth, kHeight);
            where_ = "EGL surfaceless";
        }
        if (!view_->hasGL()) return;
        view_->makeCurrent();
        for (int i = 0; i < kTextures; ++i) {
            auto* texture = new Texture2D();
            texture->initWithData(makePicture(i).data(), kPictureSize, kPictureSize);
            textures_.emplace_back(texture);
            texture->release();
        }
        scene_ = Scene::create();
        for (const Placement& p : placements) {
            Sprite* sprite = Sprite::createWithTexture(textures_[size_t(p.texture)].get());
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.degrees);
            scene_->addChild(sprite);
        }
    }
    ~OursScene() {
        scene_ = nullptr;
        textures_.clear();
        AutoreleasePool::shared().drain();
    }
    bool ok() const { return view_->hasGL(); }
    const char* where() const { return where_; }
    int drawCalls() const { return renderer_.drawCallsLastFrame(); }
    std::vector<double> submitMs;  // per frame: until the GL calls are made, before waiting for them
    void frame() {
        auto start = std::chrono::steady_clock::now();
        renderer_.beginFrame(view_.get());
        scene_->visit(renderer_, AffineTransform::identity());
        renderer_.endFrame();
        submitMs.push_back(msSince(start));
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame
        view_->swapBuffers();
    }

private:
    std::unique_ptr<GLView> view_;             // where we draw
    const char* where_ = "";                   // which kind of view it is
    std::vector<RefPtr<Texture2D>> textures_;  // the pictures
    RefPtr<Scene> scene_;                      // kSprites sprites
    Renderer renderer_;                        // dies before the view
};

// SDL2's own renderer with its GLES2 driver and batching on a hidden window, drawing the placements.
class SdlScene {
public:
    explicit SdlScene(const std::vector<Placement>& placements) : placements_(placements) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window_ = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            std::string(info.name) != "opengles2") {
            std::fprintf(stderr, "render_bench: no SDL opengles2 renderer: %s\n", SDL_GetError());
            return;
        }
        for (int i = 0; i < kTextures; ++i) {
            SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                     SDL_TEXTUREACCESS_STATIC, kPictureSize, kPictureSize);
            SDL_UpdateTexture(texture, nullptr, makePicture(i).data(), kPictureSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // SDL samples nearest by default; our sprites filter linearly, so compare like with like.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            textures_.push_back(texture);
        }
        ok_ = true;
    }
    ~SdlScene() {
        for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return ok_; }
    // Makes SDL bind its own context again (ours may have been made current behind its back).
    void reclaimContext() { SDL_GL_MakeCurrent(window_, nullptr); }
    std::vector<double> submitMs;  // per frame: until the GL calls are made, before waiting for them
    void frame() {
        auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Placement& p : placements_) {
            // SDL's y runs down from the top.
            SDL_FRect rect{p.x - kPictureSize / 2.0f, kHeight - p.y - kPictureSize / 2.0f,
                           float(kPictureSize), float(kPictureSize)};
            SDL_RenderCopyExF(renderer_, textures_[size_t(p.texture)], nullptr, &rect, p.degrees, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer_);
        submitMs.push_back(msSince(start));
        SDL_Rect one{0, 0, 1, 1};
        uint8_t pixel[4];
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);  // waits for the frame
        SDL_RenderPresent(renderer_);
    }

private:
    const std::vector<Placement>& placements_;  // what to draw
    SDL_Window* window_ = nullptr;              // hidden
    SDL_Renderer* renderer_ = nullptr;          // SDL's GLES2 renderer
    std::vector<SDL_Texture*> textures_;        // the pictures
    bool ok_ = false;                           // set up completely
};

// Figures of one renderer.
struct Result {
    bool ran = false;       // it could be set up here
    double msPerFrame = 0;  // median, waiting for the frame to finish
    double submitMs = 0;    // median of the CPU part: building and issuing the frame
    int drawCalls = -1;     // -1: not known
};

// Both renderers in alternating blocks of frames, so that load on the machine hits both alike.
void benchSprites(const std::vector<Placement>& placements, Result& ours, Result& sdl, const char** where) {
    OursScene our(placements);
    SdlScene their(placements);
    *where = our.where();
    ours.ran = our.ok();
    sdl.ran = their.ok();
    std::vector<double> ourTimes, sdlTimes, warmup;
    for (int block = 0; block <= kBlocks; ++block) {
        // Block 0 warms both up.
        if (ours.ran) timeFrames([&] { our.frame(); }, kFrames / kBlocks, block ? ourTimes : warmup);
        if (sdl.ran) {
            their.reclaimContext();
            timeFrames([&] { their.frame(); }, kFrames / kBlocks, block ? sdlTimes : warmup);
        }
        if (block == 0) our.submitMs.clear(), their.submitMs.clear();
    }
    ours.msPerFrame = median(ourTimes);
    ours.submitMs = median(our.submitMs);
    sdl.submitMs = median(their.submitMs);
    ours.drawCalls = ours.ran ? our.drawCalls() : -1;
    sdl.msPerFrame = median(sdlTimes);
}

// A sprite that turns a little every frame.
class Spinner : public Sprite {
public:
    void update(float dt) override { setRotation(getRotation() + 90 * dt); }
};

// Microseconds per frame for the scheduler's updates and for visiting the tree (null view: no GL).
struct TreeResult {
    double updateUs, visitUs;  // per frame
    int nodes;                 // in the tree, the scene excluded
};

TreeResult benchTree() {
    Director* director = Director::shared();
    NullGLView view(kWidth, kHeight);
    director->setOpenGLView(&view);
    auto* texture = new Texture2D();
    texture->initWithData(nullptr, 16, 16);  // no GL: size only
    Scene* scene = Scene::create();
    int nodes = 0;
    auto addSpinner = [&](Node* parent, float x, float y) {
        auto* spinner = new Spinner();
        spinner->initWithTexture(texture);
        spinner->autorelease();
        spinner->setPosition(x, y);
        parent->addChild(spinner);
        spinner->scheduleUpdate();
        ++nodes;
        return spinner;
    };
    for (int g = 0; g < kTreeGroups; ++g) {
        Node* group = addSpinner(scene, float(g * 9 % kWidth), float(g * 16 % kHeight));
        for (int c = 0; c < kTreeChildren; ++c) addSpinner(group, float(c % 10) * 3, float(c / 10) * 3);
    }
    director->runWithScene(scene);
    director->stepFrame(0);
    double updateMs = timeFrames([&] { director->stepFrame(1 / 60.0f); });
    Renderer renderer;
    double visitMs = timeFrames([&] {
        renderer.beginFrame(&view);
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    });
    director->reset();
    texture->release();
    return {updateMs * 1000, visitMs * 1000, nodes};
}

}  // namespace

int main() {
    std::vector<Placement> placements = makePlacements();
    const char* where = "";
    Result ours, sdl;
    benchSprites(placements, ours, sdl, &where);
    TreeResult tree = benchTree();

    std::printf(
        "\n%d sprites of %dx%d over %d textures (grouped: %d texture changes), %dx%d, median of %d frames\n",
        kSprites, kPictureSize, kPictureSize, kTextures, kTextures, kWidth, kHeight, kFrames);
    std::printf("%-36s %12s %14s %12s\n", "renderer", "ms / frame", "submit ms", "draw calls");
    if (ours.ran)
        std::printf("%-36s %12.3f %14.3f %12d\n", (std::string("stage Renderer (") + where + ")").c_str(),
                    ours.msPerFrame, ours.submitMs, ours.drawCalls);
    else
        std::printf("%-36s %12s\n", "stage Renderer", "no GL here");
    if (sdl.ran)
        std::printf("%-36s %12.3f %14.3f %12s\n", "SDL2 renderer (opengles2, batched)", sdl.msPerFrame,
                    sdl.submitMs, "-");
    else
        std::printf("%-36s %12s\n", "SDL2 renderer", "not available");
    if (ours.ran && sdl.ran)
        std::printf("ratio ours / SDL: %.2f (goal <= 1.0); draw calls %d (goal <= %d)\n",
                    ours.msPerFrame / sdl.msPerFrame, ours.drawCalls, kTextures);

    std::printf("\n%d-node tree, every node with a per-frame update (null view)\n", tree.nodes);
    std::printf("%-34s %12s\n", "phase", "us / frame");
    std::printf("%-34s %12.1f\n", "update (Director::stepFrame)", tree.updateUs);
    std::printf("%-34s %12.1f\n", "visit (transforms + quads)", tree.visitUs);
    std::printf("%-34s %12.1f\n", "total", tree.updateUs + tree.visitUs);
    return 0;
}
