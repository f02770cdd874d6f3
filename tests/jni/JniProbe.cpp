// Test-only native library: runs the bridge's platform calls inside libmelvarin.so for the Java harness.
#include <jni.h>

#include <string>
#include <thread>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "MyExtAPIs.h"

using myextapis::MyExtAPIs;

namespace {

// Every question, then every action; answers the questions' results as one line.
std::string runCalls() {
    int language = MyExtAPIs::getCurrentLanguage();
    long long tick = MyExtAPIs::getSystemTick();
    bool network = MyExtAPIs::isNetworkAvailable();
    std::string device = MyExtAPIs::getDeviceId();
    bool gcm = MyExtAPIs::isGcmEnable();
    MyExtAPIs::inputUserNameDialog("Ann \xF0\x9F\x8E\xB9");
    MyExtAPIs::showAds(true, "pub0123456789");
    MyExtAPIs::uploadSong("http://example.invalid/up");
    MyExtAPIs::openMidiBrowser(false);
    MyExtAPIs::setGcmEnable(true);
    MyExtAPIs::notifyBeforeExitApp();
    MyExtAPIs::rateApp(nullptr);
    return "language=" + std::to_string(language) + " tick=" + std::to_string(tick) +
           " network=" + std::to_string(network) + " device=" + device + " gcm=" + std::to_string(gcm);
}

// A command target that notes every command it gets as "command param" lines.
struct CommandRecorder : AppContextDelegate {
    std::string seen;  // one line per command
    void playCommand(int command, int param) override {
        seen += std::to_string(command) + " " + std::to_string(param) + "\n";
    }
};
CommandRecorder recorder;

}  // namespace

extern "C" JNIEXPORT jstring JNICALL
Java_com_tessaro_melvarin_JniHarness_runBridgeCalls(JNIEnv* env, jclass, jboolean onNewThread) {
    std::string answers;
    if (onNewThread) {
        std::thread([&] { answers = runCalls(); }).join();
    } else {
        answers = runCalls();
    }
    return env->NewStringUTF(answers.c_str());
}

// Makes the recorder the context's command target, emptied.
extern "C" JNIEXPORT void JNICALL Java_com_tessaro_melvarin_JniHarness_recordCommands(JNIEnv*, jclass) {
    recorder.seen.clear();
    AppContext::sharedContext()->commandTarget = &recorder;
}

// The commands the recorder got since recordCommands.
extern "C" JNIEXPORT jstring JNICALL Java_com_tessaro_melvarin_JniHarness_recordedCommands(JNIEnv* env,
                                                                                           jclass) {
    return env->NewStringUTF(recorder.seen.c_str());
}
