#pragma once
// The desktop host's protected storage for the game's secrets: a file only the user may read, in
// which every value is encrypted (AES-256-GCM, a fresh nonce per value, the name bound in as
// associated data so values cannot be swapped between names) under a key kept in a separate file
// that only the user may read. Both files live in one folder that the host names and that is made
// user-only when it is created.
//
//   <folder>/secret.key   32 random bytes, mode 0600, made on first use
//   <folder>/secrets      one line per secret: name, a blank, Base64 of nonce + ciphertext + tag
//
// A key file that is not a regular file of the user, is open to the group or others, or does not
// hold exactly 32 bytes is not used: every get answers none and every put fails (a trace event
// "secret_store_unusable" says why). It is never replaced, since the values under it would be
// lost. A value that does not decrypt (damaged, or made under another key) reads as none. Writes
// replace the secrets file atomically, mode 0600.
//
// Values never appear in a trace or log; events name the secret only. GL thread only.

#include <map>
#include <optional>
#include <string>

#include "platform/SecretStore.h"

class FileSecretStore : public SecretStore {
 public:
    static constexpr const char* kKeyFileName = "secret.key";
    static constexpr const char* kSecretsFileName = "secrets";

    // folder: where the two files live (created, mode 0700, when missing); with or without a
    // trailing "/".
    explicit FileSecretStore(std::string folder);

    std::optional<std::string> get(const std::string& name) override;
    engine::Status put(const std::string& name, const std::string& value) override;
    engine::Status remove(const std::string& name) override;

    std::string keyPath() const { return folder_ + kKeyFileName; }
    std::string secretsPath() const { return folder_ + kSecretsFileName; }

 private:
    // The 32-byte key, made when there is none; nullopt when the key file cannot be used.
    std::optional<std::string> key(bool createWhenMissing);
    // The secrets file's entries: name → encoded sealed value. False when it exists but cannot
    // be read.
    [[nodiscard]] bool readEntries(std::map<std::string, std::string>* entries) const;
    engine::Status writeEntries(const std::map<std::string, std::string>& entries) const;

    std::string folder_;
};
