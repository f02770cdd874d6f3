// The layer: a node that receives touches and keys.
#include "Layer.h"

#include "Director.h"
#include "TouchDispatcher.h"

namespace stage {

namespace {

// Ties the layer's life cycle to the input dispatchers. Two flags record what is wanted, and they
// become registrations when onEnter runs and are withdrawn in onExit. The setters store the flag
// first and go to a dispatcher themselves just when the layer is already running.
TouchDispatcher* touchDispatcher() {
    return Director::shared()->getTouchDispatcher();
}
KeypadDispatcher* keypadDispatcher() {
    return Director::shared()->getKeypadDispatcher();
}

}  // namespace

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::shared()->getWinSize());
    // The centred anchor makes scaling and rotation act about the middle of the window, while
    // ignoring it for position keeps the origin corner at the layer's position.
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

// Registers before the children enter, so they (registered later) lead at equal priority.
void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) touchDispatcher()->removeDelegate(this);
    if (keypadEnabled_) keypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Before entering, the flag alone is enough: onEnter reads it and registers, so registering
    // here too would ask twice.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        touchDispatcher()->removeDelegate(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    touchDispatcher()->addStandardDelegate(this, 0);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        keypadDispatcher()->addDelegate(this);
    } else {
        keypadDispatcher()->removeDelegate(this);
    }
}

}  // namespace stage
