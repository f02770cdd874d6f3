// Start-up as the platform drives it: the first surface launches the app, later ones reload GL.
#include "ContextTestFixture.h"
#include "HostEntry.h"
#include "WidgetTestFixture.h"
#include "stage/Application.h"
#include "stage/NotificationCenter.h"

namespace {

// Drives the start-up entry points directly and reads the results back from the director and the
// context. The first surface must produce a view, a language and a running scene, and a later
// surface must leave scene and score alone and only post a notification. The tests reset the
// director where the launch has to supply the view itself. TearDown removes the observer and the
// shared view first, since both can refer to locals of a test body, and then runs the base
// clean-up.
class HostEntryTest : public ContextTest {
protected:
    void TearDown() override {
        stage::NotificationCenter::shared()->removeAllObservers(this);
        stage::Application::setSharedView(nullptr);
        ContextTest::TearDown();
    }
};

TEST_F(HostEntryTest, FirstSurfaceLaunchesLaterOnesOnlyReload) {
    // After this reset the window size checked below has to come from the launch and not from the
    // fixture's 480 x 800 view.
    stage::Director::shared()->reset();
    stage::NullGLView window(800, 1280);
    host.language = "zh_TW";
    melvarinHostStart(&window, &host);
    EXPECT_EQ(activity::Activity::shared(), &host);
    EXPECT_EQ(stage::Director::shared()->getOpenGLView(), &window);
    EXPECT_EQ(stage::Director::shared()->getWinSize(), stage::Size(800, 1280));
    EXPECT_EQ(AppContext::sharedContext()->language, 2);
    // The launched scene is looked up after one frame has been stepped.
    stage::Director::shared()->stepFrame(1 / 60.0f);
    stage::Scene* launched = stage::Director::shared()->getRunningScene();
    ASSERT_NE(launched, nullptr);
    AppContext::sharedContext()->setUserScore(77);

    int posts = 0;
    // Only a notification with a null object counts: the comparison adds 1 for it and 0 for any
    // other.
    stage::NotificationCenter::shared()->addObserver(this, "event_come_to_foreground",
                                                     [&](stage::Ref* object) { posts += object == nullptr; });
    melvarinSurfaceCreated(800, 1280);
    stage::Director::shared()->stepFrame(1 / 60.0f);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(stage::Director::shared()->getRunningScene(), launched);
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 77);
}

TEST_F(HostEntryTest, WithoutAViewTheLaunchUsesANullViewOfTheSurfaceSize) {
    stage::Director::shared()->reset();
    stage::Application::setSharedView(nullptr);
    melvarinSurfaceCreated(640, 960);
    ASSERT_NE(stage::Director::shared()->getOpenGLView(), nullptr);
    EXPECT_FALSE(stage::Director::shared()->getOpenGLView()->hasGL());
    EXPECT_EQ(stage::Director::shared()->getWinSize(), stage::Size(640, 960));
}

TEST_F(HostEntryTest, ANameFromTheDialogIsStoredAndToldToTheCurrentScene) {
    CommandLog scene;
    AppContext* context = AppContext::sharedContext();
    context->commandTarget = &scene;
    melvarinSetUserName("Ann Lee");
    EXPECT_EQ(context->getUserName(), "Ann Lee");
    EXPECT_EQ(scene.calls, std::vector<std::string>{"62 0"});
    context->commandTarget = nullptr;
    // With a null target the name must still be stored, and no command is sent.
    melvarinSetUserName("Bo");  // no scene to tell
    EXPECT_EQ(context->getUserName(), "Bo");
}

}  // namespace
