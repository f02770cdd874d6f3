// The library's JNI entry points: loading, and the renderer's initialisation call.
#include <jni.h>

#include "HostEntry.h"
#include "activity/JniActivity.h"

namespace {

activity::JniActivity* gJavaHost = nullptr;  // the Java activity; lives until the process ends

}  // namespace

// The Java side loaded the library: its activity becomes the program's host.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    delete gJavaHost;
    gJavaHost = new activity::JniActivity(vm);
    activity::Activity::setShared(gJavaHost);
    return JNI_VERSION_1_4;
}

// The Java renderer created its GL surface.
extern "C" JNIEXPORT void JNICALL Java_com_tessaro_melvarin_MelvarinRenderer_nativeInit(JNIEnv* env,
                                                                                        jobject object,
                                                                                        jint width,
                                                                                        jint height) {
    (void)env;
    (void)object;
    melvarinSurfaceCreated(width, height);
}
