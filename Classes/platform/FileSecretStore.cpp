/*
 * Keeps named secrets in a text file, each value sealed with AES-256-GCM under a key from a second
 * file. A put reads all entries, obtains or makes the key, seals the value, encodes it in Base64
 * and writes the whole map back; a get takes the same path in reverse and never makes a key.
 * Neither entries nor key stay in memory between calls, so what the files hold is what the next
 * call sees. Failures come back as nullopt, false or a failed Status.
 */
#include "platform/FileSecretStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Trace.h"
#include "platform/Base64.h"

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void unusable(const char* reason) {
    engine::trace::emit("secret_store_unusable", {{"reason", reason}});
}

const unsigned char* bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// nonce + ciphertext + tag of value under key, with name as associated data.
std::optional<std::string> seal(const std::string& key, const std::string& name, const std::string& value) {
    // GCM loses its protection when a nonce repeats under one key, so a new random one is drawn
    // per call and travels in front of the ciphertext.
    std::string nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // The cipher is chosen first, without key or nonce, because the nonce length must be set
    // before the nonce itself is handed in.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1) {
        return std::nullopt;
    }
    int length = 0;
    // With no output buffer the update only feeds the name into the tag; unseal has to feed the
    // same name or its tag check fails.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(name), static_cast<int>(name.size())) != 1) {
        return std::nullopt;
    }
    // GCM adds no padding, so the ciphertext is as long as the value: 5 bytes of value give 12 + 5
    // + 16 = 33 sealed bytes.
    std::string cipher(value.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int written = 0;
    // An empty value skips the encryption step but still gets a tag, so it can be stored and read
    // back as empty.
    if (!value.empty() &&
        EVP_EncryptUpdate(ctx.get(), out, &written, bytes(value), static_cast<int>(value.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out + written, &tail) != 1) return std::nullopt;
    const std::size_t sealedSize = static_cast<std::size_t>(written + tail);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out + sealedSize) != 1) {
        return std::nullopt;
    }
    cipher.resize(sealedSize + kTagSize);
    return nonce + cipher;
}

std::optional<std::string> unseal(const std::string& key, const std::string& name,
                                  const std::string& sealed) {
    // Fewer than 28 bytes cannot hold nonce and tag, and the size subtraction below would wrap
    // around; exactly 28 is a sealed empty value.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const std::string nonce = sealed.substr(0, kNonceSize);
    const std::string cipher = sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    std::string tag = sealed.substr(sealed.size() - kTagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1) {
        return std::nullopt;
    }
    int length = 0;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(name), static_cast<int>(name.size())) != 1) {
        return std::nullopt;
    }
    std::string plain(cipher.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    if (!cipher.empty() &&
        EVP_DecryptUpdate(ctx.get(), out, &written, bytes(cipher), static_cast<int>(cipher.size())) != 1) {
        return std::nullopt;
    }
    // The expected tag must be in place before the final step compares it. Until that step
    // succeeds, the decrypted bytes are unverified and must not leave this function.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) return std::nullopt;
    int tail = 0;
    // The tag check: a damaged value or one sealed under another key or name fails here.
    if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1) return std::nullopt;
    plain.resize(static_cast<std::size_t>(written + tail));
    return plain;
}

}  // namespace

FileSecretStore::FileSecretStore(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::optional<std::string> FileSecretStore::key(bool createWhenMissing) {
    if (folder_.empty()) {
        unusable("no folder");
        return std::nullopt;
    }
    const std::string path = keyPath();
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link in place of the key file fails the
    // regular-file check below instead of being followed.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            unusable("key file unreadable");
            return std::nullopt;
        }
        // For a reader a missing key is an ordinary state: no file is made and no trace event is
        // sent.
        if (!createWhenMissing) return std::nullopt;
        // The trailing slash is cut off so that rfind finds the parent: "/a/b/" becomes "/a/b",
        // whose parent is "/a".
        const std::string folder = folder_.substr(0, folder_.size() - 1);
        const std::size_t slash = folder.rfind('/');
        // A parent that cannot be made shows as the folder not being made, just below.
        if (slash != std::string::npos && slash > 0) (void)engine::makeDirectories(folder.substr(0, slash));
        // An existing folder is accepted; the mode 0700 applies only to one made here.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            unusable("folder not made");
            return std::nullopt;
        }
        std::string fresh(kKeySize, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeySize) != 1 ||
            !engine::AtomicFile::write(path, fresh, 0600)) {
            unusable("key not made");
            return std::nullopt;
        }
        engine::trace::emit("secret_key_created", {});
        return fresh;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        unusable("key file not the user's regular file");
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0) {
        unusable("key file open to others");
        return std::nullopt;
    }
    auto content = engine::readWholeFile(path);
    if (!content || content->size() != kKeySize) {
        unusable("key file damaged");
        return std::nullopt;
    }
    return content;
}

bool FileSecretStore::readEntries(std::map<std::string, std::string>* entries) const {
    entries->clear();
    auto content = engine::readWholeFile(secretsPath());
    if (!content) {
        struct stat st {};
        // A missing file is an empty store and counts as success, which lets the first put go
        // ahead.
        return ::stat(secretsPath().c_str(), &st) != 0 && errno == ENOENT;
    }
    std::size_t start = 0;
    while (start < content->size()) {
        std::size_t end = content->find('\n', start);
        if (end == std::string::npos) end = content->size();
        const std::string line = content->substr(start, end - start);
        start = end + 1;
        const std::size_t blank = line.find(' ');
        // A line without a blank, or below with an invalid name, is skipped and so disappears at
        // the next write. When a name occurs twice, the later line wins.
        if (blank == std::string::npos) continue;
        const std::string name = line.substr(0, blank);
        if (isValidName(name)) (*entries)[name] = line.substr(blank + 1);
    }
    return true;
}

engine::Status FileSecretStore::writeEntries(const std::map<std::string, std::string>& entries) const {
    std::string content;
    // The map yields names in sorted order, so the order of lines says nothing about when a secret
    // was stored.
    for (const auto& [name, sealed] : entries) content += name + " " + sealed + "\n";
    return engine::AtomicFile::write(secretsPath(), content, 0600);
}

std::optional<std::string> FileSecretStore::get(const std::string& name) {
    if (!isValidName(name)) return std::nullopt;
    std::map<std::string, std::string> entries;
    if (!readEntries(&entries)) return std::nullopt;
    auto it = entries.find(name);
    if (it == entries.end()) return std::nullopt;
    // The key is fetched only once an entry is found, so asking for an unknown name never touches
    // the key file.
    auto secretKey = key(false);
    if (!secretKey) return std::nullopt;
    auto sealed = __base64_decode(it->second);
    if (!sealed) return std::nullopt;
    return unseal(*secretKey, name, *sealed);
}

engine::Status FileSecretStore::put(const std::string& name, const std::string& value) {
    if (!isValidName(name)) return engine::Status::failure("not a secret name: " + name);
    std::map<std::string, std::string> entries;
    // A secrets file that exists but cannot be read is not written over.
    if (!readEntries(&entries)) return engine::Status::failure("the secrets file cannot be read");
    // This is the one call that may create the key. It comes after the entries were read, so an
    // unreadable secrets file leaves no new key behind.
    auto secretKey = key(true);
    if (!secretKey) return engine::Status::failure("the key file cannot be used");
    auto sealed = seal(*secretKey, name, value);
    if (!sealed) return engine::Status::failure("the value could not be encrypted");
    entries[name] = __base64_encode(*sealed);
    if (engine::Status written = writeEntries(entries); !written) return written;
    engine::trace::emit("secret_stored", {{"name", name}});
    return engine::Status::success();
}

engine::Status FileSecretStore::remove(const std::string& name) {
    std::map<std::string, std::string> entries;
    if (!readEntries(&entries)) return engine::Status::failure("the secrets file cannot be read");
    // Removal works without the key, even when the key file is unusable. An unknown name is a
    // success and causes no write.
    if (entries.erase(name) == 0) return engine::Status::success();
    if (engine::Status written = writeEntries(entries); !written) return written;
    engine::trace::emit("secret_removed", {{"name", name}});
    return engine::Status::success();
}
