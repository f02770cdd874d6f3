// Nodes and scenes that log their life-cycle calls, draws and death, for tests of call order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "stage/Node.h"
#include "stage/Scene.h"

// The log every Logged object writes to, in call order.
inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}

// Base (a Node or Scene class) that logs "enter N", "finish N", "leaving N", "exit N",
// "draw N" and "~N" under its name N.
template <class Base>
class Logged : public Base {
public:
    static Logged* create(std::string name) {
        auto* object = stage::createAutoreleased<Logged>();
        object->name_ = std::move(name);
        return object;
    }
    Logged() = default;
    ~Logged() override { log("~"); }
    void onEnter() override {
        log("enter ");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log("finish ");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log("leaving ");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        log("exit ");
        Base::onExit();
    }
    void draw(stage::Renderer&, const stage::AffineTransform&) override { log("draw "); }

private:
    void log(const char* what) { eventLog().push_back(what + name_); }

    std::string name_;  // what it logs
};

using LogNode = Logged<stage::Node>;
using LogScene = Logged<stage::Scene>;
