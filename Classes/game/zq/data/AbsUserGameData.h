#pragma once
// The local key/value store: the few things the device remembers between runs (sound switches,
// language, data version, the last sign-in, a store purchase the server has not confirmed yet, the
// entry proof of a running battle, new-card and story marks, once-only flags). One small XML file,
// "ZQ/ZQUserGameData.xml" in writable storage:
//
//   <ROOT><KEY value="..."/>...</ROOT>
//
// one element per key (case-sensitive), new keys appended at the end. Integers are decimal,
// doubles are written in the shortest form that reads back to the same double, texts as they are
// (XML-escaped). The base of the game data aggregate ZQUserGameData; it also opens the battle
// resume documents, and offers the data-table reader by its flags.
//
// Keeping data:
//   - Every set rewrites the whole file atomically (temporary file, flush, rename): a crash leaves
//     the old file or the new one, never half of one.
//   - A store file that exists but does not parse is moved aside to "<file>.corrupt" and the store
//     starts again from the packaged seed; when it cannot be moved aside it is never written over
//     (sets then change memory only).
//   - A document without "ROOT" (no seed, no file) gets one at the first set, so sets are not lost.
//   - Keys must be XML names (a letter or '_' first, then letters, digits, '_', '-', '.'); a set of
//     any other key is refused, since it would make the whole file unreadable.
//   - The pending-purchase keys are written together in one write (savePendingPurchase) and kept
//     until the purchase's confirmation clears them.
//
// Secrets: the account password ("UserPW") is never in this file or in the stored settings. The
// key "UserPW" reads and writes the secret store (platform/SecretStore.h); a clear value found in
// the file or in the stored settings when the store opens is moved into the secret store and
// deleted from both.
//
// GL thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "engine/Status.h"

class TiXmlDocument;
class TiXmlElement;

// The store's pending purchase: a purchase the store reported that the game server has not yet
// answered. Empty data means none is pending.
struct PendingPurchaseRecord {
    int platform = 0;          // "ucAppPlatform": the store platform code
    std::string data;          // "strBillingData": the store's purchase data
    std::string extraData;     // "strBillingExtraData": the store's signature (empty: none)
    int itemIndex = 0;         // "slRazideRadeItemIndex"
    int changeCount = 0;       // "slRazideradeChangeCount": premium currency bought
    int ageIndex = 0;          // "slSelectAgeIndex": the buyer's age bracket, 1 to 3
    int sendPlayerUnique = 0;  // "slSendPlayerUnique"

    bool pending() const { return !data.empty(); }
};

// The sign-in identity the next start signs in with: the account id ("PlayerID"), the login type
// ("LoginType": -1 none, 0 guest, 3 publisher) and, for a guest, this device's guest id
// ("ThisDeviceGuestID", kept unchanged when guestId is empty).
struct SignInIdentity {
    std::string playerId;
    int loginType = -1;
    std::optional<std::string> guestId;
};

class AbsUserGameData {
 public:
    static constexpr const char* kStoreFileName = "ZQUserGameData.xml";
    // The largest store read: a few hundred settings take some kilobytes; a larger file is set
    // aside as "<store>.corrupt" and the store starts again from its seed.
    static constexpr std::uint64_t kMaxStoreBytes = std::uint64_t{1} << 20;
    // The store file at path read whole, or why it is not the store (refusal, a trace reason):
    // "link" when a link stands at or on the way to it (reads refuse links as writes do),
    // "not_a_file" for a folder or anything else, "too_large" past kMaxStoreBytes. Neither bytes
    // nor a refusal: there is no file. Every reader of the store reads it this way.
    struct StoreFile {
        std::optional<std::string> bytes;
        const char* refusal = nullptr;
    };
    static StoreFile readStoreFile(const std::string& path);
    static constexpr const char* kPasswordKey = "UserPW";
    // The message box titles of an unreadable file and of a key that is no element.
    static constexpr const char* kFileErrorTitle = "can not get file data";
    static constexpr const char* kKeyErrorTitle = "can not get XmlData";

    AbsUserGameData();
    virtual ~AbsUserGameData();
    AbsUserGameData(const AbsUserGameData&) = delete;
    AbsUserGameData& operator=(const AbsUserGameData&) = delete;

    // The integer under key; 0 when the key or its value is missing, or the key is no element.
    // A text that does not start with a decimal integer in the 32-bit range reads as 0.
    virtual int getIntValue(const std::string& key);
    // Whether key holds a value.
    bool hasValue(const std::string& key);
    // Sets key (appending it when new) and saves the file. Nothing changes when key names a node
    // that is no element or is not an XML name.
    void setIntValue(const std::string& key, int value);
    // The double under key; 0.0 when missing.
    double getDoubleValue(const std::string& key);
    void setDoubleValue(const std::string& key, double value);
    // The text under key; null when the key or its value is missing. A key whose node is no element
    // shows the message box kKeyErrorTitle with the key and gives null. The text stays valid until
    // the next change of the same key.
    const char* getCharValue(const std::string& key);
    void setCharValue(const std::string& key, const std::string& value);
    // Removes key's element if present. The file is not saved (the next set saves it).
    void removeElement(const std::string& key);

    // The pending purchase (integers: the stored value when present and above 0, else 0; texts:
    // empty when absent).
    PendingPurchaseRecord loadPendingPurchase();
    // Writes all seven pending-purchase keys in one atomic write. True when the file holds them.
    [[nodiscard]] bool savePendingPurchase(const PendingPurchaseRecord& purchase);
    // Clears them (integers 0, texts empty) in one write.
    [[nodiscard]] bool clearPendingPurchase();

    // Writes the identity's keys in one atomic write, so that a kill never leaves a new account id
    // beside an old login type or guest id. True when the file holds them; traced as
    // "sign_in_identity_saved" (the login type and whether it was saved, never the ids).
    [[nodiscard]] bool saveSignInIdentity(const SignInIdentity& identity);

    // The account password from the secret store; nullopt when none is kept.
    std::optional<std::string> getAccountPassword();
    // Keeps password in the secret store only, and deletes any clear copy from this file and the
    // stored settings. Fails when the secret store could not keep it ("password_not_kept"), or
    // when it did but a clear copy could not be deleted (this file or the settings not saved).
    engine::Status setAccountPassword(const std::string& password);
    // Moves a clear "UserPW" of this file or the stored settings into the secret store (when that
    // holds none) and deletes it from both. Succeeds, traced as "password_moved_to_secret_store",
    // only when the secret store holds the password and both files were saved without it.
    // Otherwise traced as "password_not_moved" with the reason: when the secret store cannot keep
    // it the clear copies stay (nothing is lost); when a file could not be saved the next opening
    // tries again. Runs when the store is opened.
    engine::Status moveClearPasswordToSecretStore();

    // Opens the document fileName in the folder "ZQ" of writable storage (made, mode 0755, when
    // missing). A missing file is seeded from the packaged asset of the same name and saved at
    // once; an unreadable one is moved aside first (see above). With neither file nor asset, shows
    // the message box kFileErrorTitle with the file name and returns an empty document. Never null.
    // *writable (when given) is false when an unreadable file could not be moved aside: the
    // document must then not be saved over it.
    std::unique_ptr<TiXmlDocument> getXmlDocWithFile(const std::string& fileName, bool* writable = nullptr);
    // Reads a data table: from the resource pack under name when fromPack is set, else through the
    // engine's file access at the writable path plus name (fromWritable) or name itself; the one
    // table opener (MasterTableXml) does the reading. Never null: when the bytes are missing or do
    // not parse, shows the message box kFileErrorTitle with the path and returns an empty document.
    static std::unique_ptr<pugi::xml_document> getXmlDocWithFileNew(const std::string& name,
                                                                    bool fromWritable, bool fromPack);
    // Writes document to the path it was opened from, atomically. False when it cannot be written.
    [[nodiscard]] static bool saveXmlDoc(const TiXmlDocument& document);

    // The store's file path (empty until opened).
    const std::string& storePath() const { return m_strStorePath; }

 protected:
    // Opens the store file (called once by the aggregate's constructor) and moves a clear password
    // out of it.
    void openStore(const std::string& fileName = kStoreFileName);

 private:
    TiXmlElement* storeRoot(bool create);
    // The key's element under "ROOT"; null when there is none. *notElement is set when the key
    // names a node that is not an element.
    TiXmlElement* findKey(const std::string& key, bool* notElement);
    // Sets the "value" attribute of key without saving; false when nothing was set.
    [[nodiscard]] bool putValue(const std::string& key, const std::string& text);
    // False when the file could not be written ("file_not_written" or "store_not_saved" in the
    // trace). The value setters, which cannot report, leave the value in memory; the next save
    // writes it.
    [[nodiscard]] bool saveStore();
    // Deletes the clear "UserPW" from this file and the stored settings, saving each it was in.
    engine::Status deleteClearPasswords();
    const char* textValue(const std::string& key, bool showError);

    std::unique_ptr<TiXmlDocument> m_pUserDoc;
    std::string m_strStorePath;
    bool m_bStoreWritable = true;
    // The password last read through getCharValue(kPasswordKey).
    std::string m_strPasswordRead;
};
