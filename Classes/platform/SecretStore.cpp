/*
 * Holds the process's one secret store in a slot that starts with an in-memory store, so current()
 * has a store to return from the first call. install moves the secrets held in memory into the new
 * store and only then swaps it in.
 */
#include "platform/SecretStore.h"

#include <utility>

#include "engine/Trace.h"

namespace {

std::unique_ptr<SecretStore>& slot() {
    static std::unique_ptr<SecretStore> store = std::make_unique<InMemorySecretStore>();
    return store;
}

}  // namespace

SecretStore& SecretStore::current() {
    return *slot();
}

// The swap destroys the previous store, so a reference taken from current() earlier must not be
// used afterwards.
void SecretStore::install(std::unique_ptr<SecretStore> store) {
    if (!store) {
        slot() = std::make_unique<InMemorySecretStore>();
        return;
    }
    for (const auto& [name, value] : slot()->volatileSecrets()) {
        // A value the new store already holds wins over the one kept in memory.
        if (store->get(name)) continue;
        if (const engine::Status kept = store->put(name, value); !kept) {
            engine::trace::emit("secret_not_carried_over", {{"name", name}, {"reason", kept.reason()}});
        }
    }
    slot() = std::move(store);
}

bool SecretStore::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> InMemorySecretStore::get(const std::string& name) {
    auto it = secrets_.find(name);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

engine::Status InMemorySecretStore::put(const std::string& name, const std::string& value) {
    // A refused name changes nothing, and the failure names the secret but never its value.
    if (!isValidName(name)) return engine::Status::failure("not a secret name: " + name);
    secrets_[name] = value;
    return engine::Status::success();
}

engine::Status InMemorySecretStore::remove(const std::string& name) {
    secrets_.erase(name);
    return engine::Status::success();
}
