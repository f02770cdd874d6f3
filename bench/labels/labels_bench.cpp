// Frames of 500 TrueType labels whose text changes every frame, against the same labels given their
// unchanged text again, on headless EGL and in the null view. Prints one table.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "stage/EglGLView.h"
#include "stage/LabelTTF.h"
#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 800;
constexpr int kLabels = 500;
constexpr int kWarmupFrames = 20, kFrames = 200;

// Median of a list of times.
double median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The text of label i in frame f: a score line as the play screens show.
std::string textOf(int i, int frame) {
    return "Score: " + std::to_string(i * 1000 + frame);
}

// Median milliseconds of the text updates and of whole frames (updates and drawing).
struct Timing {
    double updateMs = 0, frameMs = 0;
};

// 500 labels in a grid on a scene, drawn into a view.
class LabelScene {
public:
    explicit LabelScene(GLView* view) : view_(view) {
        view_->makeCurrent();
        scene_ = Scene::create();
        for (int i = 0; i < kLabels; ++i) {
            LabelTTF* label = LabelTTF::create(textOf(i, 0), "", 14);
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
    // Runs frames that give every label the text of `textFrame(f)`, timing them.
    template <class TextFrame>
    Timing run(TextFrame textFrame) {
        std::vector<double> updates, frames;
        for (int f = 0; f < kWarmupFrames + kFrames; ++f) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kLabels; ++i) labels_[size_t(i)]->setString(textOf(i, textFrame(f)));
            double update = msSince(start);
            renderer_.beginFrame(view_);
            scene_->visit(renderer_, AffineTransform::identity());
            renderer_.endFrame();
            if (view_->hasGL()) glFinish();
            if (f < kWarmupFrames) continue;
            updates.push_back(update);
            frames.push_back(msSince(start));
        }
        return Timing{median(updates), median(frames)};
    }

private:
    GLView* view_;                   // not owned
    RefPtr<Scene> scene_;            // holds the labels
    std::vector<LabelTTF*> labels_;  // children of scene_
    Renderer renderer_;              // its GL objects go with the view's context
};

void printRow(const char* view, const char* texts, const Timing& t) {
    std::printf("| %-15s | %-22s | %10.3f | %12.2f | %10.3f |\n", view, texts, t.updateMs,
                t.updateMs * 1000 / kLabels, t.frameMs);
}

void runOn(GLView* view, const char* name) {
    LabelScene scene(view);
    Timing changing = scene.run([](int f) { return f + 1; });
    Timing unchanged = scene.run([](int) { return 0; });
    printRow(name, "changed every frame", changing);
    printRow(name, "unchanged", unchanged);
}

}  // namespace

int main() {
    std::printf("%d TrueType labels (14 pt), median of %d frames\n\n", kLabels, kFrames);
    std::printf("| %-15s | %-22s | %10s | %12s | %10s |\n", "view", "texts", "update ms", "us per label",
                "frame ms");
    std::printf("|-----------------|------------------------|------------|--------------|------------|\n");
    {
        auto egl = std::make_unique<EglGLView>(kWidth, kHeight);
        if (egl->isValid()) {
            runOn(egl.get(), "EGL surfaceless");
        } else {
            std::printf("| %-15s | %-22s |            |              |            |\n", "EGL surfaceless",
                        "unavailable");
        }
    }
    NullGLView null(kWidth, kHeight);
    runOn(&null, "null view");
    return 0;
}
