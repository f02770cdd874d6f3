// Scene transitions: the incoming scene slides in pushing the old one out, or moves in over it.
#pragma once

#include "Ref.h"
#include "Scene.h"

namespace stage {

// How the incoming scene arrives.
enum class TransitionMotion {
    SlideIn,  // both scenes move: the old one is pushed out on the far side
    MoveIn,   // the old scene stays put and the new one covers it
};

// The side of the window the incoming scene arrives from.
enum class TransitionEdge { Left, Right, Top, Bottom };

// A scene that shows the running scene giving way to the incoming one over its duration, then
// hands over to the incoming scene. The director gives it the outgoing scene when it starts;
// touches are ignored while it runs.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Advances both scenes; when the time is up, hands over to the incoming scene.
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TransitionScene() = default;
    // False when there is no incoming scene.
    bool initTransition(float duration, Scene* inScene, TransitionMotion motion, TransitionEdge edge);

private:
    friend class Director;
    // The director hands over the scene that was running (null: an empty one stands in).
    void setOutScene(Scene* outScene);
    // Places both scenes for progress t in 0..1.
    void placeScenes(float t);
    // Exits the outgoing scene; the incoming one keeps running.
    void finishScenes();

    RefPtr<Scene> in_;                                     // arriving scene
    RefPtr<Scene> out_;                                    // leaving scene
    float duration_ = 0;                                   // seconds
    float elapsed_ = 0;                                    // seconds since it started
    TransitionMotion motion_ = TransitionMotion::SlideIn;  // how the new scene arrives
    TransitionEdge edge_ = TransitionEdge::Left;           // where it arrives from
    bool finished_ = false;                                // handed over to the incoming scene
};

// One of the eight named transitions: `TransitionSlideInL::create(0.5f, scene)`.
template <TransitionMotion Motion, TransitionEdge Edge>
class TransitionKind : public TransitionScene {
public:
    // Null when scene is null.
    static TransitionKind* create(float duration, Scene* scene) {
        return createAutoreleased<TransitionKind>(duration, scene);
    }
    using Scene::init;
    bool init(float duration, Scene* scene) { return initTransition(duration, scene, Motion, Edge); }

protected:
    TransitionKind() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

using TransitionSlideInL = TransitionKind<TransitionMotion::SlideIn, TransitionEdge::Left>;
using TransitionSlideInR = TransitionKind<TransitionMotion::SlideIn, TransitionEdge::Right>;
using TransitionSlideInT = TransitionKind<TransitionMotion::SlideIn, TransitionEdge::Top>;
using TransitionSlideInB = TransitionKind<TransitionMotion::SlideIn, TransitionEdge::Bottom>;
using TransitionMoveInL = TransitionKind<TransitionMotion::MoveIn, TransitionEdge::Left>;
using TransitionMoveInR = TransitionKind<TransitionMotion::MoveIn, TransitionEdge::Right>;
using TransitionMoveInT = TransitionKind<TransitionMotion::MoveIn, TransitionEdge::Top>;
using TransitionMoveInB = TransitionKind<TransitionMotion::MoveIn, TransitionEdge::Bottom>;

}  // namespace stage
