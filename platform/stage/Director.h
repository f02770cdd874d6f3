// The director: owns the frame loop, the running scene and the engine's shared managers.
#pragma once

#include <functional>
#include <memory>

#include "Geometry.h"

namespace stage {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class TransitionScene;

// One frame (stepFrame): per-frame updates (the action manager's first), interval timers, the
// pending scene switch, drawing (visited in the null view too, where nothing reaches GL), the autorelease pool drain.
class Director {
public:
    // The process's one director (made on first use, never destroyed).
    static Director* shared();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The view to draw into (not owned); null draws nothing.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The view's frame size; 480 x 800 without a view.
    Size getWinSize() const;

    // Frame period the host paces its loop by (seconds).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, frames run no updates, timers or actions (drawing goes on); the first delta of
    // mainLoop after a restart is 0, so the pause does not arrive as one huge step.
    void startAnimation();
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // Ends the main loop: the next frame exits and releases the scenes and runs nothing else.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Both take effect on the next frame; a switch asked for during a transition waits for its end.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }

    // Source of the time in seconds that mainLoop measures deltas with (default: steady clock).
    void setClock(std::function<double()> secondsNow);
    // One frame with dt = now - last frame (uncapped, seconds).
    void mainLoop();
    // One frame with a given delta: tests drive the engine with it.
    void stepFrame(float dt);
    // Delta of the current frame in seconds, and the frames stepped so far.
    float getDeltaTime() const { return deltaTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }

    // The shared managers; reset() replaces them, so don't keep these pointers across it.
    Scheduler* getScheduler() { return scheduler_.get(); }
    ActionManager* getActionManager() { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() { return keypadDispatcher_.get(); }
    // Created on first use.
    Renderer* getRenderer();

    // For tests: exits and releases the scenes, clears timers, actions, touch and key handlers,
    // drains the pool, forgets the view and the clock; the director is fresh afterwards.
    void reset();

private:
    friend class TransitionScene;
    Director();
    ~Director();

    void createManagers();
    void applyPendingScene();
    void startTransition(TransitionScene* transition);
    // Called by a transition when its time is up: its incoming scene becomes the running one.
    void finishTransition(TransitionScene* transition);
    void drawScene();
    void releaseScenes();

    GLView* view_ = nullptr;                              // not owned
    Scene* running_ = nullptr;                            // retained
    Scene* next_ = nullptr;                               // retained; switched to on the next frame
    std::unique_ptr<Scheduler> scheduler_;                // timers and per-frame updates
    std::unique_ptr<ActionManager> actionManager_;        // running actions
    std::unique_ptr<TouchDispatcher> touchDispatcher_;    // touch handlers
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;  // back and menu key handlers
    std::unique_ptr<Renderer> renderer_;                  // made on first use; dropped by reset
    std::function<double()> clock_;                       // seconds now
    double lastTime_ = 0;                                 // clock at the last mainLoop
    bool hasLastTime_ = false;                            // false: the next delta is 0
    double animationInterval_ = 1.0 / 60;                 // host's frame period
    float deltaTime_ = 0;                                 // delta of the current frame
    unsigned totalFrames_ = 0;                            // frames stepped
    bool animating_ = true;                               // updates, timers and actions run
    bool ended_ = false;                                  // end() was called
};

}  // namespace stage
