// The Java activity as host.
#include "JniActivity.h"

#include <type_traits>
#include <vector>

#include "Utf16.h"

namespace activity {

namespace {

const char* const kActivityClass = "com/tessaro/melvarin/Melvarin";
const char* const kHelperClass = "com/tessaro/melvarin/StageHelper";

// Clears a pending Java exception; true when there was one.
bool failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A global reference to the class, or null when the VM cannot find it.
jclass findClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (failed(env) || !local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// The calling thread's JNIEnv; a thread the VM does not know is attached for the object's life.
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        if (!vm_) return;
        jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4);
        if (state == JNI_EDETACHED)
            attached_ = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK;
        if (state != JNI_OK && !attached_) env_ = nullptr;
    }
    ~ThreadEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;             // the VM to attach to
    JNIEnv* env_ = nullptr;  // null when the thread cannot reach the VM
    bool attached_ = false;  // attached here, so detached again at the end
};

}  // namespace

class JniActivity::Call {
public:
    // Finds the static method, looking the class up again if it was missing at load time.
    Call(JavaVM* vm, jclass& cls, const char* className, const char* method, const char* signature)
        : thread_(vm) {
        env_ = thread_.get();
        if (!env_) return;
        if (!cls) cls = findClass(env_, className);
        if (!cls) return;
        cls_ = cls;
        method_ = env_->GetStaticMethodID(cls, method, signature);
        if (failed(env_)) method_ = nullptr;
    }
    ~Call() {
        for (jobject ref : locals_) env_->DeleteLocalRef(ref);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool found() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID method() const { return method_; }
    // Keeps a local reference until the call ends.
    void own(jobject ref) {
        if (ref) locals_.push_back(ref);
    }
    // Java arguments: a new string (null when it cannot be made) or a boolean.
    jstring toJava(const std::string& text) {
        std::u16string units = utf8ToUtf16(text);
        jstring value = env_->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
        own(value);
        return value;
    }
    jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

private:
    ThreadEnv thread_;             // first member: detaches after the local references are gone
    JNIEnv* env_ = nullptr;        // the thread's environment, or null
    jclass cls_ = nullptr;         // the class holding the method
    jmethodID method_ = nullptr;   // null when the Java side lacks the method
    std::vector<jobject> locals_;  // local references to delete after the call
};

JniActivity::JniActivity(JavaVM* vm) : vm_(vm), activityClass_(nullptr), helperClass_(nullptr) {
    ThreadEnv thread(vm_);
    if (JNIEnv* env = thread.get()) {
        activityClass_ = findClass(env, kActivityClass);
        helperClass_ = findClass(env, kHelperClass);
    }
}

JniActivity::~JniActivity() {
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return;
    if (activityClass_) env->DeleteGlobalRef(activityClass_);
    if (helperClass_) env->DeleteGlobalRef(helperClass_);
}

bool JniActivity::readString(JNIEnv* env, jstring text, std::string& out) {
    if (!text) return false;
    jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (failed(env)) return false;
    out = utf16ToUtf8(units);
    return true;
}

template <class R>
R JniActivity::ask(jclass& cls, const char* className, const char* method, const char* signature,
                   R fallback) {
    Call call(vm_, cls, className, method, signature);
    if (!call.found()) return fallback;
    JNIEnv* env = call.env();
    if constexpr (std::is_same_v<R, std::string>) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(call.cls(), call.method()));
        call.own(text);
        std::string out;
        return !failed(env) && readString(env, text, out) ? out : fallback;
    } else if constexpr (std::is_same_v<R, bool>) {
        jboolean value = env->CallStaticBooleanMethod(call.cls(), call.method());
        return failed(env) ? fallback : value == JNI_TRUE;
    } else {
        jlong value = env->CallStaticLongMethod(call.cls(), call.method());
        return failed(env) ? fallback : R(value);
    }
}

template <class... Args>
void JniActivity::tell(const char* method, const char* signature, const Args&... args) {
    Call call(vm_, activityClass_, kActivityClass, method, signature);
    if (!call.found()) return;
    JNIEnv* env = call.env();
    auto invoke = [&](auto... javaArgs) {
        if (failed(env)) return;  // an argument could not be made
        env->CallStaticVoidMethod(call.cls(), call.method(), javaArgs...);
        failed(env);
    };
    invoke(call.toJava(args)...);
}

std::string JniActivity::getCurrentLanguage() {
    return ask(activityClass_, kActivityClass, "getCurrentLanguageEx", "()Ljava/lang/String;",
               Activity::getCurrentLanguage());
}

int64_t JniActivity::getSystemTick() {
    return ask(activityClass_, kActivityClass, "getSystemTick", "()J", Activity::getSystemTick());
}

bool JniActivity::isNetworkAvailable() {
    return ask(activityClass_, kActivityClass, "isNetworkAvailable", "()Z", Activity::isNetworkAvailable());
}

std::string JniActivity::getDeviceId() {
    return ask(helperClass_, kHelperClass, "getDeviceId", "()Ljava/lang/String;", Activity::getDeviceId());
}

void JniActivity::notifyBeforeExitApp() {
    tell("notifyBeforeExitApp", "()V");
}

void JniActivity::rateApp() {
    tell("rateThisApp", "()V");
}

void JniActivity::inputUserNameDialog(const std::string& current) {
    tell("inputUserNameDialogJNI", "(Ljava/lang/String;)V", current);
}

void JniActivity::showAds(bool show, const std::string& publisherId) {
    tell("showAdsJNI", "(ZLjava/lang/String;)V", show, publisherId);
}

void JniActivity::uploadSong(const std::string& url) {
    tell("uploadSongJNI", "(Ljava/lang/String;)V", url);
}

void JniActivity::openMidiBrowser(bool web) {
    tell("openMidiBrowser", "(Z)V", web);
}

void JniActivity::setGcmEnable(bool enable) {
    tell("setGcmEnableJNI", "(Z)V", enable);
}

bool JniActivity::isGcmEnable() {
    return ask(activityClass_, kActivityClass, "isGcmEnableJNI", "()Z", Activity::isGcmEnable());
}

}  // namespace activity
