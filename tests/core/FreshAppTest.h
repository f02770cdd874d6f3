// Base of tests that run the application: a fresh writable and asset directory, a scripted host and
// a fresh director (null view), settings store and context for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "AppContext.h"
#include "SceneManager.h"
#include "activity/FakeActivity.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/NullGLView.h"
#include "stage/UserDefault.h"

class FreshAppTest : public ::testing::Test {
protected:
    std::string dir;              // the test's writable and asset directory, ending in "/"
    activity::FakeActivity host;  // answers the program's platform questions
    stage::NullGLView view;       // the director's view: no GL, 480 x 800

    void SetUp() override {
        char pattern[] = "/tmp/melvarin-test-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
        stage::FileUtils::shared()->setWritablePath(dir);
        stage::FileUtils::shared()->setSearchPaths({dir});
        activity::Activity::setShared(&host);
        stage::UserDefault::purgeSharedUserDefault();
        AppContext::releaseSharedContext();
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
    }

    void TearDown() override {
        stage::Director::shared()->reset();
        AppContext::releaseSharedContext();
        stage::UserDefault::purgeSharedUserDefault();
        activity::Activity::setShared(nullptr);
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
};
