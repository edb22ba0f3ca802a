/*
 * Checks the route of a call from native code to a registered handler: findStaticMethod turns a
 * class, method and signature into a JavaMethod, and callStaticVoid passes two strings and three
 * ints to the handler behind it. The handlers live in a table owned by the bridge, which can
 * change between lookup and call, so a JavaMethod found earlier may be refused. Trace events
 * record lookups that fail and calls that are made, the latter without their texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/Trace.h"

namespace {

using engine::JavaBridge;
using engine::JavaHandlerTable;
using engine::JavaMethod;
using engine::JavaString;

const std::string kClass = "org/example/App";
const std::string kMethod = "sendEvent";
const std::string kSig = JavaBridge::kStringStringIntIntIntVoid;

// The arguments are copied, so they can be compared after the call has returned.
struct Call {
    JavaString first;
    JavaString second;
    int a, b, c;
};

// A bridge whose table records every call of the one registered method.
struct RecordingBridge {
    JavaBridge bridge;
    std::vector<Call> calls;
    RecordingBridge() {
        // The handler keeps a pointer to this object, so a RecordingBridge must stay where it was
        // constructed; a copy or move would leave the handler recording into the old one.
        bridge.handlerTable()->registerStaticMethod(
            kClass, kMethod, kSig, [this](const JavaString& s1, const JavaString& s2, int a, int b, int c) {
                calls.push_back({s1, s2, a, b, c});
            });
    }
};

TEST(JavaBridge, LookupFindsOnlyTheExactClassMethodAndSignature) {
    struct Case {
        std::string className, methodName, signature;
        bool found;
    };
    // Matching is exact text. A class name written with dots does not match the same name written
    // with slashes, and empty names find nothing.
    const std::vector<Case> cases = {
        {kClass, kMethod, kSig, true},
        {"org/example/Other", kMethod, kSig, false},
        {kClass, "sendEvent2", kSig, false},
        {kClass, kMethod, "(Ljava/lang/String;III)V", false},
        {"org.example.App", kMethod, kSig, false},
        {"", "", "", false},
    };
    RecordingBridge r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className + "." + c.methodName + c.signature);
        engine::trace::Capture capture;
        std::optional<JavaMethod> method = r.bridge.findStaticMethod(c.className, c.methodName, c.signature);
        EXPECT_EQ(method.has_value(), c.found);
        // A failed lookup leaves exactly one event and a successful one leaves none.
        EXPECT_EQ(capture.named("java_missing").size(), c.found ? 0u : 1u);
    }
    JavaBridge fresh;  // nothing registered: everything is "not found"
    EXPECT_FALSE(fresh.findStaticMethod(kClass, kMethod, kSig));
}

TEST(JavaBridge, NullAndEmptyTextsReachTheHandlerDistinctly) {
    // A missing string and an empty one are different values and must stay so. The explicit length
    // 3 keeps the zero byte and the b after it, which a plain literal would lose.
    const std::vector<std::pair<JavaString, JavaString>> cases = {
        {std::nullopt, std::nullopt},
        {std::string(), std::string()},
        {std::nullopt, std::string()},
        {std::string("product.gem.100"), std::nullopt},
        {std::string("a\0b", 3), std::string("\xea\xb8\x80")},
    };
    RecordingBridge r;
    std::optional<JavaMethod> method = r.bridge.findStaticMethod(kClass, kMethod, kSig);
    ASSERT_TRUE(method);
    // The counter gives each call its own first number, so the check on a below also proves that
    // calls arrive in order. The other two numbers test that a negative value and the largest int
    // pass unchanged.
    int channel = 0;
    for (const auto& [first, second] : cases) {
        ASSERT_TRUE(r.bridge.callStaticVoid(*method, first, second, channel, -1, 2147483647));
        ++channel;
    }
    ASSERT_EQ(r.calls.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.calls[i].first, cases[i].first);
        EXPECT_EQ(r.calls[i].second, cases[i].second);
        EXPECT_EQ(r.calls[i].a, static_cast<int>(i));
        EXPECT_EQ(r.calls[i].b, -1);
        EXPECT_EQ(r.calls[i].c, 2147483647);
    }
}

TEST(JavaBridge, CallTraceShowsNamesAndNumbersButNeverTheTexts) {
    RecordingBridge r;
    std::optional<JavaMethod> method = r.bridge.findStaticMethod(kClass, kMethod, kSig);
    ASSERT_TRUE(method);
    engine::trace::Capture capture;
    const std::string secret = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA";
    r.bridge.callStaticVoid(*method, std::string("product"), secret, 0, 0, 0);
    r.bridge.callStaticVoid(*method, std::nullopt, std::string(), 21, 1, 0);

    auto events = capture.named("java_call");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text("class"), kClass);
    EXPECT_EQ(events[0].text("method"), kMethod);
    // The length is recorded in place of the text, so a call can still be recognised in the trace.
    EXPECT_EQ(events[0].integer("second_length"), static_cast<std::int64_t>(secret.size()));
    // All captured events are searched, not just the java_call ones, so a text leaking through any
    // other event would also fail here.
    for (const auto& e : capture.events())
        for (const auto& f : e.fields) {
            EXPECT_EQ(e.text(f.key).find(secret), std::string::npos) << f.key;
            EXPECT_NE(e.text(f.key), "product") << f.key;
        }
    // The second call passes null and then an empty string; separate flags are needed because both
    // have no characters.
    EXPECT_EQ(events[1].text("first_null"), "true");
    EXPECT_EQ(events[1].text("second_null"), "false");
    EXPECT_EQ(events[1].integer("a"), 21);
    EXPECT_EQ(events[1].integer("b"), 1);
}

TEST(JavaBridge, CallsThatCannotReachTheirHandlerAreRefused) {
    RecordingBridge r;
    std::optional<JavaMethod> method = r.bridge.findStaticMethod(kClass, kMethod, kSig);
    ASSERT_TRUE(method);

    // Another signature, even when registered, cannot take two strings and three ints.
    r.bridge.handlerTable()->registerStaticMethod(kClass, "other", "(I)V",
                                                  [](const JavaString&, const JavaString&, int, int, int) {});
    // The lookup succeeds because the signature is registered as given. It is the call that
    // refuses, since its fixed argument list does not fit (I)V.
    std::optional<JavaMethod> other = r.bridge.findStaticMethod(kClass, "other", "(I)V");
    ASSERT_TRUE(other);
    EXPECT_FALSE(r.bridge.callStaticVoid(*other, std::nullopt, std::nullopt, 0, 0, 0));

    // A handler removed after the lookup.
    ASSERT_TRUE(r.bridge.handlerTable()->unregisterStaticMethod(kClass, kMethod, kSig));
    // The method was found while the handler was still registered, so the call has to look at the
    // table again and not rely on the earlier result.
    EXPECT_FALSE(r.bridge.callStaticVoid(*method, std::nullopt, std::nullopt, 0, 0, 0));
    EXPECT_FALSE(r.bridge.findStaticMethod(kClass, kMethod, kSig));

    // A method found through a backend that has since been replaced.
    auto table = std::make_unique<JavaHandlerTable>();
    int calledNew = 0;
    table->registerStaticMethod(kClass, kMethod, kSig,
                                [&](const JavaString&, const JavaString&, int, int, int) { ++calledNew; });
    // Kept only for comparing addresses, as ownership passes to the bridge on the next line.
    JavaHandlerTable* first = table.get();
    r.bridge.setBackend(std::move(table));
    std::optional<JavaMethod> current = r.bridge.findStaticMethod(kClass, kMethod, kSig);
    ASSERT_TRUE(current);
    r.bridge.setBackend(nullptr);  // back to an empty table
    EXPECT_NE(r.bridge.handlerTable(), first);
    // The names still match what was looked up, but the table that held the handler has been
    // replaced, so the call is refused and neither counter moves.
    EXPECT_FALSE(r.bridge.callStaticVoid(*current, std::nullopt, std::nullopt, 0, 0, 0));
    EXPECT_EQ(calledNew, 0);
    EXPECT_TRUE(r.calls.empty());
}

TEST(JavaBridge, HandlerMayRemoveItselfOrReplaceTheBackendWhileRunning) {
    JavaBridge bridge;
    int calls = 0;
    // The handler removes its own entry and then the whole table while it is still running.
    // Reading keep afterwards works only if the bridge holds on to the handler until the call
    // returns.
    bridge.handlerTable()->registerStaticMethod(kClass, kMethod, kSig,
                                                [&bridge, &calls, keep = std::make_shared<int>(5)](
                                                    const JavaString&, const JavaString&, int, int, int) {
                                                    bridge.handlerTable()->unregisterStaticMethod(
                                                        kClass, kMethod, kSig);
                                                    bridge.setBackend(nullptr);
                                                    calls += *keep;  // the handler's own state is still alive
                                                });
    std::optional<JavaMethod> method = bridge.findStaticMethod(kClass, kMethod, kSig);
    ASSERT_TRUE(method);
    // The call counts as made because the handler was reached, even though its table is gone by
    // the time it returns.
    EXPECT_TRUE(bridge.callStaticVoid(*method, std::nullopt, std::nullopt, 0, 0, 0));
    EXPECT_EQ(calls, 5);
    // The second call finds an empty table and is refused.
    EXPECT_FALSE(bridge.callStaticVoid(*method, std::nullopt, std::nullopt, 0, 0, 0));
}

}  // namespace
