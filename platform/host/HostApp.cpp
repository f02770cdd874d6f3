// The desktop host's run: a window with a 60 Hz loop, or a fixed number of off-screen frames.
#include "HostApp.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineInput.h"
#include "HostScript.h"
#include "NodeTreeDump.h"
#include "SdlInput.h"
#include "stage/Director.h"
#include "stage/EglGLView.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/SdlGLView.h"
#include "stage/TextureCache.h"

namespace host {

namespace {

constexpr float kHeadlessStep = 1.0f / 60;
constexpr auto kNetWaitLimit = std::chrono::seconds(10);  // a frame waits no longer for answers

// Waits until every request sent has its answer waiting, so answers land at fixed frames; gives up
// after the limit (a server that never answers must not hang the run).
void waitForAnswers() {
    stage::HttpClient* http = stage::HttpClient::shared();
    auto deadline = std::chrono::steady_clock::now() + kNetWaitLimit;
    while (http->answersWaiting() < http->requestsPending() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Assets from --assets first, then the build's asset directory; the writable directory from --writable.
void configureFiles(const HostOptions& options) {
    stage::FileUtils* files = stage::FileUtils::shared();
    if (!options.assets.empty()) files->addSearchPath(options.assets);
    files->addSearchPath(MELVARIN_ASSET_DIR);
    if (!options.writable.empty()) files->setWritablePath(options.writable);
}

// Reads and parses the script file; false after printing why.
bool loadScript(const std::string& path, HostScript& script) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "melvarin: cannot read script %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (script.parse(text.str(), error)) return true;
    std::fprintf(stderr, "melvarin: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

bool saveScreenshot(stage::GLView& view, const std::string& file) {
    if (view.saveScreenshot(file)) return true;
    std::fprintf(stderr, "melvarin: cannot write screenshot %s\n", file.c_str());
    return false;
}

// Says how deep the view's depth buffer is (the globe needs one).
void logDepthBits(stage::GLView& view) {
    view.makeCurrent();
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    std::printf("melvarin: GL_DEPTH_BITS %d\n", bits);
}

// The script's context losses due now: a new context, then what the platform's renderer calls.
void loseContexts(unsigned frame, HostScript& script, stage::GLView& view, const ContextFunction& replaced) {
    for (size_t n = script.takeContextLosses(frame); n > 0; --n) {
        if (!view.replaceContext()) {
            std::fprintf(stderr, "melvarin: the view cannot replace its GL context\n");
            continue;
        }
        if (replaced) replaced();
    }
}

// One frame: the script's context losses and input due now, the engine's frame, the script's
// screenshots of it.
bool runFrame(unsigned frame, HostScript& script, InputSink& input, stage::GLView& view,
              const ContextFunction& replaced, const std::function<void()>& step) {
    loseContexts(frame, script, view, replaced);
    script.deliverInput(frame, input);
    step();
    bool ok = true;
    for (const std::string& file : script.takeScreenshots(frame)) ok = saveScreenshot(view, file) && ok;
    for (const std::string& file : script.takeDumps(frame)) ok = dumpNodeTree(file) && ok;
    return ok;
}

// Drops the scenes and textures while the view's context still exists; false (after saying so) when
// the run ended before script events it was asked to play.
bool tearDown(const HostScript& script) {
    size_t pending = script.pendingEvents();
    if (pending) std::fprintf(stderr, "melvarin: the run ended with %zu script events not played\n", pending);
    stage::Director::shared()->reset();
    stage::TextureCache::shared()->removeAllTextures();
    return pending == 0;
}

int runHeadless(const HostOptions& options, HostScript& script, const StartFunction& start,
                const ContextFunction& replaced) {
    stage::EglGLView view(options.width, options.height, true);
    if (!view.isValid()) {
        std::fprintf(stderr, "melvarin: no headless EGL context (is Mesa installed?)\n");
        return 1;
    }
    stage::Director* director = stage::Director::shared();
    EngineInput input([&view] { return view.getFrameSize(); });
    logDepthBits(view);
    start(view);
    unsigned frames = options.frames > 0 ? unsigned(options.frames) : script.lastFrame() + 1;
    bool ok = true;
    for (unsigned frame = 0; frame < frames && !director->isEnded(); ++frame)
        ok = runFrame(frame, script, input, view, replaced,
                      [director, &options] {
                          if (options.netSync) waitForAnswers();
                          director->stepFrame(kHeadlessStep);
                      }) &&
             ok;
    if (!options.screenshot.empty()) ok = saveScreenshot(view, options.screenshot) && ok;
    ok = tearDown(script) && ok;
    return ok ? 0 : 1;
}

// Focus loss and gain stand for the app going to the background and coming back.
void handleWindowEvent(const SDL_WindowEvent& event, SdlInput& input) {
    stage::Director* director = stage::Director::shared();
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.cancelAll();
        director->stopAnimation();
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        director->startAnimation();
    }
}

// Handles pending SDL events; false when the window was closed.
bool pollEvents(SdlInput& input, const FileFunction& fileDropped) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_DROPFILE) {
            if (fileDropped) fileDropped(event.drop.file);
            SDL_free(event.drop.file);
        } else if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window, input);
        else
            input.handle(event);
    }
    return true;
}

int runWindow(const HostOptions& options, HostScript& script, const StartFunction& start,
              const FileFunction& fileDropped, const ContextFunction& replaced) {
    stage::SdlGLView view("Melvarin", options.width, options.height, true);
    if (!view.isValid()) {
        std::fprintf(stderr, "melvarin: cannot open a window (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    stage::Director* director = stage::Director::shared();
    auto windowSize = [&view] {
        int width = 0, height = 0;
        SDL_GetWindowSize(view.window(), &width, &height);
        return stage::Size(float(width), float(height));
    };
    EngineInput engineInput(windowSize);
    SdlInput sdlInput(engineInput, windowSize);
    logDepthBits(view);
    start(view);
    bool ok = true;
    auto next = std::chrono::steady_clock::now();
    for (unsigned frame = 0;
         !director->isEnded() && (options.frames == 0 || frame < unsigned(options.frames)); ++frame) {
        if (!pollEvents(sdlInput, fileDropped)) break;
        ok = runFrame(frame, script, engineInput, view, replaced, [director] { director->mainLoop(); }) && ok;
        // Sleep out the rest of the frame; after a slow frame start afresh rather than rush to catch up.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
    if (!options.screenshot.empty()) ok = saveScreenshot(view, options.screenshot) && ok;
    ok = tearDown(script) && ok;
    return ok ? 0 : 1;
}

// Whether SDL finds a display to show a window on: its offscreen and dummy drivers show nothing.
bool hasDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;  // opening the window reports why
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name != "offscreen" && name != "dummy";
}

}  // namespace

int runHost(const HostOptions& options, const StartFunction& start, const FileFunction& fileDropped,
            const ContextFunction& contextReplaced) {
    configureFiles(options);
    HostScript script;
    if (!options.script.empty() && !loadScript(options.script, script)) return 2;
    stage::Director::shared()->setAnimationInterval(1.0 / 60);
    if (options.headless) return runHeadless(options, script, start, contextReplaced);
    if (hasDisplay()) return runWindow(options, script, start, fileDropped, contextReplaced);
    // A window nobody sees would run forever: a run that asked for a screenshot still gets it.
    if (options.screenshot.empty()) {
        std::fprintf(stderr, "melvarin: no display to open a window on, use --headless\n");
        return 2;
    }
    std::fprintf(stderr, "melvarin: no display, so running headless for the screenshot\n");
    return runHeadless(options, script, start, contextReplaced);
}

}  // namespace host
