/*
 * Routes lookups and calls for static Java methods to whichever backend is installed, and traces
 * them. A caller gets a JavaMethod from a lookup, which stamps it with the current generation,
 * then passes it back to make the call. Installing a backend raises the generation, so the stamp
 * ties a method to the backend that found it.
 */
#include "engine/JavaBridge.h"

#include "engine/JavaHandlerTable.h"
#include "engine/Trace.h"

namespace engine {

namespace {

std::vector<TraceField> methodFields(const std::string& className, const std::string& methodName,
                                     const std::string& signature) {
    return {{"class", className}, {"method", methodName}, {"signature", signature}};
}

}  // namespace

JavaBridge& JavaBridge::instance() {
    static JavaBridge bridge;
    return bridge;
}

// Starting with an empty table keeps backend_ non-null from construction on; lookups and calls
// dereference it without a check.
JavaBridge::JavaBridge() : backend_(std::make_shared<JavaHandlerTable>()) {}
JavaBridge::~JavaBridge() = default;

void JavaBridge::setBackend(std::unique_ptr<JavaBackend> backend) {
    if (backend)
        backend_ = std::move(backend);
    else
        backend_ = std::make_shared<JavaHandlerTable>();
    // Generations start at 1 while an unstamped JavaMethod holds 0, so one built by hand is
    // refused too. A method found at generation 1 fails once this makes it 2.
    ++generation_;
}

// The pointer is borrowed from backend_, so it must not be kept across setBackend.
JavaHandlerTable* JavaBridge::handlerTable() {
    return dynamic_cast<JavaHandlerTable*>(backend_.get());
}

std::optional<JavaMethod> JavaBridge::findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) {
    std::shared_ptr<JavaBackend> backend = backend_;
    std::optional<JavaMethod> method = backend->findStaticMethod(className, methodName, signature);
    if (!method) {
        trace::emit("java_missing", methodFields(className, methodName, signature));
        return std::nullopt;
    }
    method->backendGeneration = generation_;
    return method;
}

bool JavaBridge::callStaticVoid(const JavaMethod& method, const JavaString& first, const JavaString& second,
                                std::int32_t a, std::int32_t b, std::int32_t c) {
    // A call through a mismatched signature would hand a real JVM the wrong arguments.
    if (method.signature != kStringStringIntIntIntVoid || method.backendGeneration != generation_)
        return false;
    if (trace::enabled()) {
        std::vector<TraceField> fields = methodFields(method.className, method.methodName, method.signature);
        fields.emplace_back("first_null", !first.has_value());
        // An absent text and an empty one both give length 0; only the null field tells them
        // apart.
        fields.emplace_back("first_length", first ? first->size() : 0);
        fields.emplace_back("second_null", !second.has_value());
        fields.emplace_back("second_length", second ? second->size() : 0);
        fields.emplace_back("a", a);
        fields.emplace_back("b", b);
        fields.emplace_back("c", c);
        trace::emit("java_call", std::move(fields));
    }
    // Held for the call: a handler may install another backend while it runs.
    std::shared_ptr<JavaBackend> backend = backend_;
    // With tracing on, java_call is already out at this point, so a call the backend turns down
    // shows as java_call followed by java_missing.
    bool called = backend->callStaticVoid(method, first, second, a, b, c);
    if (!called)
        trace::emit("java_missing", methodFields(method.className, method.methodName, method.signature));
    return called;
}

}  // namespace engine
