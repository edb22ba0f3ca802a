/*
 * Keeps C++ handlers in a map and runs them in place of static Java methods. A lookup only
 * confirms that the key exists and returns the three names; the call searches the map again by
 * those names, so it needs no handle.
 */
#include "engine/JavaHandlerTable.h"

namespace engine {

void JavaHandlerTable::registerStaticMethod(const std::string& className, const std::string& methodName,
                                            const std::string& signature, Handler handler) {
    // All three texts must match exactly, so two signatures of one method name are separate
    // entries.
    Key key{className, methodName, signature};
    if (!handler) {
        handlers_.erase(key);
        return;
    }
    // A new Handler object replaces the pointer instead of being assigned into the old one, so a
    // handler that replaces itself while running goes on in its own unchanged function object.
    handlers_[key] = std::make_shared<Handler>(std::move(handler));
}

bool JavaHandlerTable::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature) {
    return handlers_.erase(Key{className, methodName, signature}) > 0;
}

bool JavaHandlerTable::isRegistered(const std::string& className, const std::string& methodName,
                                    const std::string& signature) const {
    return handlers_.count(Key{className, methodName, signature}) > 0;
}

std::optional<JavaMethod> JavaHandlerTable::findStaticMethod(const std::string& className,
                                                             const std::string& methodName,
                                                             const std::string& signature) {
    if (!isRegistered(className, methodName, signature)) return std::nullopt;
    return JavaMethod{className, methodName, signature, nullptr};
}

bool JavaHandlerTable::callStaticVoid(const JavaMethod& method, const JavaString& first,
                                      const JavaString& second, std::int32_t a, std::int32_t b,
                                      std::int32_t c) {
    // The signature serves only as part of the key here; JavaBridge checks that it fits these five
    // arguments before forwarding a call.
    auto it = handlers_.find(Key{method.className, method.methodName, method.signature});
    if (it == handlers_.end()) return false;
    // The copy keeps the handler alive even if it removes itself while running.
    std::shared_ptr<Handler> handler = it->second;
    (*handler)(first, second, a, b, c);
    return true;
}

}  // namespace engine
