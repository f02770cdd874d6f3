// The application object: the platform's life-cycle callbacks and a few engine-wide settings.
#include "Application.h"

#include <cstdlib>
#include <cstring>

#include "Director.h"

namespace stage {

namespace {

Application* gApplication = nullptr;  // the live application
GLView* gSharedView = nullptr;        // the platform's view; not owned

// The locale text the process runs under: LC_ALL, LC_MESSAGES or LANG, like the C library.
const char* localeText() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

}  // namespace

Application::Application() {
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

void Application::setAnimationInterval(double seconds) {
    Director::shared()->setAnimationInterval(seconds);
}

LanguageType Application::getCurrentLanguage() {
    const char* locale = localeText();
    if (std::strncmp(locale, "zh", 2) == 0) return LanguageType::Chinese;
    if (std::strncmp(locale, "en", 2) == 0 || !*locale || std::strcmp(locale, "C") == 0)
        return LanguageType::English;
    return LanguageType::Other;
}

TargetPlatform Application::getTargetPlatform() {
    return builtPlatform();
}

int Application::run() {
    return onLaunch() ? 0 : 1;
}

Application* Application::shared() {
    return gApplication;
}

void Application::setSharedView(GLView* view) {
    gSharedView = view;
}

GLView* Application::sharedView() {
    return gSharedView;
}

}  // namespace stage
