#pragma once
// Where the game keeps its secrets (the account password, access tokens): the platform's protected
// storage. Nothing else holds them on the device: not the local key/value store, not the stored
// settings, not a log or a trace. The host installs the platform's store at start-up; until then
// (and in tests) an in-memory store keeps them for the run only.
//
// Names are short ASCII words ("UserPW"); a store may refuse other names. Values are texts of any
// bytes. Implementations never log or trace a value.
//
// GL thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Status.h"

class SecretStore {
 public:
    virtual ~SecretStore() = default;

    // The secret kept under name; nullopt when none is kept or it cannot be read.
    [[nodiscard]] virtual std::optional<std::string> get(const std::string& name) = 0;
    // Keeps value under name, durably for a platform store. A failure says why it could not be
    // kept (never with the value); what was kept before stays.
    virtual engine::Status put(const std::string& name, const std::string& value) = 0;
    // Forgets name. Success when nothing is kept under it afterwards.
    virtual engine::Status remove(const std::string& name) = 0;

    // The installed store (an in-memory one until install is called).
    static SecretStore& current();
    // Makes store the current one. The secrets the previous store held in memory only are carried
    // over into it when it holds none under their names, so nothing kept before the host
    // installed its store is lost (one the new store refuses is traced as
    // "secret_not_carried_over" with its name and the reason). Null puts a new, empty in-memory
    // store back (a fresh process).
    static void install(std::unique_ptr<SecretStore> store);

    // Names a store must accept: 1 to 64 characters of letters, digits, '_', '-' and '.'.
    static bool isValidName(const std::string& name);

 protected:
    // The secrets a store keeps in memory only, for carrying over (empty for durable stores).
    virtual std::map<std::string, std::string> volatileSecrets() const { return {}; }
};

class InMemorySecretStore : public SecretStore {
 public:
    std::optional<std::string> get(const std::string& name) override;
    engine::Status put(const std::string& name, const std::string& value) override;
    engine::Status remove(const std::string& name) override;

 protected:
    std::map<std::string, std::string> volatileSecrets() const override { return secrets_; }

 private:
    std::map<std::string, std::string> secrets_;
};
