// Test-only natives of com.halvo.zq.JvmProbe, in a library of their own that links against
// libzq.so, so they reach the same engine and game objects the app's entries reach.

#include <jni.h>

#include <string>
#include <thread>

#include "engine/Director.h"
#include "engine/JavaBridge.h"
#include "engine/JniBackend.h"
#include "game/zq/GameContext.h"
#include "platform/JavaEvents.h"

namespace {

const char* orNull(const engine::JavaString& text) {
    return text ? text->c_str() : nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_halvo_zq_JvmProbe_send(JNIEnv* env, jclass, jint channel, jstring text,
                                                       jint a, jint b, jstring text2) {
    const engine::JavaString first = engine::JniBackend::toUtf8(env, text);
    const engine::JavaString second = engine::JniBackend::toUtf8(env, text2);
    return GameContext::getCtx()->sendJavaEvent(channel, orNull(first), a, b, orNull(second));
}

JNIEXPORT jint JNICALL Java_com_halvo_zq_JvmProbe_sendMany(JNIEnv* env, jclass, jint count, jint channel,
                                                           jstring text) {
    const engine::JavaString first = engine::JniBackend::toUtf8(env, text);
    int answeredZero = 0;
    for (jint i = 0; i < count; ++i) {
        if (GameContext::getCtx()->sendJavaEvent(channel, orNull(first), i, 0, "") == 0) ++answeredZero;
    }
    return answeredZero;
}

JNIEXPORT jint JNICALL Java_com_halvo_zq_JvmProbe_sendFromNativeThread(JNIEnv* env, jclass, jint channel,
                                                                       jstring text) {
    const std::string first = engine::JniBackend::toUtf8(env, text).value_or("");
    jint result = -1;
    // A thread the VM has never seen: the backend attaches it for the call and detaches it when
    // the thread ends. The calling thread waits, so nothing runs concurrently.
    std::thread worker([&] { result = sendJavaEvent(channel, first.c_str(), 0, 0, ""); });
    worker.join();
    return result;
}

JNIEXPORT void JNICALL Java_com_halvo_zq_JvmProbe_step(JNIEnv*, jclass, jint frames) {
    for (jint i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

JNIEXPORT jint JNICALL Java_com_halvo_zq_JvmProbe_sceneId(JNIEnv*, jclass) {
    return GameContext::getCtx()->getSceneID();
}

JNIEXPORT jboolean JNICALL Java_com_halvo_zq_JvmProbe_findsMethod(JNIEnv* env, jclass, jstring className,
                                                                  jstring methodName, jstring signature) {
    const engine::JavaString klass = engine::JniBackend::toUtf8(env, className);
    const engine::JavaString method = engine::JniBackend::toUtf8(env, methodName);
    const engine::JavaString sig = engine::JniBackend::toUtf8(env, signature);
    if (!klass || !method || !sig) return JNI_FALSE;
    return engine::JavaBridge::instance().findStaticMethod(*klass, *method, *sig) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
