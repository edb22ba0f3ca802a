/*
 * Looks up and calls static Java methods through JNI. Loading the library stores the VM in a
 * process-wide pointer and installs a backend in JavaBridge; lookups and calls then get their
 * environment from currentEnv, which reads that pointer and attaches the thread if needed. A
 * lookup packs a class reference and method id into the JavaMethod's handle, and a call unpacks
 * them, converts the texts to Java strings and runs the method. Pending exceptions are cleared
 * along the way, since few JNI functions may be called while one is pending.
 */
#if defined(ZQ_HAVE_JNI)

#include "engine/JniBackend.h"

#include <atomic>
#include <limits>
#include <memory>

#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Utf16.h"

namespace engine {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches, when the thread ends, a thread that currentEnv attached. Threads the VM created
// (the GL thread on a device, a test's main thread) are never attached here and never detached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// What a found method keeps: a global reference to its class (a local one would die with the
// native frame that looked it up) and the method id, which stays valid while the class is held.
struct MethodHandle {
    jclass klass = nullptr;
    jmethodID id = nullptr;

    MethodHandle() = default;
    MethodHandle(const MethodHandle&) = delete;
    MethodHandle& operator=(const MethodHandle&) = delete;
    // The last copy of a handle may go on any thread, and a JNIEnv is valid only on its own
    // thread, so the environment is fetched here instead of being stored with the class.
    ~MethodHandle() {
        if (!klass) return;
        if (JNIEnv* env = JniBackend::currentEnv()) env->DeleteGlobalRef(klass);
    }
};

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A null result can mean an absent text or a failed conversion; the caller tells them apart by
// looking at text again.
jstring toJava(JNIEnv* env, const JavaString& text) {
    if (!text) return nullptr;
    return JniBackend::newJavaString(env, *text);
}

}  // namespace

jint JniBackend::onLibraryLoad(JavaVM* vm) {
    if (!vm) return kReportedVersion;
    // currentEnv reads g_vm, not the backend's vm_, so a JniBackend can reach Java only after this
    // store.
    g_vm.store(vm);
    JavaBridge::instance().setBackend(std::make_unique<JniBackend>(vm));
    return kReportedVersion;
}

JavaVM* JniBackend::javaVM() {
    return g_vm.load();
}

JNIEnv* JniBackend::currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint state = vm->GetEnv(&env, kReportedVersion);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Attaching helps only a detached thread; another state, such as an unsupported version, gives
    // null.
    if (state != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    t_attached.vm = vm;
    return attached;
}

JavaString JniBackend::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    if (clearException(env) || length < 0) return std::nullopt;
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (clearException(env)) return std::nullopt;
    return utf16ToUtf8(units);
}

jstring JniBackend::newJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // NewString takes UTF-16, whereas NewStringUTF expects modified UTF-8, which writes NUL and
    // characters beyond U+FFFF differently. U+1F600, four bytes in UTF-8, becomes two units here.
    std::u16string units = utf8ToUtf16(text);
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env)) return nullptr;
    return result;
}

JniBackend::JniBackend(JavaVM* vm) : vm_(vm) {}

std::optional<JavaMethod> JniBackend::findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) {
    if (!vm_) return std::nullopt;
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    jclass local = env->FindClass(className.c_str());
    // clearException stands first in the test so that it runs even when the result is null, which
    // is just when an exception is likely to be pending.
    if (clearException(env) || !local) return std::nullopt;
    jmethodID id = env->GetStaticMethodID(local, methodName.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        env->DeleteLocalRef(local);
        return std::nullopt;
    }
    auto handle = std::make_shared<MethodHandle>();
    handle->klass = static_cast<jclass>(env->NewGlobalRef(local));
    handle->id = id;
    env->DeleteLocalRef(local);
    if (!handle->klass) return std::nullopt;
    // The cast to void keeps the original deleter, so ~MethodHandle still runs with the last copy
    // and frees the global reference.
    return JavaMethod{className, methodName, signature, std::static_pointer_cast<void>(handle)};
}

bool JniBackend::callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                                std::int32_t a, std::int32_t b, std::int32_t c) {
    // The cast is unchecked, so method must come from a JniBackend; JavaBridge sees to that by
    // comparing generations.
    auto* handle = static_cast<MethodHandle*>(method.handle.get());
    if (!handle || !handle->klass || !handle->id) return false;
    JNIEnv* env = currentEnv();
    if (!env) return false;

    jstring firstJava = toJava(env, first);
    jstring secondJava = toJava(env, second);
    // A text that should be there but could not be made would reach Java as null: refuse instead.
    if ((first && !firstJava) || (second && !secondJava)) {
        if (firstJava) env->DeleteLocalRef(firstJava);
        if (secondJava) env->DeleteLocalRef(secondJava);
        return false;
    }
    env->CallStaticVoidMethod(handle->klass, handle->id, firstJava, secondJava, static_cast<jint>(a),
                              static_cast<jint>(b), static_cast<jint>(c));
    const bool threw = clearException(env);
    if (firstJava) env->DeleteLocalRef(firstJava);
    if (secondJava) env->DeleteLocalRef(secondJava);
    // The call was made, so the result stays true; false would have JavaBridge report the method
    // as missing.
    if (threw) {
        Log::write(LogLevel::Error, "java", "exception in " + method.className + "." + method.methodName);
        trace::emit("java_exception", {{"class", method.className}, {"method", method.methodName}});
    }
    return true;
}

}  // namespace engine

#endif  // ZQ_HAVE_JNI
