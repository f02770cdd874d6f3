// Scene transitions.
#include "Transition.h"

#include <algorithm>

#include "Director.h"

namespace stage {

// Runs two scenes side by side without making them its children. Entering places both at progress
// 0 and starts the per-frame update, which moves them and reports to the director at progress 1.
// finishScenes then retires the old scene and sets finished_, after which update, onExit and
// cleanup leave both scenes alone.
TransitionScene::~TransitionScene() = default;

bool TransitionScene::initTransition(float duration, Scene* inScene, TransitionMotion motion,
                                     TransitionEdge edge) {
    if (!inScene || !Scene::init()) return false;
    in_ = inScene;
    duration_ = duration;
    motion_ = motion;
    edge_ = edge;
    return true;
}

void TransitionScene::setOutScene(Scene* outScene) {
    out_ = outScene ? outScene : Scene::create();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!out_) setOutScene(nullptr);
    placeScenes(0);
    out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // After finishScenes out_ is null and the incoming scene must keep running, so neither may be
    // exited here.
    if (finished_) return;
    // Left before its end (the director was reset or ended): both scenes leave the stage.
    in_->onExit();
    out_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (finished_) return;
    in_->cleanup();
    out_->cleanup();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A duration of 0 or less skips the division and completes on the first update; the cap stops
    // a late frame from overshooting.
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    placeScenes(t);
    if (t >= 1) Director::shared()->finishTransition(this);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // The incoming scene is drawn last: a move-in covers the old scene.
    if (out_) out_->visit(renderer, parentTransform);
    if (in_) in_->visit(renderer, parentTransform);
}

void TransitionScene::placeScenes(float t) {
    Size win = Director::shared()->getWinSize();
    Vec2 start;  // where the incoming scene starts
    switch (edge_) {
        case TransitionEdge::Left:
            start = {-win.width, 0};
            break;
        case TransitionEdge::Right:
            start = {win.width, 0};
            break;
        case TransitionEdge::Top:
            start = {0, win.height};
            break;
        case TransitionEdge::Bottom:
            start = {0, -win.height};
            break;
    }
    in_->setPosition(start * (1 - t));
    // With a window 800 wide, edge Left and t 0.25, the incoming scene is at x -600 and the old
    // one at 200, so their edges stay joined.
    if (motion_ == TransitionMotion::SlideIn) out_->setPosition(start * -t);
}

void TransitionScene::finishScenes() {
    finished_ = true;
    in_->setPosition(0, 0);
    out_->setPosition(0, 0);
    out_->onExit();
    out_->cleanup();
    // Dropped last, since exit and cleanup still need the scene; visit then skips it.
    out_ = nullptr;
}

}  // namespace stage
