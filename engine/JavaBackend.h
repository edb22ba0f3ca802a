#pragma once
// The seam to the app's Java part: finding a static Java method and calling it. The desktop host
// answers through an in-process handler table (JavaHandlerTable); a JNI backend can take its place
// without callers changing, since they only see JavaBridge and this interface.
//
// Texts are nullable: an absent text (nullopt, a Java null) is distinct from "" (an empty Java
// string), and a backend hands each over as it came.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

using JavaString = std::optional<std::string>;

// A static method found by a backend. handle belongs to the backend that found it (for JNI, the
// class reference and method id); callers only pass the whole value back.
struct JavaMethod {
    std::string className;  // slash form, e.g. "org/example/App"
    std::string methodName;
    std::string signature;  // JNI form, e.g. "(Ljava/lang/String;I)V"
    std::shared_ptr<void> handle;
    // Stamped by JavaBridge with the backend it came from; backends ignore it.
    std::uint64_t backendGeneration = 0;
};

class JavaBackend {
 public:
    virtual ~JavaBackend() = default;

    // The static method of className with methodName and signature; nullopt when the class or the
    // method cannot be found. Never throws. GL thread.
    virtual std::optional<JavaMethod> findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) = 0;

    // Calls a method found by this backend whose signature takes two strings and three ints and
    // returns nothing. False when it can no longer be called (e.g. its handler was removed).
    // GL thread; the call completes before returning.
    virtual bool callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                                std::int32_t a, std::int32_t b, std::int32_t c) = 0;
};

}  // namespace engine
