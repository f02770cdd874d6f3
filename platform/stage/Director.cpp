// The director: frame loop, scene switching and the shared managers.
#include "Director.h"

#include <chrono>
#include <climits>

#include "ActionManager.h"
#include "GLView.h"
#include "KeypadDispatcher.h"
#include "Renderer.h"
#include "Scene.h"
#include "Scheduler.h"
#include "TouchDispatcher.h"
#include "Transition.h"

namespace stage {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Director* Director::shared() {
    // Never destroyed: nodes released during exit still find their scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director() : clock_(steadySeconds) {
    createManagers();
}

Director::~Director() = default;

void Director::createManagers() {
    // The action manager goes first: its destructor may release nodes, which then unschedule
    // themselves from the scheduler that is still in place.
    keypadDispatcher_ = std::make_unique<KeypadDispatcher>();
    touchDispatcher_ = std::make_unique<TouchDispatcher>();
    actionManager_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    // Actions move nodes before any node's own update reads them.
    scheduler_->scheduleUpdateFunction(
        actionManager_.get(), [this](float dt) { actionManager_->update(dt); }, INT_MIN);
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getFrameSize() : Size(480, 800);
}

void Director::startAnimation() {
    animating_ = true;
    hasLastTime_ = false;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::setClock(std::function<double()> secondsNow) {
    clock_ = secondsNow ? std::move(secondsNow) : steadySeconds;
    hasLastTime_ = false;
}

void Director::mainLoop() {
    double now = clock_();
    double dt = hasLastTime_ ? now - lastTime_ : 0;
    lastTime_ = now;
    hasLastTime_ = true;
    stepFrame(dt > 0 ? static_cast<float>(dt) : 0);
}

void Director::stepFrame(float dt) {
    if (ended_) {
        releaseScenes();
        AutoreleasePool::shared().drain();
        return;
    }
    deltaTime_ = dt;
    if (animating_) scheduler_->update(dt);
    applyPendingScene();
    drawScene();
    AutoreleasePool::shared().drain();
    ++totalFrames_;
}

Renderer* Director::getRenderer() {
    if (!renderer_) renderer_ = std::make_unique<Renderer>();
    return renderer_.get();
}

void Director::applyPendingScene() {
    // A transition runs to its end first; the switch waits for the frame it finishes in.
    if (!next_ || dynamic_cast<TransitionScene*>(running_)) return;
    Scene* incoming = next_;  // takes over next_'s reference
    next_ = nullptr;
    auto* transition = dynamic_cast<TransitionScene*>(incoming);
    Scene* arriving = transition ? transition->getInScene() : incoming;
    if (arriving == running_) {  // already on stage: nothing to switch
        incoming->release();
        return;
    }
    Scene* old = running_;
    running_ = incoming;
    if (transition) {
        transition->setOutScene(old);
        if (old) old->release();
        startTransition(transition);
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::startTransition(TransitionScene* transition) {
    touchDispatcher_->setDispatchEvents(false);
    transition->onEnter();
}

void Director::finishTransition(TransitionScene* transition) {
    if (running_ != transition) return;
    Scene* arrived = transition->getInScene();
    arrived->retain();
    running_ = arrived;
    transition->finishScenes();
    transition->onExit();
    transition->cleanup();
    touchDispatcher_->setDispatchEvents(true);
    arrived->onEnterTransitionDidFinish();
    transition->release();  // the caller (the scheduler) still holds it
}

// The null view visits the tree too (nothing reaches GL), so nodes that act after a draw work in tests.
void Director::drawScene() {
    if (!view_) return;
    Renderer* renderer = getRenderer();
    renderer->beginFrame(view_);
    if (running_) running_->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    view_->swapBuffers();
}

void Director::releaseScenes() {
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    touchDispatcher_->setDispatchEvents(true);
}

void Director::reset() {
    releaseScenes();
    AutoreleasePool::shared().drain();
    createManagers();
    AutoreleasePool::shared().drain();
    renderer_.reset();
    view_ = nullptr;
    clock_ = steadySeconds;
    hasLastTime_ = false;
    animationInterval_ = 1.0 / 60;
    deltaTime_ = 0;
    totalFrames_ = 0;
    animating_ = true;
    ended_ = false;
}

}  // namespace stage
