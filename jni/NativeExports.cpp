// The Java activity's answers coming back into the library: a user name and a MIDI file to open.
#include <jni.h>

#include <string>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "activity/JniActivity.h"

namespace {
// The name dialog's answer tells the current scene so it can show the name.
constexpr int kUserNameSetCommand = 62;
}  // namespace

// The user confirmed a name in the name dialog.
extern "C" JNIEXPORT void JNICALL Java_com_tessaro_melvarin_Melvarin_nativeSetUserName(JNIEnv* env,
                                                                                       jobject object,
                                                                                       jstring name) {
    (void)object;
    std::string text;
    if (!activity::JniActivity::readString(env, name, text)) return;
    AppContext* context = AppContext::sharedContext();
    context->setUserName(text);
    if (context->commandTarget) context->commandTarget->playCommand(kUserNameSetCommand, 0);
}

// The user chose a MIDI file in the Java side's browser.
extern "C" JNIEXPORT void JNICALL Java_com_tessaro_melvarin_Melvarin_nativeOpenMidi(JNIEnv* env,
                                                                                    jobject object,
                                                                                    jstring path) {
    (void)object;
    std::string text;
    if (activity::JniActivity::readString(env, path, text))
        AppContext::sharedContext()->openMidiFile(text.c_str());
}
