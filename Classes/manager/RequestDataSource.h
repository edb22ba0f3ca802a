#pragma once
// What the request builders and their callers take from the player's game data: the identity
// fields every request carries, the store platform number of the logins, texts of the local
// key/value store (the dungeon-clear proof reads the enter key there), and the nickname and card
// names of the tournament entry's push message. The game data installs its
// own source once it exists (NetworkManager::setDataSource); until then, and in tests, a
// FixedRequestDataSource answers with values set by hand.
//
// Thread: GL thread only, like the builders.

#include <map>
#include <string>

class RequestDataSource {
 public:
    virtual ~RequestDataSource() = default;

    // The player's unique number and the 16-bit security key of the login answer; 0 before login.
    virtual int GetPlayerUniqueNumber() const = 0;
    virtual short GetSecurityKey() const = 0;
    // The store platform number sent as "ucMarket" (2 on the Android build).
    virtual int getPlatformEnum() const = 0;
    // The text stored under key in the local key/value store; empty when it is missing.
    virtual std::string getCharValue(const std::string& key) const = 0;
    // The player's nickname; empty before the player info is loaded.
    virtual std::string GetNickName() const { return std::string(); }
    // The card name ("wstrCardName" of the card script) of the card that the material card
    // slMaterialXmlUnique names in its card-script column; empty for an unknown material card.
    virtual std::string getMaterialCardName(int slMaterialXmlUnique) const {
        (void)slMaterialXmlUnique;
        return std::string();
    }
};

// Values held in memory: player 0, key 0, platform 2, an empty store, no nickname and no card
// names until set.
class FixedRequestDataSource : public RequestDataSource {
 public:
    int GetPlayerUniqueNumber() const override { return playerUniqueNumber; }
    short GetSecurityKey() const override { return securityKey; }
    int getPlatformEnum() const override { return platform; }
    std::string getCharValue(const std::string& key) const override;
    std::string GetNickName() const override { return nickName; }
    std::string getMaterialCardName(int slMaterialXmlUnique) const override;

    int playerUniqueNumber = 0;
    short securityKey = 0;
    int platform = 2;
    std::map<std::string, std::string> store;
    std::string nickName;
    std::map<int, std::string> materialCardNames;
};
