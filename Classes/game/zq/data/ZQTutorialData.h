#pragma once
// The first-run tutorial's data: the four starter cards the player chooses from, the fixed team
// of each tutorial map, the spoken lines (voice clip and text) and the two tutorial popups. The
// tutorial's flow belongs to the screens that call it (world map, battle zone, battle, the first
// card choice and team naming).
//
// Files: "ZQ/data/ZQ_TutorialTeamInfo.xml" (resource pack; rows under "ZQ_TutorialTeamInfo" with
// "ID", "TeamSlot1" .. "TeamSlot5", "ETCCard") and "ZQ/<Locale>/data/ZQ_TutorialScript.xml"
// (writable storage; rows under "ZQ_TutorialScript" with "name", "sound", "value"). A missing
// attribute reads 0 (or empty); the first row of an id or a name wins.
//
// The popups open on floor 1 (-148) through the layout manager, traced as "tutorial_popup" with
// the line's name and voice; a name the script does not hold opens nothing. GL thread only.

#include <cstdint>
#include <map>
#include <string>

#include "engine/Callback.h"

namespace engine {
class Node;
}
class PopupDialog;

struct _ST_TUTORIALTEAMINFO {
    static constexpr int kSlots = 5;
    std::int32_t teamSlot[kSlots] = {0, 0, 0, 0, 0};  // "TeamSlot1" .. "TeamSlot5": card ids
    std::int32_t etcCard = 0;                          // "ETCCard"
};

struct _ST_TUTORIAL_SCRIPT {
    std::int32_t sound = 0;  // "sound": voice clip number, 0 for none
    std::string value;       // "value": the text
};

class ZQTutorialData {
 public:
    static constexpr int kStarterCount = 4;
    static constexpr int kStarterCards[kStarterCount] = {550, 551, 552, 553};
    static constexpr const char* kSpeechPopup = "ZQTutorialPopup.xml";
    static constexpr const char* kRewardPopup = "ZQTutorialRewardPopup.xml";

    ZQTutorialData();
    virtual ~ZQTutorialData();

    // Empties both tables and reads both files (a file that cannot be read leaves its table
    // empty).
    void initXmlData();

    bool getIsTutorialComplete() const { return m_bTutorialComplete; }
    void setIsTutorialComplete(bool complete) { m_bTutorialComplete = complete; }

    // The chosen starter index, 0 to 3 (a larger value is kept at 3).
    std::uint8_t getucAvatarIndex() const { return m_ucAvatarIndex; }
    void setucAvatarIndex(int index);
    // The starter card id of the chosen index, and of index (0 for an index outside 0 .. 3).
    int getucAvatarUnique() const { return getucAvatarUniquebyIndex(m_ucAvatarIndex); }
    int getucAvatarUniquebyIndex(int index) const;

    // Copies; the empty record (all 0, empty text) when the map or name is not in its file.
    _ST_TUTORIALTEAMINFO getTutorialTeamInfobyMapID(int mapId) const;
    _ST_TUTORIAL_SCRIPT getTutorialScriptbyKeyText(const std::string& name) const;

    // Plays the line's voice ("ZQ/Sound/<n>.mp3") when its text is not empty and its voice number
    // is above 0, and keeps the handle (a clip still playing is stopped first).
    void startTutorialEffSound(const std::string& name);
    // Stops the kept voice, if any, and forgets it.
    void stopTutorialEffSound();
    // The kept voice handle, 0 when none.
    std::int32_t getPlayingVoice() const { return m_nPlayingVoice; }

    // The speech popup "ZQTutorialPopup.xml" on owner, its buttons reporting to next: label 300
    // the line's text at its layout place, image 202 just under it, button 105 (whose item is
    // dimmed to half) covering the screen so that any touch goes on, and the speech box of the
    // layout's "SpeechBG" grown to hold the text, on node 200. The voice plays when playVoice is
    // set. Null, and nothing opens, for a name without text.
    PopupDialog* showTutorialPopupAndNextBtn(engine::Node* owner, const engine::MenuCallback& next,
                                             const std::string& name, bool playVoice);
    // The reward popup "ZQTutorialRewardPopup.xml": the line's text in label 300, its voice
    // always, button 105 covering the screen and node 202 shown. Null for a name without text.
    PopupDialog* showTutorialRewardPopupAndNextBtn(engine::Node* owner, const engine::MenuCallback& next,
                                                   const std::string& name);

 private:
    void keepVoice(unsigned handle);

    bool m_bTutorialComplete = true;
    std::uint8_t m_ucAvatarIndex = 0;
    std::int32_t m_nPlayingVoice = 0;
    std::map<int, _ST_TUTORIALTEAMINFO> m_mapTeamInfo;
    std::map<std::string, _ST_TUTORIAL_SCRIPT> m_mapScript;
};
