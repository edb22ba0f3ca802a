// The account password lives only in the secret store: clear copies left in the local store or the
// stored settings move there, writes through the store's key go there, and the desktop store keeps
// values encrypted in user-only files.
#include <sys/stat.h>

#include <functional>

#include "GameDataFixture.h"
#include "engine/Trace.h"
#include "platform/FileSecretStore.h"

namespace gamedata_test {
namespace {

// Drives the game data and the secret store through simulated starts, then searches the files on
// disk for traces of the password. The first group writes clear copies into the local store or the
// settings, calls open() or restart() to trigger the move, and reads the result back through
// SecretStore::current(). That store is shared by the whole process, so tests swap it with
// install() before the start they want to observe. The second group works on FileSecretStore
// directly, damaging its key or its values between calls and expecting a refusal instead of a
// wrong value.
constexpr const char* kPassword = "hunter2&<pw>";
// kPassword as XML text writes it: & becomes &amp;, < becomes &lt; and > becomes &gt;. A search
// for the raw form alone would miss a copy saved in an XML file.
constexpr const char* kEscapedPassword = "hunter2&amp;&lt;pw&gt;";

// A platform store that refuses to keep anything.
class RefusingSecretStore : public SecretStore {
 public:
    // Looks like an empty store, so the move gets as far as put() and fails there. Returning a
    // value here would instead test the case where a password is already kept.
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
    engine::Status put(const std::string&, const std::string&) override {
        return engine::Status::failure("refused");
    }
    engine::Status remove(const std::string&) override { return engine::Status::success(); }
};

class SecretStoreTest : public GameDataTest {
 protected:
    // Neither file holds the password in any form it could be written in.
    void expectNoClearPassword(const std::string& password) {
        // The password must not be empty, since find("") matches at position 0 and would fail
        // every file.
        for (const fs::path& file : {storeFile(), settingsFile()}) {
            const std::string text = TempFolder::readAll(file);
            EXPECT_EQ(text.find(password), std::string::npos) << file;
            EXPECT_EQ(text.find(kEscapedPassword), std::string::npos) << file;
            // The key itself has to be gone too, so an element or setting left behind with an
            // empty value also fails.
            EXPECT_EQ(text.find("UserPW"), std::string::npos) << file;
        }
    }
};

TEST_F(SecretStoreTest, ClearPasswordsLeftByAnEarlierVersionMoveIntoTheSecretStore) {
    struct Case {
        const char* name;
        const char* inStore;     // nullptr: no "UserPW" element
        const char* inSettings;  // nullptr: no "UserPW" setting
        // nullptr leaves the secret store empty before the start. A value here must win over both
        // clear copies.
        const char* alreadyKept;
        // nullptr means the secret store must hold no password at all afterwards, which is
        // different from holding an empty one.
        const char* expected;
    } cases[] = {
        {"from the local store", "store-pw", nullptr, nullptr, "store-pw"},
        {"from the stored settings", nullptr, "settings-pw", nullptr, "settings-pw"},
        {"both: the local store's wins", "store-pw", "settings-pw", nullptr, "store-pw"},
        {"the secret store already holds one", "store-pw", "settings-pw", "kept-pw", "kept-pw"},
        {"empty clear values only leave", "", "", nullptr, nullptr},
        {"nothing anywhere", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one writable folder, so whatever the previous case left there has to go
        // first.
        fs::remove_all(writable() / "ZQ");
        // Installing null gives a fresh, empty in-memory store. Without it the password moved by
        // one case would count as already kept in the next.
        SecretStore::install(nullptr);
        if (c.alreadyKept) {
            ASSERT_TRUE(SecretStore::current().put("UserPW", c.alreadyKept));
        }
        std::string store = "<ROOT><PlayerID value=\"abc\"/>";
        if (c.inStore) store += std::string("<UserPW value=\"") + c.inStore + "\"/>";
        TempFolder::writeAll(storeFile(), store + "</ROOT>");
        engine::UserDefault& settings = engine::UserDefault::instance();
        // The settings object outlives the cases, so it has to read the disk again after the
        // folder was removed beneath it.
        ASSERT_TRUE(settings.reload());
        settings.remove("UserPW");
        if (c.inSettings) settings.setString("UserPW", c.inSettings);
        settings.setString("PlayerID", "abc");
        // The clear setting must be on disk before restart(), because the move is meant to find it
        // as an earlier run left it.
        ASSERT_TRUE(settings.flush());

        ZQUserGameData& data = restart();
        const auto kept = SecretStore::current().get("UserPW");
        EXPECT_EQ(kept.has_value(), c.expected != nullptr);
        if (c.expected && kept) {
            EXPECT_EQ(*kept, c.expected);
        }
        if (c.expected) {
            ASSERT_NE(data.getCharValue("UserPW"), nullptr);
            EXPECT_STREQ(data.getCharValue("UserPW"), c.expected);
        }
        // Both values are searched for in every case, including the one that lost. With "store-pw"
        // and "settings-pw" both present, the store's is kept and the settings' copy must still
        // disappear.
        for (const char* clear : {"store-pw", "settings-pw"}) expectNoClearPassword(clear);
        // The file search covers only what was saved; this checks the settings held in memory,
        // which a later flush would write out again.
        EXPECT_FALSE(engine::UserDefault::instance().contains("UserPW"));
        EXPECT_STREQ(data.getCharValue("PlayerID"), "abc") << "the account id is no secret and stays";
        EXPECT_EQ(engine::UserDefault::instance().getString("PlayerID"), "abc");
    }
}

TEST_F(SecretStoreTest, ClearPasswordStaysWhereItIsWhenTheSecretStoreCannotKeepIt) {
    TempFolder::writeAll(storeFile(), "<ROOT><UserPW value=\"only-copy\"/></ROOT>");
    SecretStore::install(std::make_unique<RefusingSecretStore>());
    open();
    EXPECT_NE(TempFolder::readAll(storeFile()).find("only-copy"), std::string::npos)
        << "the account is not lost";
    // A working store replaces the refusing one. The move is attempted at a start, so the
    // restart() that follows is what picks up the copy left behind.
    SecretStore::install(nullptr);
    restart();
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>("only-copy"));
    expectNoClearPassword("only-copy");
}

TEST_F(SecretStoreTest, MoveIsReportedOnlyOnceTheSettingsAreSavedWithoutTheClearPassword) {
    engine::UserDefault& settings = engine::UserDefault::instance();
    settings.setString("UserPW", "settings-pw");
    ASSERT_TRUE(settings.flush());
    // The exact bytes are kept so the second half can put back the file as it was before the
    // failed start.
    const std::string saved = TempFolder::readAll(settingsFile());
    // A folder in place of the settings file makes every save of the settings fail.
    fs::remove(settingsFile());
    // The subfolder makes the blocking folder non-empty, so a plain remove of that path cannot
    // clear the way for a save.
    fs::create_directories(settingsFile() / "blocker");

    {
        // This capture ends with the block, so the events of the failed start are not counted with
        // those of the next one.
        engine::trace::Capture trace;
        open();
        EXPECT_TRUE(trace.named("password_moved_to_secret_store").empty());
        const auto notMoved = trace.named("password_not_moved");
        ASSERT_EQ(notMoved.size(), 1u);
        EXPECT_NE(notMoved[0].text("reason").find("stored settings"), std::string::npos);
        EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>("settings-pw"))
            << "the secret store keeps it meanwhile";
    }

    // The next start finds the clear copy still on disk and finishes the move.
    fs::remove_all(settingsFile());
    TempFolder::writeAll(settingsFile(), saved);
    engine::trace::Capture trace;
    restart();
    // The secret store already holds the password from the first start, yet the move is reported
    // now, because only now does the clear copy leave the disk.
    EXPECT_EQ(trace.named("password_moved_to_secret_store").size(), 1u);
    EXPECT_TRUE(trace.named("password_not_moved").empty());
    expectNoClearPassword("settings-pw");
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>("settings-pw"));
}

TEST_F(SecretStoreTest, PasswordFromTheLoginReplyIsKeptOnlyInTheSecretStore) {
    // The login reply's "wstrHJPWD" reaches the store through either of its two doors.
    for (int door = 0; door < 2; ++door) {
        SCOPED_TRACE(door);
        SecretStore::install(nullptr);
        // Capturing starts before restart(), so the events of both starts and of the write between
        // them are all searched below.
        engine::trace::Capture trace;
        ZQUserGameData& data = restart();
        data.setCharValue("PlayerID", "HJ0001");
        if (door == 0) {
            EXPECT_TRUE(data.setAccountPassword(kPassword));
        } else {
            data.setCharValue("UserPW", kPassword);
        }
        engine::UserDefault::instance().setString("PlayerID", "HJ0001");
        ASSERT_TRUE(engine::UserDefault::instance().flush());
        expectNoClearPassword(kPassword);
        EXPECT_EQ(data.getAccountPassword(), std::optional<std::string>(kPassword));
        EXPECT_STREQ(restart().getCharValue("UserPW"), kPassword);
        for (const auto& event : trace.events()) {
            for (const auto& field : event.fields) {
                if (auto* text = std::get_if<std::string>(&field.value)) {
                    // "hunter2" is the part that the raw and the escaped password share, so one
                    // search catches either form.
                    EXPECT_EQ(text->find("hunter2"), std::string::npos) << event.name;
                }
            }
        }
        // restart() has run since data was bound, so the fixture's own data_ is used here.
        // Removing the element must also empty the secret store's entry, or the read would still
        // find the password.
        data_->removeElement("UserPW");
        EXPECT_EQ(data_->getCharValue("UserPW"), nullptr);
    }
}

TEST_F(SecretStoreTest, InstallingThePlatformStoreCarriesOverWhatTheRunKeptInMemory) {
    ASSERT_TRUE(SecretStore::current().put("UserPW", "early"));
    auto platform = std::make_unique<InMemorySecretStore>();
    // The two stores hold different names, so the result must be a merge: "Token" survives and
    // "UserPW" is added. Which value wins for a name held by both is not covered here.
    ASSERT_TRUE(platform->put("Token", "t"));
    SecretStore::install(std::move(platform));
    EXPECT_EQ(SecretStore::current().get("UserPW"), std::optional<std::string>("early"));
    EXPECT_EQ(SecretStore::current().get("Token"), std::optional<std::string>("t"));
    SecretStore::install(nullptr);
    EXPECT_FALSE(SecretStore::current().get("UserPW")) << "a fresh in-memory store starts empty";
}

class FileSecretStoreTest : public GameDataTest {
 protected:
    fs::path folder() { return writable() / "secure"; }
    // Keeps only the permission bits. The struct starts zeroed, so a failed stat yields 0, which
    // matches none of the expected modes.
    static unsigned mode(const fs::path& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(FileSecretStoreTest, ValuesSurviveANewStoreAndAreEncryptedInUserOnlyFiles) {
    {
        // The store lives in its own block, so the reads after it come from a new object and must
        // be served from the files.
        FileSecretStore store(folder().string());
        EXPECT_FALSE(store.get("UserPW"));
        ASSERT_TRUE(store.put("UserPW", kPassword));
        // The explicit length keeps the zero byte and what follows it: 3 + 1 + 3 = 7 bytes. Built
        // from the literal alone, the string would stop at "bin".
        ASSERT_TRUE(store.put("Token", std::string("bin\0ary", 7)));
        // An empty value is still a value: it must read back as "", while a name never stored
        // reads as nullopt.
        ASSERT_TRUE(store.put("Empty", ""));
    }
    // The trailing slash must lead to the same folder as the path without it.
    FileSecretStore reopened(folder().string() + "/");
    EXPECT_EQ(reopened.get("UserPW"), std::optional<std::string>(kPassword));
    EXPECT_EQ(reopened.get("Token"), std::optional<std::string>(std::string("bin\0ary", 7)));
    EXPECT_EQ(reopened.get("Empty"), std::optional<std::string>(""));
    EXPECT_FALSE(reopened.get("Other"));

    EXPECT_EQ(mode(folder()), 0700u);
    EXPECT_EQ(mode(reopened.keyPath()), 0600u);
    EXPECT_EQ(mode(reopened.secretsPath()), 0600u);
    EXPECT_EQ(fs::file_size(reopened.keyPath()), 32u);
    const std::string secrets = TempFolder::readAll(reopened.secretsPath());
    EXPECT_EQ(secrets.find("hunter2"), std::string::npos);
    EXPECT_NE(secrets.find("UserPW "), std::string::npos) << "names stay readable";

    ASSERT_TRUE(reopened.remove("UserPW"));
    // Each check opens another store, so it proves that the removal reached the disk and left
    // "Token" alone.
    EXPECT_FALSE(FileSecretStore(folder().string()).get("UserPW"));
    EXPECT_EQ(FileSecretStore(folder().string()).get("Token"),
              std::optional<std::string>(std::string("bin\0ary", 7)));
}

TEST_F(FileSecretStoreTest, TamperedOrSwappedValuesReadAsNone) {
    FileSecretStore store(folder().string());
    ASSERT_TRUE(store.put("A", "first"));
    ASSERT_TRUE(store.put("B", "second"));
    const std::string original = TempFolder::readAll(store.secretsPath());
    // Swap the two sealed values: each is bound to its own name.
    const std::size_t a = original.find("A ") + 2, aEnd = original.find('\n', a);
    const std::size_t b = original.find("B ") + 2, bEnd = original.find('\n', b);
    const std::string sealedA = original.substr(a, aEnd - a), sealedB = original.substr(b, bEnd - b);
    TempFolder::writeAll(store.secretsPath(), "A " + sealedB + "\nB " + sealedA + "\n");
    EXPECT_FALSE(store.get("A"));
    EXPECT_FALSE(store.get("B"));
    // One flipped character of ciphertext.
    std::string flipped = original;
    // Whatever character is there, it changes: 'A' becomes 'B' and anything else becomes 'A'. B's
    // line stays intact and must still open, so one bad value does not spoil the rest.
    flipped[a + 20] = flipped[a + 20] == 'A' ? 'B' : 'A';
    TempFolder::writeAll(store.secretsPath(), flipped);
    EXPECT_FALSE(store.get("A"));
    EXPECT_EQ(store.get("B"), std::optional<std::string>("second"));
}

TEST_F(FileSecretStoreTest, KeyFileThatIsNotSafeIsNeitherUsedNorReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"readable by others", [](const fs::path& key) { ::chmod(key.c_str(), 0644); }},
        {"cut short", [](const fs::path& key) { fs::resize_file(key, 31); }},
        {"a folder",
         [](const fs::path& key) {
             // The file has to go first, since a folder cannot be created where a file already has
             // the name.
             fs::remove(key);
             fs::create_directories(key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        FileSecretStore store(folder().string());
        ASSERT_TRUE(store.put("UserPW", "pw"));
        c.spoil(store.keyPath());
        // Taken after the damage, so the later comparison shows that the store left the damaged
        // key as it found it. A folder has no bytes to compare and is skipped.
        const auto keyBefore =
            fs::is_regular_file(store.keyPath()) ? TempFolder::readAll(store.keyPath()) : std::string();
        engine::trace::Capture trace;
        EXPECT_FALSE(store.get("UserPW"));
        // Writing must fail as well: a new key in place of the old one would make the values
        // sealed earlier unreadable.
        EXPECT_FALSE(store.put("UserPW", "new"));
        if (fs::is_regular_file(store.keyPath())) {
            EXPECT_EQ(TempFolder::readAll(store.keyPath()), keyBefore);
        }
        bool reported = false;
        for (const auto& event : trace.events()) reported |= event.name == "secret_store_unusable";
        EXPECT_TRUE(reported);
    }
}

TEST_F(FileSecretStoreTest, NamesOutsideTheSafeAlphabetAreRefused) {
    FileSecretStore store(folder().string());
    // A space or a newline in a name would break the one-line "name value" layout of the secrets
    // file.
    for (const char* name : {"", "a b", "a\nb", "../x", "naïve"}) {
        EXPECT_FALSE(store.put(name, "v")) << name;
        EXPECT_FALSE(store.get(name)) << name;
    }
    // 64 characters is the longest name accepted; 65 is the first length refused.
    EXPECT_TRUE(store.put(std::string(64, 'n'), "v"));
    EXPECT_FALSE(store.put(std::string(65, 'n'), "v"));
}

TEST_F(FileSecretStoreTest, GameDataOverTheFileStoreKeepsThePasswordAcrossARestart) {
    SecretStore::install(std::make_unique<FileSecretStore>(folder().string()));
    ASSERT_TRUE(open().setAccountPassword(kPassword));
    // A second store object over the same folder plays the part of the next process.
    SecretStore::install(std::make_unique<FileSecretStore>(folder().string()));
    EXPECT_STREQ(restart().getCharValue("UserPW"), kPassword);
    for (const fs::path& file : {storeFile(), settingsFile()}) {
        EXPECT_EQ(TempFolder::readAll(file).find("hunter2"), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace gamedata_test
