/*
 * Exports the C symbols that the Java VM binds by name and hands each call to a plain C++
 * function. At load the engine's bridge receives the VM before nativeLibraryLoad runs, and that
 * function's result becomes the version reported to the VM.
 */
#if defined(ZQ_HAVE_JNI)

#include "platform/JavaNativeEntries.h"

#include <jni.h>

#include "engine/JniBackend.h"
#include "platform/JavaEvents.h"
#include "platform/NativeEntries.h"

static_assert(kNativeInterfaceVersion == JNI_VERSION_1_4, "the library reports JNI version 1.4");

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JniBackend::onLibraryLoad(vm);
    return nativeLibraryLoad(vm);
}

JNIEXPORT void JNICALL Java_com_halvo_zq_ZQRenderer_nativeInit(JNIEnv* /*env*/, jclass /*renderer*/,
                                                               jint width, jint height) {
    nativeInit(width, height);
}

JNIEXPORT void JNICALL Java_com_halvo_zq_ZQ_nativeSendEvent(JNIEnv* env, jclass /*events*/, jint type,
                                                            jstring text, jstring text2, jint ignored, jint a,
                                                            jint b) {
    // Both converted strings are named locals because the c_str() pointers below stay valid only
    // until nativeSendEvent returns.
    const engine::JavaString first = engine::JniBackend::toUtf8(env, text);
    const engine::JavaString second = engine::JniBackend::toUtf8(env, text2);
    nativeSendEvent(type, first ? first->c_str() : nullptr, second ? second->c_str() : nullptr, ignored, a,
                    b);
}

}  // extern "C"

#endif  // ZQ_HAVE_JNI
