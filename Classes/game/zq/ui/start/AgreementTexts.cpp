/*
 * Turns a localised XML file in writable storage into a list of strings: it builds the path, reads
 * the data, parses it and walks the elements. No state is kept between calls, so each call reads
 * the file afresh into the caller's vector.
 */
#include "game/zq/ui/start/AgreementTexts.h"

#include <tinyxml.h>

#include <optional>

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "engine/XmlLoad.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"

namespace AgreementTexts {

bool load(std::vector<std::string>& texts) {
    texts.clear();
    const std::string name = SafeFormat::format(kFile, screenkit::text("Locale"));
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string path = files.writableRoot() + name;
    const std::optional<std::string> data = files.read(path);
    if (!data) {
        engine::MessageBox::show(path, "can not get file data");
        return false;
    }
    TiXmlDocument document;
    if (engine::XmlLoad::tiny(document, *data) != engine::XmlLoad::Outcome::Loaded) return false;
    const TiXmlElement* root = document.FirstChildElement("Agreement");
    // Without the root or a "text" child the loop does not run, and the call returns true with an
    // empty list.
    const TiXmlElement* text = root ? root->FirstChildElement("text") : nullptr;
    for (; text; text = text->NextSiblingElement()) {
        const char* value = text->Attribute("value");
        texts.push_back(value ? value : "");
    }
    return true;
}

}  // namespace AgreementTexts
