/*
 * Loads the string table from XML, answers lookups by name, localizes resource paths and hands
 * list parsing to ListValues. initData resolves the path, has getXmlDocWithFile read and parse it,
 * and copies the entries into table_, so it has to run before texts are looked up.
 * getStringByIndex goes through localizePath, which itself looks up "Locale", so reading a list
 * item can raise the missing-key box too.
 */
#include "manager/StringManager.h"

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/XmlLoad.h"
#include "platform/ListValues.h"

namespace {

class NoLanguage : public StringTableLanguage {
 public:
    std::string languagePath() const override { return std::string(); }
};

// getStringValue returns a reference, so its missing case needs an empty string that outlives the
// call; a local one would dangle.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

StringManager* StringManager::getStringManager() {
    static StringManager instance;
    return &instance;
}

void StringManager::setLanguageSource(std::unique_ptr<StringTableLanguage> source) {
    language_ = std::move(source);
}

std::string StringManager::resolvePath(const std::optional<std::string>& path,
                                       bool relativeToWritable) const {
    std::string name;
    if (path) {
        name = *path;
    } else {
        // An absent path and an empty one differ: the absent one asks the language source, while
        // an empty string is used as it stands.
        name = language_ ? language_->languagePath() : NoLanguage().languagePath();
    }
    if (relativeToWritable) return engine::FileSystem::instance().writableRoot() + name;
    return name;
}

std::unique_ptr<pugi::xml_document> StringManager::getXmlDocWithFile(const std::string& path,
                                                                     bool relativeToWritable) {
    auto doc = std::make_unique<pugi::xml_document>();
    std::string name = resolvePath(path, relativeToWritable);
    engine::FileSystem& fs = engine::FileSystem::instance();
    std::optional<std::string> bytes = fs.read(name);
    bool parsed = false;
    if (bytes) parsed = engine::XmlLoad::pugi(*doc, *bytes) == engine::XmlLoad::Outcome::Loaded;
    if (!parsed) {
        // A document broken half-way would load some entries and silently lose the rest; an
        // empty table makes the fault visible at every lookup instead.
        doc->reset();
        engine::MessageBox::show("can not get file data", name.empty() ? name : fs.fullPathForName(name));
    }
    return doc;
}

void StringManager::initData(const std::optional<std::string>& path, bool relativeToWritable) {
    table_.clear();
    std::string name = resolvePath(path, relativeToWritable);
    // The name is resolved already; hand it on as a path used as given.
    std::unique_ptr<pugi::xml_document> doc = getXmlDocWithFile(name, false);
    // In pugixml a missing child is a null node with no children, so an empty document or one with
    // another root adds nothing. A missing attribute likewise reads as empty text and is caught by
    // the check below.
    for (pugi::xml_node entry : doc->child("String").child("GameString").children("String")) {
        std::string key = entry.attribute("name").value();
        std::string value = entry.attribute("value").value();
        if (key.empty() || value.empty()) continue;
        table_[std::move(key)] = std::move(value);
    }
}

const std::string& StringManager::getStringValue(std::string_view name) {
    auto it = table_.find(name);
    if (it != table_.end()) return it->second;
    engine::MessageBox::show("can not get XmlData", std::string(name));
    return emptyText();
}

std::string StringManager::localizePath(std::string_view path) {
    std::size_t at = path.find("/en/");
    // Paths without the folder leave before "Locale" is looked up, so they cannot raise the
    // missing-key box.
    if (at == std::string_view::npos) return std::string(path);
    const std::string& locale = getStringValue("Locale");
    if (locale.empty()) return std::string(path);
    std::string out;
    out.reserve(path.size() + locale.size());
    out.append(path.substr(0, at));
    out.push_back('/');
    out.append(locale);
    out.push_back('/');
    // The 4 skips "/en/" itself. With "Locale" set to "kr", "ZQ/en/a.png" gives at = 2 and becomes
    // "ZQ" + "/kr/" + "a.png".
    out.append(path.substr(at + 4));
    return out;
}

bool StringManager::getStringByIndex(std::string_view list, std::string& out, int index) {
    if (index < 0) return false;
    bool found = false;
    int at = 0;
    std::string_view chosen;
    ListValues::forEachItem(list, ':', [&](std::string_view item) {
        // For index 1 in "a:b:c", a is passed over with at 0, b is taken with at 1, and returning
        // false ends the walk before c.
        if (at++ < index) return true;
        chosen = item;
        found = true;
        return false;
    });
    if (found) out = localizePath(chosen);
    return found;
}

void StringManager::getStringArray(std::string_view list, std::vector<std::string>& items) {
    ListValues::items(list, items);
}

void StringManager::getStringGroup(std::string_view list, std::vector<std::string>& groups) {
    ListValues::groups(list, groups);
}

void StringManager::getStringByIntArray(std::string_view list, int* values, int count) {
    ListValues::ints(list, values, count);
}

void StringManager::getStringByFloatArray(std::string_view list, float* values, int count) {
    ListValues::floats(list, values, count);
}

int StringManager::getUTF8_Length(std::string_view text) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, a byte such as 0xE4 would be negative and count as below 0x80
        // without this cast.
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
            i += 1;
        else if (lead >= 0xF0)
            i += 4;
        else if (lead >= 0xE0)
            i += 3;
        else
            i += 2;
        ++count;
    }
    return count;
}
