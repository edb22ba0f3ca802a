#pragma once
// The player's game data: everything the client knows of the player and the world, with the
// local key/value store and the battle resume documents. Created by the init scene when the
// installation ends and owned by GameContext from then on. GL thread only.
//
// This is the part the context and the application object use; the data objects, the store and
// the documents are added by the game data itself. The operations are virtual so the start-up can
// be exercised against a scripted stand-in; an object of this class alone behaves as a store with
// nothing in it (every value 0, no battle marked, no snapshot to decode).

#include <string>

class ZQUserGameData {
 public:
    ZQUserGameData();
    virtual ~ZQUserGameData();

    ZQUserGameData(const ZQUserGameData&) = delete;
    ZQUserGameData& operator=(const ZQUserGameData&) = delete;

    // Local key/value store: the integer under key, 0 when it is missing.
    virtual int getIntValue(const std::string& key);

    // Battle resume documents. The in-progress mark: 1 while a battle of this player runs.
    virtual int GetZQIsPlaying();
    virtual void SaveZQIsPlaying(int value);
    // Decode the set-up snapshot and the running snapshot; false when there is none or it is bad.
    virtual bool OriginalBattleDataDecoding();
    virtual bool BattleDataDecoding();
    // Removes an element of the battle data document (not saved), removes the set-up snapshot
    // (saved), saves the battle data document.
    virtual void removeElementBattleData(const std::string& name);
    virtual void removeElementOriginalBattleData();
    virtual void SaveZQBattleDataXML();

    // The tutorial's completion flag (the tutorial data's getIsTutorialComplete).
    virtual bool getIsTutorialComplete();
    // Sets the battle's total strategy-card points to 0 (the battle data's ResetTotalSecretPlan).
    virtual void ResetTotalSecretPlan();
};
