#pragma once
// The process-wide context of the game: the publisher number, the bound Java event sender, the
// signed-in social account, the player's game data, the battle backup data, the card picture
// composer, the game server URLs and the current scene. It alone switches scenes: CreateScene
// builds the scene of an id as the pending scene, RunScene lets it replace the running scene.
//
// Created on first use (getCtx), destroyed with the application object (removeCtx). While it
// exists it is what the platform bridges see of the game (PlatformEnv): its Java sender,
// publisher, scene, social account and the string table; and what the UI framework sees of the
// game (UiGameEnv), with the main menu and chat behind MainMenuEnv. GL thread only; the install thread
// never touches it.

#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "platform/JavaEvents.h"

class AbsScene;
class BattleMemorySource;
class MainMenuEnv;
class PlatformEnv;
class TiXmlDocument;
class UiGameEnv;
class ZQBackUpGameData;
class ZQCardData;
class ZQUserGameData;
class ZqChat;

// Scene ids.
enum : int {
    kSceneInit = 1,
    kSceneStart = 2,
    kSceneMainMenu = 3,
    kSceneBattle = 4,
    kScenePVPReplay = 5,
    kSceneGuildWarReplay = 6,
};

class GameContext {
 public:
    // The one context, created on first use.
    static GameContext* getCtx();
    // Destroys the context with the game data, backup data and card data it owns.
    static void removeCtx();

    virtual ~GameContext();

    // The game server URLs: the configured one (set at start-up) and the one the connect server
    // redirected to. Get returns a copy.
    virtual std::string getOriginalGameServerURL();
    virtual void setOriginalGameServerURL(const std::string& url);
    virtual std::string getReDirectGameServerURL();
    virtual void setReDirectGameServerURL(const std::string& url);

    bool init(int publisher);
    int getPublisher() const { return m_nPublisher; }
    void setPublisher(int publisher) { m_nPublisher = publisher; }

    // The Java event sender; until one is bound, sendJavaEvent answers -1 and sends nothing.
    void bindXXOSFuncPtr(JavaEventSender sender) { m_pJavaSender = sender; }
    int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2);

    // The signed-in social account; both start as a single blank.
    void setSNSUserData(const std::string& id, const std::string& token);
    const std::string& getSNSId() const { return m_strSNSId; }
    const std::string& getSNSToken() const { return m_strSNSToken; }

    // Owned objects; the setters hand ownership to the context (replacing and destroying any
    // previous one).
    ZQUserGameData* getZQUserGameData() const { return m_pGameData.get(); }
    void setZQUserGameData(std::unique_ptr<ZQUserGameData> data);
    ZQCardData* getZQCardManager() const { return m_pCardData.get(); }
    // Takes over the caller's reference.
    void setZQCardManager(ZQCardData* data);
    ZQBackUpGameData* getBackupZQUserGameData() const { return m_pBackupData.get(); }

    bool getEnterBattleSucess() const { return m_bEnterBattleSuccess; }
    void setEnterBattleSucess(bool entered) { m_bEnterBattleSuccess = entered; }

    // The display name of publisher 0 or 1; "PUBLISHER<n>" for a plain edition n above 1; the
    // empty text for a negative number.
    std::string getPublisherElementString(int id) const;

    // The id of the scene last created (0 before the first one) and that scene: pending until
    // RunScene runs it, then the running scene. Null once the scene is gone.
    int getSceneID() const { return m_nSceneID; }
    AbsScene* getScene() const;

    // Builds the scene of an id as the pending scene (a pending scene not yet run is dropped).
    // Asking for the main menu while a battle is marked in progress rebuilds that battle as
    // scene 4; leaving scene 4 first flushes the daily-mission counters. An unknown id creates
    // nothing and keeps the current id.
    void CreateScene(int id);
    // Runs the pending scene: it builds its layers and replaces the running scene with a fade.
    // Nothing happens without a pending scene.
    void RunScene();

    // While scene 4 runs: copies the running battle into the backup object.
    void SaveMemoryScene(BattleMemorySource* layer);
    // While scene 4 runs: marks the battle as in progress and writes the snapshot.
    void SaveBattleScene();
    // While scene 3 runs: refreshes the main menu's stamina displays.
    void loadEnergyTime();

    // The version text of the start and member screens: one letter for the configured and one
    // for the redirected server URL ("l" when it is the edition's live URL, else "t"), then the
    // display version.
    std::string getDisplayVersion();
    // Reads and parses an XML file: from the resource pack by path when fromPack is set, else
    // from the writable folder (relativeToWritable) or the path as the file access finds it. An
    // unreadable file shows the message box "can not get file data" with its full path and gives
    // null; a file that does not parse is returned with its error state set.
    std::unique_ptr<TiXmlDocument> getXmlDocWithFile(const std::string& path, bool relativeToWritable,
                                                     bool fromPack);
    // Purges the engine's unused textures and sprite frames on every tenth list row.
    void purgeCachedData(int row);

    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

 private:
    GameContext();

    // The process's one chat; made first and gone last, after the envs that reach it.
    engine::RefPtr<ZqChat> m_pChat;
    // Handed to the platform bridges for the context's lifetime.
    std::unique_ptr<PlatformEnv> m_pPlatformEnv;
    std::unique_ptr<UiGameEnv> m_pUiEnv;
    std::unique_ptr<MainMenuEnv> m_pMainMenuEnv;
    JavaEventSender m_pJavaSender = nullptr;
    int m_nPublisher = 0;
    std::string m_strSNSId = " ";
    std::string m_strSNSToken = " ";
    int m_nSceneID = 0;
    // The pending scene holds the one reference CreateScene made; once run, only a weak link
    // to the running scene remains.
    engine::RefPtr<AbsScene> m_pPendingScene;
    engine::WeakRef<AbsScene> m_pScene;
    bool m_bEnterBattleSuccess = false;
    engine::RefPtr<ZQCardData> m_pCardData;
    std::unique_ptr<ZQUserGameData> m_pGameData;
    std::unique_ptr<ZQBackUpGameData> m_pBackupData;
    std::map<int, std::string> m_mapPublisherNames;
    std::string m_strOriginalGameServerURL;
    std::string m_strReDirectGameServerURL;
};
