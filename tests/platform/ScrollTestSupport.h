// A running scene on the null view and finger gestures, for the scroll view and table view tests.
#pragma once

#include <gtest/gtest.h>

#include "stage/Director.h"
#include "stage/NullGLView.h"
#include "stage/Scene.h"
#include "stage/TouchDispatcher.h"

class ScrollSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        director->setOpenGLView(&view);
        scene = stage::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0);
    }
    void TearDown() override { director->reset(); }

    // Steps count frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i) director->stepFrame(1.0f / 60);
    }
    stage::TouchDispatcher* touches() { return director->getTouchDispatcher(); }
    // A finger down at from, moved to to in steps equal moves (a frame after each when
    // framePerMove), and lifted there.
    void drag(stage::Vec2 from, stage::Vec2 to, int steps, bool framePerMove = false) {
        touches()->touchesBegan(1, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            stage::Vec2 at = from + (to - from) * (float(i) / steps);
            touches()->touchesMoved(1, at.x, at.y);
            if (framePerMove) frames(1);
        }
        touches()->touchesEnded(1, to.x, to.y);
    }
    void tap(stage::Vec2 at) {
        touches()->touchesBegan(1, at.x, at.y);
        touches()->touchesEnded(1, at.x, at.y);
    }

    stage::Director* director = stage::Director::shared();
    stage::NullGLView view{480, 800};  // logic only: nothing is drawn
    stage::Scene* scene = nullptr;     // the running scene (held by the director)
};
