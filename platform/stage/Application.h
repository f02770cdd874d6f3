// The application object: the platform's life-cycle callbacks and a few engine-wide settings.
#pragma once

namespace stage {

class GLView;

// Language the device is set to.
enum class LanguageType { English, Chinese, Other };

// Platform the program was built for, by the engine's codes.
enum class TargetPlatform { Linux = 0, IPhone = 1, IPad = 2, Android = 3 };

// One per process: the platform calls the callbacks, `run` starts it.
class Application {
public:
    Application();
    virtual ~Application();
    // Called once by `run`; false aborts the start.
    virtual bool onLaunch() = 0;
    // The app leaves the screen.
    virtual void onEnterBackground() = 0;
    // The app comes back to the screen.
    virtual void onEnterForeground() = 0;
    // Frame period the director paces the main loop by, in seconds.
    virtual void setAnimationInterval(double seconds);
    // Language of the process locale.
    virtual LanguageType getCurrentLanguage();
    // The platform the app runs on: builtPlatform() unless a test says otherwise.
    virtual TargetPlatform getTargetPlatform();
    // Android in every build: the desktop program stands in for the phone, so the game behaves as there.
    static TargetPlatform builtPlatform() { return TargetPlatform::Android; }
    // The view changed its state (e.g. size); nothing to do by default.
    virtual void onViewStateChanged(int width, int height) {
        (void)width;
        (void)height;
    }

    // Starts the app: calls the launch callback; answers 0, or 1 when the launch failed.
    int run();
    // The live application, null when none exists.
    static Application* shared();
    // The view the platform made for the app (not owned), handed to the director at launch.
    static void setSharedView(GLView* view);
    static GLView* sharedView();
};

}  // namespace stage
