// 500 TrueType labels given new text on headless EGL: our label path (layout, rasterising, upload)
// beside FreeType and stb_truetype each rendering the same strings straight into textures, and a
// whole frame (new texts and drawing) beside drawing the same labels with their texts unchanged.
#include <GLES2/gl2.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// stb_truetype is third-party code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "stage/EglGLView.h"
#include "stage/LabelTTF.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 800;
constexpr int kLabels = 500;
constexpr float kPixels = 14;  // the labels' size; our labels take points as pixels
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // the default face

// The text of label i in frame f: a score line as the play screens show.
std::string textOf(int i, int frame) {
    return "Score: " + std::to_string(i * 1000 + frame);
}

// White RGBA pixels of a w x h box, alpha cleared.
std::vector<uint8_t> clearBox(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    return rgba;
}

// Puts a glyph's coverage into the box's alpha at (left, top), clipped to the box.
void blit(std::vector<uint8_t>& rgba, int w, int h, const uint8_t* coverage, int pitch, int gw, int gh,
          int left, int top) {
    for (int y = std::max(0, -top); y < gh && top + y < h; ++y) {
        for (int x = std::max(0, -left); x < gw && left + x < w; ++x) {
            uint8_t& alpha = rgba[(size_t(top + y) * size_t(w) + size_t(left + x)) * 4 + 3];
            alpha = std::max(alpha, coverage[y * pitch + x]);
        }
    }
}

// One GL texture per label, filled with glTexImage2D as a direct renderer would.
class Textures {
public:
    Textures() {
        names_.resize(kLabels);
        glGenTextures(kLabels, names_.data());
    }
    ~Textures() { glDeleteTextures(kLabels, names_.data()); }
    // Fills label i's texture with w x h RGBA pixels.
    void upload(int i, const std::vector<uint8_t>& rgba, int w, int h) {
        glBindTexture(GL_TEXTURE_2D, names_[size_t(i)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }

private:
    std::vector<GLuint> names_;  // one a label
};

// FreeType rendering every character of a string afresh, line box from the face's metrics.
class FreeTypePeer {
public:
    FreeTypePeer() {
        FT_Init_FreeType(&library_);
        FT_New_Face(library_, kFace, 0, &face_);
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(kPixels));
    }
    ~FreeTypePeer() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // True when the face opened.
    bool ok() const { return face_ != nullptr; }
    // Renders label i's text into its texture.
    void render(int i, const std::string& text) {
        const FT_Size_Metrics& m = face_->size->metrics;
        int ascender = int(m.ascender >> 6), h = int(std::ceil(m.height / 64.0));
        int w = 0;
        for (char c : text) {
            FT_Load_Char(face_, FT_ULong(c), FT_LOAD_DEFAULT);
            w += int(face_->glyph->advance.x >> 6);
        }
        std::vector<uint8_t> rgba = clearBox(w, h);
        int pen = 0;
        for (char c : text) {
            FT_Load_Char(face_, FT_ULong(c), FT_LOAD_RENDER);
            const FT_GlyphSlot g = face_->glyph;
            blit(rgba, w, h, g->bitmap.buffer, g->bitmap.pitch, int(g->bitmap.width), int(g->bitmap.rows),
                 pen + g->bitmap_left, ascender - g->bitmap_top);
            pen += int(g->advance.x >> 6);
        }
        textures_.upload(i, rgba, w, h);
    }

private:
    FT_Library library_ = nullptr;  // owned
    FT_Face face_ = nullptr;        // the default face at the labels' size, owned
    Textures textures_;             // one a label
};

// stb_truetype rendering every character of a string afresh.
class StbPeer {
public:
    StbPeer() {
        std::ifstream in(kFace, std::ios::binary);
        file_.assign(std::istreambuf_iterator<char>(in), {});
        loaded_ = !file_.empty() && stbtt_InitFont(&font_, file_.data(), 0);
        if (!loaded_) return;
        scale_ = stbtt_ScaleForPixelHeight(&font_, kPixels);
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
        ascender_ = int(std::lround(ascent * scale_));
        height_ = int(std::ceil((ascent - descent + gap) * scale_));
    }
    // True when the font file loaded.
    bool ok() const { return loaded_; }
    // Renders label i's text into its texture.
    void render(int i, const std::string& text) {
        int w = 0;
        for (char c : text) w += advance(c);
        std::vector<uint8_t> rgba = clearBox(w, height_);
        int pen = 0;
        for (char c : text) {
            int gw = 0, gh = 0, x0 = 0, y0 = 0;
            unsigned char* bitmap = stbtt_GetCodepointBitmap(&font_, 0, scale_, c, &gw, &gh, &x0, &y0);
            blit(rgba, w, height_, bitmap, gw, gw, gh, pen + x0, ascender_ + y0);
            stbtt_FreeBitmap(bitmap, nullptr);
            pen += advance(c);
        }
        textures_.upload(i, rgba, w, height_);
    }

private:
    // Pen advance of a character in pixels.
    int advance(char c) {
        int width, bearing;
        stbtt_GetCodepointHMetrics(&font_, c, &width, &bearing);
        return int(std::lround(width * scale_));
    }
    std::vector<unsigned char> file_;  // the font file
    stbtt_fontinfo font_{};            // the parsed font
    bool loaded_ = false;              // the font parsed
    float scale_ = 1;                  // font units to pixels
    int ascender_ = 0, height_ = 0;    // baseline from the top and line box height, pixels
    Textures textures_;                // one a label
};

// 500 labels in a grid on a scene, drawn into the view.
class LabelScene {
public:
    explicit LabelScene(GLView* view) : view_(view) {
        scene_ = Scene::create();
        for (int i = 0; i < kLabels; ++i) {
            LabelTTF* label = LabelTTF::create(textOf(i, 0), "", kPixels);
            label->setPosition(float(40 + i % 5 * 90), float(10 + i / 5 * 8));
            scene_->addChild(label);
            labels_.push_back(label);
        }
    }
    ~LabelScene() {
        labels_.clear();
        scene_ = nullptr;
        AutoreleasePool::shared().drain();
    }
    // Gives every label its text of frame f.
    void setTexts(int frame) {
        for (int i = 0; i < kLabels; ++i) labels_[size_t(i)]->setString(textOf(i, frame));
    }
    // Draws the scene into the view.
    void draw() {
        renderer_.beginFrame(view_);
        scene_->visit(renderer_, AffineTransform::identity());
        renderer_.endFrame();
    }

private:
    GLView* view_;                   // not owned
    RefPtr<Scene> scene_;            // holds the labels
    std::vector<LabelTTF*> labels_;  // children of scene_
    Renderer renderer_;              // its GL objects go with the view's context
};

// A timed run that gives 500 texts of a new frame to `render`, finishing the GL work.
template <class Render>
bench::TimedRun newTexts(Render render) {
    return [render, frame = 0]() mutable {
        ++frame;
        return bench::millisecondsOf([&] {
            render(frame);
            glFinish();
        });
    };
}

}  // namespace

int main() {
    EglGLView view(kWidth, kHeight);
    if (!view.isValid()) {
        std::printf("no EGL display here: the labels are not measured\n");
        return 0;
    }
    view.makeCurrent();
    LabelScene scene(&view);
    FreeTypePeer freeType;
    StbPeer stb;
    if (!freeType.ok() || !stb.ok()) {
        std::printf("cannot open %s\n", kFace);
        return 1;
    }
    auto ours = newTexts([&](int f) { scene.setTexts(f); });
    std::vector<bench::Row> rows;
    rows.emplace_back("500 new texts into textures (vs FreeType)", ours, newTexts([&](int f) {
                          for (int i = 0; i < kLabels; ++i) freeType.render(i, textOf(i, f));
                      }),
                      1.0);
    rows.emplace_back("500 new texts into textures (vs stb_truetype)", ours, newTexts([&](int f) {
                          for (int i = 0; i < kLabels; ++i) stb.render(i, textOf(i, f));
                      }),
                      1.0);
    // A frame of changing scores costs at most twice one whose texts stay (drawing alone).
    rows.emplace_back("frame: 500 new texts and drawing (vs texts unchanged)", newTexts([&](int f) {
                          scene.setTexts(f);
                          scene.draw();
                      }),
                      newTexts([&](int) { scene.draw(); }), 2.0);
    std::printf("%d TrueType labels (%.0f px, %s), headless EGL\n", kLabels, kPixels, kFace);
    return bench::runSideBySide(rows, "peer") ? 0 : 1;
}
