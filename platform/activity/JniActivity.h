// The Java activity as host: static Java methods called through the VM the library was loaded into.
#pragma once

#include <jni.h>

#include "Activity.h"

namespace activity {

// Calls the static methods of the activity class (the device id: of the engine's Java helper class).
// A method the Java side lacks, or one that throws, answers the Activity default.
class JniActivity : public Activity {
public:
    // `vm` comes from JNI_OnLoad; the classes are looked up now, with the library's class loader.
    explicit JniActivity(JavaVM* vm);
    ~JniActivity() override;
    JniActivity(const JniActivity&) = delete;
    JniActivity& operator=(const JniActivity&) = delete;

    std::string getCurrentLanguage() override;
    int64_t getSystemTick() override;
    bool isNetworkAvailable() override;
    std::string getDeviceId() override;
    void notifyBeforeExitApp() override;
    void rateApp() override;
    void inputUserNameDialog(const std::string& current) override;
    void showAds(bool show, const std::string& publisherId) override;
    void uploadSong(const std::string& url) override;
    void openMidiBrowser(bool web) override;
    void setGcmEnable(bool enable) override;
    bool isGcmEnable() override;

    // Copies a Java string into a std::string; false for null or an unreadable string.
    static bool readString(JNIEnv* env, jstring text, std::string& out);

private:
    class Call;  // one static call in progress: the thread's JNIEnv, the method, local references

    JavaVM* vm_;            // the VM the library lives in
    jclass activityClass_;  // global reference, or null while the class is not found
    jclass helperClass_;    // global reference, or null while the class is not found

    // Calls a static method without arguments answering R (std::string, bool or int64_t); `fallback`
    // when the method is missing, throws or answers a null string.
    template <class R>
    R ask(jclass& cls, const char* className, const char* method, const char* signature, R fallback);
    // Calls a static void method of the activity class with arguments (std::string or bool).
    template <class... Args>
    void tell(const char* method, const char* signature, const Args&... args);
};

}  // namespace activity
