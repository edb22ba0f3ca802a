/*
 * Turns typed reads and sets into attribute lookups and edits on one TinyXML document held in
 * memory. openStore sets the document, its path and the writable flag together; before that, reads
 * find nothing and saves are refused. Reads pass through textValue and findKey. Sets pass through
 * putValue, which edits memory, and then saveStore, which prints the whole document to disk;
 * keeping the two steps apart lets a record of several keys be saved in one write. The text
 * accessors and removeElement send the password key to the secret store instead.
 */
#include "game/zq/data/AbsUserGameData.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "engine/XmlLoad.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/SecretStore.h"

namespace {

constexpr const char* kRootName = "ROOT";
constexpr const char* kValueAttribute = "value";

// The pending-purchase keys.
constexpr const char* kPurchasePlatform = "ucAppPlatform";
constexpr const char* kPurchaseData = "strBillingData";
constexpr const char* kPurchaseExtraData = "strBillingExtraData";
constexpr const char* kPurchaseItemIndex = "slRazideRadeItemIndex";
constexpr const char* kPurchaseChangeCount = "slRazideradeChangeCount";
constexpr const char* kPurchaseAgeIndex = "slSelectAgeIndex";
constexpr const char* kPurchaseSendPlayer = "slSendPlayerUnique";

// Plain ASCII comparisons keep the answer independent of the locale and refuse the bytes of
// multi-byte UTF-8 characters.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Names TinyXML writes and reads back the same; anything else would break the whole file.
bool isStoreKey(const std::string& key) {
    // The first character has the stricter rule: "slot1" passes, while "1slot" and "-a" are
    // refused.
    if (key.empty() || !isNameStart(key[0])) return false;
    for (char c : key) {
        if (!isNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

// std::from_chars doesn't skip white space, so the number readers do it here. The view points into
// text, which must not be null and must outlive it.
std::string_view trimmedStart(const char* text) {
    std::string_view view(text);
    while (!view.empty() &&
           (view.front() == ' ' || view.front() == '\t' || view.front() == '\n' || view.front() == '\r')) {
        view.remove_prefix(1);
    }
    return view;
}

// The decimal integer a stored text starts with ("18010820", "-1", "5.0" → 5); 0 when there is
// none or it is outside the 32-bit range.
int storedInteger(const char* text) {
    if (!text) return 0;
    std::string_view view = trimmedStart(text);
    // std::from_chars accepts a leading minus but no plus, so "+7" would otherwise read as 0.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end == view.data()) return 0;
    // Parsing into a wider type lets this check catch values such as "3000000000", which fits long
    // long but not int. Digits too many even for long long were already turned into 0 by the error
    // test.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

double storedDouble(const char* text) {
    if (!text) return 0.0;
    std::string_view view = trimmedStart(text);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // std::from_chars also accepts "inf" and "nan"; the finite check turns those into 0.0, so
    // callers never receive a value that would spoil later arithmetic.
    if (error != std::errc() || end == view.data() || !std::isfinite(value)) return 0.0;
    return value;
}

// Without a precision, std::to_chars gives the shortest text that reads back exactly, always with
// '.' as the decimal point: 0.1 becomes "0.1". An infinite value is written as "inf", which
// storedDouble then reads as 0.0.
std::string doubleText(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// Prints into memory rather than through TinyXML's own file saving, so that the text can go
// through the engine's atomic write.
std::string printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace

AbsUserGameData::AbsUserGameData() : m_pUserDoc(std::make_unique<TiXmlDocument>()) {}

AbsUserGameData::~AbsUserGameData() = default;

// The path and the writable flag must be set before the password move, because that move may call
// saveStore, which depends on both.
void AbsUserGameData::openStore(const std::string& fileName) {
    m_pUserDoc = getXmlDocWithFile(fileName, &m_bStoreWritable);
    m_strStorePath = m_pUserDoc->ValueStr();
    engine::trace::emit("store_opened", {{"path", m_strStorePath}, {"writable", m_bStoreWritable}});
    // A failed move is traced there and tried again at the next opening.
    static_cast<void>(moveClearPasswordToSecretStore());
}

AbsUserGameData::StoreFile AbsUserGameData::readStoreFile(const std::string& path) {
    StoreFile file;
    // What stands at the store's place and cannot be the store: a link, something other than a
    // regular file (a folder would drop every save), or a file past the size cap (it would be
    // read and rewritten whole at every save).
    struct stat st {};
    // lstat looks at the entry itself, so a link is seen as a link and not as its target. The size
    // is tested before reading, so an oversized file is never loaded into memory.
    if (::lstat(path.c_str(), &st) != 0) return file;
    if (S_ISLNK(st.st_mode) || !engine::writableWithoutLinks(path)) {
        file.refusal = "link";
    } else if (!S_ISREG(st.st_mode)) {
        file.refusal = "not_a_file";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxStoreBytes) {
        file.refusal = "too_large";
    } else {
        file.bytes = engine::readWholeFile(path);
    }
    return file;
}

// Tries the stored file first, then the packaged seed, and falls back to an empty document. Every
// document returned was constructed with the writable path, which saveXmlDoc later uses as its
// target.
std::unique_ptr<TiXmlDocument> AbsUserGameData::getXmlDocWithFile(const std::string& fileName,
                                                                  bool* writable) {
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.writableRoot() + "ZQ";
    // A folder that cannot be made shows as the document's save failing ("file_not_written").
    static_cast<void>(CCWriteableFileSystem::mkdir_recur(folder, 0755));
    const std::string path = folder + "/" + fileName;
    if (writable) *writable = true;

    auto document = std::make_unique<TiXmlDocument>(path);
    const StoreFile stored = readStoreFile(path);
    const char* standing = stored.refusal;
    const std::optional<std::string>& bytes = stored.bytes;
    if (standing || bytes) {
        // A refused file has no bytes to parse, so it is counted as malformed and takes the same
        // set-aside path as a file that failed to parse.
        const engine::XmlLoad::Outcome outcome =
            bytes ? engine::XmlLoad::tiny(*document, *bytes) : engine::XmlLoad::Outcome::Malformed;
        if (outcome == engine::XmlLoad::Outcome::Loaded) return document;
        // Kept for inspection and recovery; the store starts again from the seed. A document
        // nested too deep to parse safely is set aside the same way, or it would be refused
        // again at every start.
        const std::string aside = path + ".corrupt";
        // On POSIX, rename replaces an existing file of the new name, so a single ".corrupt" copy
        // is kept, the latest one. When the entry is a link, the link itself is moved and its
        // target stays untouched.
        const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
        const char* reason =
            standing ? standing : outcome == engine::XmlLoad::Outcome::TooDeep ? "too_deep" : "malformed";
        engine::trace::emit("store_file_unreadable",
                            {{"path", path}, {"moved_to", moved ? aside : std::string()}, {"reason", reason}});
        // A fresh document drops whatever nodes a failed parse left behind.
        document = std::make_unique<TiXmlDocument>(path);
        if (!moved) {
            // Returning here also skips the seed, whose save below would write over the file that
            // could not be moved.
            if (writable) *writable = false;
            return document;
        }
    }

    auto seed = engine::readWholeFile(files.assetsRoot() + fileName);
    if (!seed) {
        // The empty document returned here is still usable: *writable stays true, and the first
        // set adds the root element and saves.
        engine::MessageBox::show(kFileErrorTitle, fileName);
        return document;
    }
    if (engine::XmlLoad::tiny(*document, *seed) != engine::XmlLoad::Outcome::Loaded) {
        engine::trace::emit("store_seed_unreadable", {{"name", fileName}});
        document = std::make_unique<TiXmlDocument>(path);
        return document;
    }
    // Saved at once so the next start reads it from here; when that fails ("file_not_written"),
    // the document serves this run from memory and the next save writes it.
    static_cast<void>(saveXmlDoc(*document));
    return document;
}

std::unique_ptr<pugi::xml_document> AbsUserGameData::getXmlDocWithFileNew(const std::string& name,
                                                                          bool fromWritable, bool fromPack) {
    std::unique_ptr<pugi::xml_document> document =
        MasterTableXml::open(DataTableFiles::locate(name, fromWritable, fromPack));
    // An empty document stands in for null, so lookups on the result find no nodes instead of
    // dereferencing a null pointer.
    return document ? std::move(document) : std::make_unique<pugi::xml_document>();
}

bool AbsUserGameData::saveXmlDoc(const TiXmlDocument& document) {
    const std::string& path = document.ValueStr();
    // Only an absolute path is accepted. A document constructed without a file name, like the one
    // the constructor makes, has an empty path and is refused.
    if (path.empty() || path.front() != '/') return false;
    return engine::FileSystem::instance().write(path, printed(document)).ok();
}

// With create set the result is never null, which putValue relies on. With create false a read
// leaves the document unchanged.
TiXmlElement* AbsUserGameData::storeRoot(bool create) {
    TiXmlElement* root = m_pUserDoc->FirstChildElement(kRootName);
    if (!root && create) {
        // Clears any parse error the document still carries before it gets new content.
        // InsertEndChild adds a copy of the temporary element and returns that copy, so the
        // pointer belongs to the document.
        m_pUserDoc->ClearError();
        root = m_pUserDoc->InsertEndChild(TiXmlElement(kRootName))->ToElement();
    }
    return root;
}

TiXmlElement* AbsUserGameData::findKey(const std::string& key, bool* notElement) {
    *notElement = false;
    TiXmlElement* root = storeRoot(false);
    if (!root) return nullptr;
    // TinyXML matches any kind of node by its value, so a text or comment node whose content
    // equals the key is found too; *notElement reports that case. With duplicate elements the
    // first one is used, for reads and sets alike.
    TiXmlNode* node = root->FirstChild(key);
    if (!node) return nullptr;
    TiXmlElement* element = node->ToElement();
    if (!element) *notElement = true;
    return element;
}

// The key is checked before the document is touched, so a refused key doesn't even create the
// root. An existing element has its attribute replaced and keeps its place in the file.
bool AbsUserGameData::putValue(const std::string& key, const std::string& text) {
    if (!isStoreKey(key)) {
        engine::trace::emit("store_key_refused", {{"key", key}});
        return false;
    }
    bool notElement = false;
    TiXmlElement* element = findKey(key, &notElement);
    if (notElement) return false;
    if (!element) element = storeRoot(true)->InsertEndChild(TiXmlElement(key))->ToElement();
    element->SetAttribute(kValueAttribute, text);
    return true;
}

bool AbsUserGameData::saveStore() {
    if (m_strStorePath.empty()) return false;
    // The file on disk is one that could not be moved aside, so the edits stay in memory for this
    // run and the file is left as it is.
    if (!m_bStoreWritable) {
        engine::trace::emit("store_not_saved", {{"path", m_strStorePath}});
        return false;
    }
    return saveXmlDoc(*m_pUserDoc);
}

// showError matters only for a node that is no element; a key that is simply absent gives null
// without a message box. The returned pointer belongs to the attribute in the document, so
// changing or removing that key invalidates it.
const char* AbsUserGameData::textValue(const std::string& key, bool showError) {
    bool notElement = false;
    TiXmlElement* element = findKey(key, &notElement);
    if (notElement && showError) engine::MessageBox::show(kKeyErrorTitle, key);
    if (!element) return nullptr;
    return element->Attribute(kValueAttribute);
}

int AbsUserGameData::getIntValue(const std::string& key) {
    return storedInteger(textValue(key, false));
}

// Tells a stored 0 from a missing key, which getIntValue can't. An empty value="" counts as
// present.
bool AbsUserGameData::hasValue(const std::string& key) {
    return textValue(key, false) != nullptr;
}

void AbsUserGameData::setIntValue(const std::string& key, int value) {
    // A refused key changes nothing in memory, so the file isn't rewritten for it.
    if (putValue(key, std::to_string(value))) static_cast<void>(saveStore());
}

double AbsUserGameData::getDoubleValue(const std::string& key) {
    return storedDouble(textValue(key, false));
}

void AbsUserGameData::setDoubleValue(const std::string& key, double value) {
    if (putValue(key, doubleText(value))) static_cast<void>(saveStore());
}

const char* AbsUserGameData::getCharValue(const std::string& key) {
    if (key == kPasswordKey) {
        auto password = getAccountPassword();
        if (!password) return nullptr;
        // The secret store returns a string by value, so it is kept in a member to give the
        // pointer something to point to. The next password read replaces that text, so callers
        // should copy it if they need it longer.
        m_strPasswordRead = std::move(*password);
        return m_strPasswordRead.c_str();
    }
    return textValue(key, true);
}

void AbsUserGameData::setCharValue(const std::string& key, const std::string& value) {
    // The password must leave before putValue, which would write it in clear text into the store
    // file.
    if (key == kPasswordKey) {
        static_cast<void>(setAccountPassword(value));  // a failure is traced there
        return;
    }
    if (putValue(key, value)) static_cast<void>(saveStore());
}

void AbsUserGameData::removeElement(const std::string& key) {
    if (key == kPasswordKey) {
        if (const engine::Status removed = SecretStore::current().remove(kPasswordKey); !removed) {
            engine::trace::emit("password_not_removed", {{"reason", removed.reason()}});
        }
        return;
    }
    TiXmlElement* root = storeRoot(false);
    if (!root) return;
    // RemoveChild deletes the node, so a pointer obtained earlier from getCharValue for this key
    // is no longer valid.
    if (TiXmlNode* node = root->FirstChild(key)) root->RemoveChild(node);
}

PendingPurchaseRecord AbsUserGameData::loadPendingPurchase() {
    // Reads that give a negative number, unreadable text or nothing at all end up as 0: a stored
    // "-1" loads as 0, "3" loads as 3.
    auto positive = [this](const char* key) {
        const int value = getIntValue(key);
        return value > 0 ? value : 0;
    };
    // Copies the text, so the record stays valid when the keys are later rewritten, and shows no
    // message box for a damaged key.
    auto text = [this](const char* key) {
        const char* value = textValue(key, false);
        return value ? std::string(value) : std::string();
    };
    PendingPurchaseRecord purchase;
    purchase.platform = positive(kPurchasePlatform);
    purchase.data = text(kPurchaseData);
    purchase.extraData = text(kPurchaseExtraData);
    purchase.itemIndex = positive(kPurchaseItemIndex);
    purchase.changeCount = positive(kPurchaseChangeCount);
    purchase.ageIndex = positive(kPurchaseAgeIndex);
    purchase.sendPlayerUnique = positive(kPurchaseSendPlayer);
    return purchase;
}

bool AbsUserGameData::savePendingPurchase(const PendingPurchaseRecord& purchase) {
    bool all = putValue(kPurchasePlatform, std::to_string(purchase.platform));
    // putValue stands on the left of && so that it runs even after an earlier key failed; the
    // other way round, one failure would skip the remaining keys and leave their old values beside
    // the new ones.
    all = putValue(kPurchaseData, purchase.data) && all;
    all = putValue(kPurchaseExtraData, purchase.extraData) && all;
    all = putValue(kPurchaseItemIndex, std::to_string(purchase.itemIndex)) && all;
    all = putValue(kPurchaseChangeCount, std::to_string(purchase.changeCount)) && all;
    all = putValue(kPurchaseAgeIndex, std::to_string(purchase.ageIndex)) && all;
    all = putValue(kPurchaseSendPlayer, std::to_string(purchase.sendPlayerUnique)) && all;
    const bool saved = saveStore();
    // Only whether one is pending; the proof texts are secrets of the purchase.
    engine::trace::emit("pending_purchase_saved", {{"pending", purchase.pending()}, {"saved", saved && all}});
    // Both parts count: the write can succeed while one key was refused, and the file then doesn't
    // hold the full record.
    return saved && all;
}

bool AbsUserGameData::clearPendingPurchase() {
    // A default record has empty data, so a later load reports pending() as false. The keys stay
    // in the file with cleared values.
    return savePendingPurchase(PendingPurchaseRecord());
}

bool AbsUserGameData::saveSignInIdentity(const SignInIdentity& identity) {
    bool all = putValue("PlayerID", identity.playerId);
    all = putValue("LoginType", std::to_string(identity.loginType)) && all;
    // Without a guest id the key isn't touched, so a publisher sign-in leaves the device's earlier
    // guest id in place.
    if (identity.guestId) all = putValue("ThisDeviceGuestID", *identity.guestId) && all;
    const bool saved = saveStore();
    engine::trace::emit("sign_in_identity_saved", {{"login_type", identity.loginType}, {"saved", saved && all}});
    return saved && all;
}

std::optional<std::string> AbsUserGameData::getAccountPassword() {
    return SecretStore::current().get(kPasswordKey);
}

// The order protects the password: clear copies are deleted only after the secret store has
// accepted the new one. A failure status from the deletion therefore still means that the password
// itself was kept.
engine::Status AbsUserGameData::setAccountPassword(const std::string& password) {
    if (engine::Status kept = SecretStore::current().put(kPasswordKey, password); !kept) {
        engine::trace::emit("password_not_kept", {{"reason", kept.reason()}});
        return kept;
    }
    // Clear copies an earlier version left go now that the secret store holds the password.
    return deleteClearPasswords();
}

// Tries both places even when the first fails, and joins the reasons with "; " when both do. A
// node removed from the document stays removed in memory after a failed save, so the next
// successful save drops it from the file.
engine::Status AbsUserGameData::deleteClearPasswords() {
    std::string failure;
    TiXmlElement* root = storeRoot(false);
    if (root && root->FirstChild(kPasswordKey)) {
        root->RemoveChild(root->FirstChild(kPasswordKey));
        if (!saveStore()) failure = "the local store could not be saved";
    }
    engine::UserDefault& stored = engine::UserDefault::instance();
    if (stored.contains(kPasswordKey)) {
        stored.remove(kPasswordKey);
        if (!stored.flush()) {
            failure += failure.empty() ? "" : "; ";
            failure += "the stored settings could not be saved";
        }
    }
    return failure.empty() ? engine::Status::success() : engine::Status::failure(failure);
}

// Collects the clear password, hands it to the secret store if needed, and only then deletes the
// clear copies. Stopping at any step leaves at least one copy of the password.
engine::Status AbsUserGameData::moveClearPasswordToSecretStore() {
    std::optional<std::string> clear;
    bool inStore = false;
    if (TiXmlElement* root = storeRoot(false)) {
        if (TiXmlNode* node = root->FirstChild(kPasswordKey)) {
            inStore = true;
            const TiXmlElement* element = node->ToElement();
            const char* value = element ? element->Attribute(kValueAttribute) : nullptr;
            // An empty value isn't worth moving, but inStore is already set, so the leftover key
            // is still deleted.
            if (value && *value) clear = value;
        }
    }
    engine::UserDefault& stored = engine::UserDefault::instance();
    const bool inSettings = stored.contains(kPasswordKey);
    // The store file's copy wins; the settings are read only when it gave no text.
    if (!clear && inSettings) {
        std::string value = stored.getString(kPasswordKey);
        if (!value.empty()) clear = std::move(value);
    }
    // The usual case once the move is done: nothing is left to move, so nothing is written or
    // traced.
    if (!inStore && !inSettings) return engine::Status::success();

    SecretStore& secrets = SecretStore::current();
    // A password already in the secret store is kept and not replaced by the clear one, which is
    // then just deleted.
    if (clear && !secrets.get(kPasswordKey)) {
        if (engine::Status kept = secrets.put(kPasswordKey, *clear); !kept) {
            engine::trace::emit("password_not_moved", {{"reason", kept.reason()}});
            return kept;
        }
    }
    if (engine::Status deleted = deleteClearPasswords(); !deleted) {
        engine::trace::emit("password_not_moved", {{"reason", deleted.reason()}});
        return deleted;
    }
    engine::trace::emit("password_moved_to_secret_store",
                        {{"from_store", inStore}, {"from_settings", inSettings}});
    return engine::Status::success();
}
