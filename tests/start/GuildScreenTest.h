#pragma once
// The guild screens' tests on the main menu's fixture: a string table of the texts a test reads,
// the player's and the guild's data, the screen in the frame, a screen opened and settled, and a
// press of a popup's button handed to its screen.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "start/MainMenuFixture.h"

namespace start_test {

// A reply of nothing but success.
inline Json::Value accepted() {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    return reply;
}

class GuildScreenTest : public MainMenuTest {
 protected:
    using Texts = std::vector<std::pair<std::string, std::string>>;

    // Writes a string table (below the writable folder) of "Locale" as "en", the texts given (key,
    // value) and the keys given, each its own value, in that order, and loads it.
    static void loadStrings(const Texts& texts, const std::vector<std::string>& keys = {}) {
        const std::filesystem::path file =
            std::filesystem::path(engine::FileSystem::instance().writableRoot()) / "guild-strings.xml";
        std::string strings =
            "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
        for (const auto& [key, value] : texts)
            strings += "<String name=\"" + key + "\" value=\"" + value + "\"/>";
        for (const std::string& key : keys) strings += "<String name=\"" + key + "\" value=\"" + key + "\"/>";
        strings += "</GameString></String>\n";
        testing_support::TempFolder::writeAll(file, strings);
        StringManager::getStringManager()->initData(file.string(), false);
    }

    ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }
    ZQGuildData& guild() { return *game().getZQGuildData(); }
    // The screen in the frame as a T (null when it is none).
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    // The screen of file opened at once with parameter (none when null), then settled.
    void open(const std::string& file, const char* parameter = nullptr) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->changeMainMenuMiddleLayout(layer_->rootDialog(), layouts->getMainMiddleXmlDocWithFile(file),
                                            parameter);
        settle();
    }
    // A press of the popup's button id, as the popup hands it to target, then settled.
    template <class T>
    void popupPress(T* target, int id) {
        ASSERT_NE(target, nullptr);
        engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
        pressed->setTag(id);
        target->menuPopupCallback(pressed.get());
        settle();
    }
};

}  // namespace start_test
