#pragma once
// The engine's bridge to static Java methods: lookup by class, method name and signature, and the
// call with two strings and three ints. It forwards to a backend (see JavaBackend.h): by default
// an empty JavaHandlerTable, so every lookup answers "not found" until the host registers
// handlers or installs another backend.
//
// Observable: a lookup that fails emits "java_missing" (class, method, signature); a call emits
// "java_call" with the names, the three ints, and for each text only whether it is null and its
// length. The texts themselves are never traced here: callers pass secrets (keys, tokens)
// through the bridge, and only they know which texts may be shown.
//
// Thread: the GL thread only.

#include <cstdint>
#include <memory>

#include "engine/JavaBackend.h"

namespace engine {

class JavaHandlerTable;

class JavaBridge {
 public:
    // The one call shape the bridge offers: two strings and three ints, no result.
    static constexpr const char* kStringStringIntIntIntVoid = "(Ljava/lang/String;Ljava/lang/String;III)V";

    static JavaBridge& instance();

    JavaBridge();
    ~JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    // Replaces the backend; a null backend puts an empty handler table back. Methods found
    // through an earlier backend must not be called afterwards (their calls fail).
    void setBackend(std::unique_ptr<JavaBackend> backend);
    JavaBackend& backend() { return *backend_; }
    // The backend when it is a handler table (the default), else null.
    JavaHandlerTable* handlerTable();

    std::optional<JavaMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature);

    // Calls method with (first, second, a, b, c). Refused (false, nothing called) when the
    // method's signature is not kStringStringIntIntIntVoid, when it was found by an earlier
    // backend, or when the backend cannot call it.
    bool callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                        std::int32_t a, std::int32_t b, std::int32_t c);

 private:
    std::shared_ptr<JavaBackend> backend_;
    // Changes with every backend, so methods found through an older one are recognised.
    std::uint64_t generation_ = 1;
};

}  // namespace engine
