#pragma once
// The Java bridge's backend when the library runs inside a real Java VM: static methods are
// looked up and called through JNI. The library's load entry (JNI_OnLoad, which the game defines
// because it also builds the game's process-wide objects) hands the VM over through onLibraryLoad,
// which installs this backend into JavaBridge and gives the JNI version 1.4 to report.
//
// Texts cross as UTF-16 (see Utf16.h), so any UTF-8 text, characters outside the basic plane and
// embedded NULs included, reaches Java unchanged; an absent text (nullopt) becomes a Java null.
// Every local reference a call creates is deleted before it returns, so a native method may send
// any number of events without filling the VM's local reference table. A Java exception thrown by
// a called method is cleared (and logged, and traced as "java_exception") so the caller's next JNI
// call is legal.
//
// Only built when the JDK's JNI headers are found (the build defines ZQ_HAVE_JNI); the build
// refuses to configure without them.
//
// Thread: lookups and calls on any thread the VM knows. A thread the VM does not know (a native
// thread) is attached on first use and detached when it ends.

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/JavaBackend.h"

namespace engine {

class JniBackend : public JavaBackend {
 public:
    // The version the library-load entry reports to the VM.
    static constexpr jint kReportedVersion = JNI_VERSION_1_4;

    // Stores vm (the library-load entry's work) and installs a backend for it into JavaBridge.
    // Returns kReportedVersion. A null vm stores nothing and changes no backend.
    static jint onLibraryLoad(JavaVM* vm);
    // The VM stored at library load; null before (or outside a VM).
    static JavaVM* javaVM();

    // The calling thread's JNI environment, attaching the thread when the VM does not know it.
    // Null without a VM or when the VM refuses the thread.
    static JNIEnv* currentEnv();

    // A Java string as UTF-8; nullopt for a null reference (or when the VM cannot give its
    // characters, e.g. out of memory; the pending exception is cleared).
    static JavaString toUtf8(JNIEnv* env, jstring text);
    // A new local reference to a Java string holding text; null when the VM cannot make one (the
    // pending exception is cleared).
    static jstring newJavaString(JNIEnv* env, const std::string& text);

    explicit JniBackend(JavaVM* vm);

    // Finds the class (slash form) and its static method; a missing class or method answers
    // nullopt and leaves no exception pending. The result holds a global reference to the class,
    // released when the last copy of the handle goes.
    std::optional<JavaMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature) override;
    // Calls a (String, String, int, int, int)V method found by this backend. False when the
    // method was not found here or the strings cannot be made; true once the call was made, even
    // when the Java method threw.
    bool callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                        std::int32_t a, std::int32_t b, std::int32_t c) override;

 private:
    JavaVM* vm_;
};

}  // namespace engine
