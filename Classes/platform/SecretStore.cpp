#include "platform/SecretStore.h"

#include <utility>

namespace {

std::unique_ptr<SecretStore>& slot() {
    static std::unique_ptr<SecretStore> store = std::make_unique<InMemorySecretStore>();
    return store;
}

}  // namespace

SecretStore& SecretStore::current() {
    return *slot();
}

void SecretStore::install(std::unique_ptr<SecretStore> store) {
    if (!store) {
        slot() = std::make_unique<InMemorySecretStore>();
        return;
    }
    for (const auto& [name, value] : slot()->volatileSecrets()) {
        if (!store->get(name)) store->put(name, value);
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

bool InMemorySecretStore::put(const std::string& name, const std::string& value) {
    if (!isValidName(name)) return false;
    secrets_[name] = value;
    return true;
}

bool InMemorySecretStore::remove(const std::string& name) {
    secrets_.erase(name);
    return true;
}
