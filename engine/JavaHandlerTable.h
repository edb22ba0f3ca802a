#pragma once
// The desktop host's Java part: a table of handlers keyed by class, method name and signature.
// Anything not registered answers "not found", as a device answers for a missing class or method.
//
// Handlers may register or remove handlers (their own included) while they run; a removed
// handler finishes its current call. GL thread only.

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "engine/JavaBackend.h"

namespace engine {

class JavaHandlerTable : public JavaBackend {
 public:
    using Handler = std::function<void(const JavaString& first, const JavaString& second, std::int32_t a,
                                       std::int32_t b, std::int32_t c)>;

    // Registers handler for the method, replacing an earlier one; an empty handler removes it.
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Handler handler);
    // True when there was a handler to remove.
    bool unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature);
    bool isRegistered(const std::string& className, const std::string& methodName,
                      const std::string& signature) const;

    std::optional<JavaMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature) override;
    // Looks the handler up again at call time, so a lookup made before a handler was replaced
    // reaches the current one, and one made before it was removed fails.
    bool callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                        std::int32_t a, std::int32_t b, std::int32_t c) override;

 private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
