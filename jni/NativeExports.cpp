// The Java activity's answers coming back into the library: a user name and a MIDI file to open.
#include <jni.h>

#include <string>

#include "AppContext.h"
#include "HostEntry.h"
#include "activity/JniActivity.h"

// The user confirmed a name in the name dialog.
extern "C" JNIEXPORT void JNICALL Java_com_tessaro_melvarin_Melvarin_nativeSetUserName(JNIEnv* env,
                                                                                       jobject object,
                                                                                       jstring name) {
    (void)object;
    std::string text;
    if (activity::JniActivity::readString(env, name, text)) melvarinSetUserName(text);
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
