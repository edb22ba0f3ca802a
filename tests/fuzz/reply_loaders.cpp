// The player's state comes from server replies: whatever a reply holds, no loader of the
// sign-in or the data-load chain may crash, hang or read out of bounds. The first byte picks the
// loader; the second picks how the rest becomes the reply: as JSON text, or as a description
// of a reply built from the keys the loaders read (so that the fuzzer reaches past the parser
// into every loader). The game data sits over a small card table and a string table whose
// activity formats take the loaders' arguments.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "platform/JsonRead.h"
#include "tools/ZipBuilder.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of the statement, so the text is on disk before the next step reads it.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Both list arguments are colon-separated numbers, pasted in unescaped, so they must not contain
// quotes or markup.
std::string cardRow(int id, const char* partners, const char* skills) {
    return "<Card slAvatarXmlUnique=\"" + std::to_string(id) +
           "\" ssAvatarLevelMax=\"10\" slAvatarLevelTable=\"1\" ssAvatarRank=\"3\" ZQCountry=\"1\" "
           "slSkillLeaderAvatar=\"" + partners + "\" slLeaderSkillArray=\"" + skills + "\"/>";
}

// The fixture the loaders run against: the folder holding its files and the game data object built
// over them. The constructor's order matters: roots, then files, then the pack, then strings, and
// the game data last.
struct World {
    fs::path root;
    std::unique_ptr<ZQUserGameData> data;

    World() {
        std::string pattern = (fs::temp_directory_path() / "zq-fuzz-replies-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so root may be taken from it only after
        // this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(root.string());
        files.setAssetsRoot(root.string());
        files.setCachesRoot(root.string());
        // The placeholders in the Noti formats must keep agreeing, in number and type, with the
        // arguments the activity loaders pass; a %s that meets an integer would be undefined
        // behaviour in the harness's own data.
        write(root / "ZQ/en/data/ZQStringData.xml",
              "<String><GameString><String name=\"Locale\" value=\"en\"/>"
              "<String name=\"Noti1\" value=\"%s %s %s\"/><String name=\"Noti2\" value=\"%s %d\"/>"
              "<String name=\"Noti3\" value=\"%s %s\"/><String name=\"Noti4\" value=\"%s %s\"/>"
              "<String name=\"Noti5\" value=\"%s %s %d\"/><String name=\"Noti6\" value=\"%s\"/>"
              "<String name=\"Noti7\" value=\"%s\"/></GameString></String>");
        write(root / "ZQ/en/data/NormalMapName.xml",
              "<NormalMapName><Name><Map ID=\"5\" wstrBattleZoneName=\"Five\"/></Name></NormalMapName>");
        write(root / "ZQ/en/data/ZQZipFileDownloadList.xml", "<ZQZipFileDownloadList/>");
        write(root / "ZQ/data/ZQOptionZipFileDownloadList.xml", "<ZQOptionZipFileDownloadList enable=\"0\"/>");
        tools::ZipBuilder pack;
        // Card 1 names all five cards, itself included, as partners and has five skills; card 2
        // points back to card 1; the other three have "0" in both lists. Linked and unlinked cards
        // are thus both present.
        pack.file("ZQ/data/AvatarInfo.xml", "<AvatarInfo><Info>" + cardRow(1, "1:2:3:4:5", "1:2:3:4:5") +
                                                cardRow(2, "1", "0") + cardRow(3, "0", "0") + cardRow(4, "0", "0") +
                                                cardRow(5, "0", "0") + "</Info></AvatarInfo>");
        pack.file("ZQ/data/ZQ_HistoryLibraryInfo.xml",
                  "<HistoryLibraryInfo><Info><Card id=\"1\" slAvatarXmlUnique=\"1\" ZQCountry=\"1\"/>"
                  "<Card id=\"2\" slAvatarXmlUnique=\"2\" ZQCountry=\"1\"/></Info></HistoryLibraryInfo>");
        pack.file("ZQ/data/AchievementPairedCard.xml",
                  "<Achievement><Row ID=\"1\" type=\"1\" slCards=\"1:2\" rewardType=\"blue\"/></Achievement>");
        // The archive has to be complete on disk before zip_open below can read it.
        if (!pack.write((root / "ZQ.dat").string())) std::abort();
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
        data = std::make_unique<ZQUserGameData>();
        data->initXmData();
        // Drops boxes recorded during set-up, so the first input starts with an empty history.
        engine::MessageBox::clearHistory();
    }
};

// Every key the loaders read.
const char* const kKeys[] = {
    "userinfo", "avatar", "collection", "mapclear", "mapevent", "mapopeninfo", "mapusedinfo", "achievement",
    "historylibrarydata", "banner", "treasurecard", "noticestatusinfo", "messagepolicy", "activitydata", "adminmsg",
    "pvpinfo", "snsinfo", "guildinfo", "joinGuild", "slAchievePoint", "gift_count", "message_count",
    "friendnew_count", "invite_count", "guildinvite_count", "pvphistory_count", "slPlayerUniqueNumber",
    "ssSecurityKey", "dtCurrentServerTime", "wstrPlayerID", "wstrHJPWD", "wstrDownloadURL", "ucRewardDay",
    "ssActivePartySlotID", "ssActivePVPPartySlotID", "sl64AvatarUniqueNumber", "slAvatarXmlUnique", "slAvatarExp",
    "ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3", "ucPVPAvatarParty", "ucPVPAvatarParty2",
    "ucPVPAvatarParty3", "ucType", "dtFirstGet", "slMapXmlUnique", "slMapXmlID", "dtMapUseWaitEndDate",
    "ucAchieveType", "slAchievementID", "slAvatarXmlUnique1", "ucCheckAvatar1", "slAvatarXmlUnique2",
    "ucCheckAvatar2", "ucCompleteAchieve", "ucRewardAchieve", "ssType", "wstrContent", "strContent", "ucMsgType",
    "ucBannerType", "slTreasureXmlUnique", "Second", "slGameMoney", "ssStaminaNow", "slExp", "slPVPExp",
    "slPlayerGoodsNow", "dtStartDate", "dtEndDate", "id", "c", "index"};
// Chosen for edges: the largest signed 64-bit value, a number too long for 64 bits, an exponent
// form, padded digits, records with the "]]-[[" separator missing or doubled, and printf
// conversions inside text.
const char* const kTexts[] = {"", "0", "-1", "3", "12", "2000", "1999", "9223372036854775807", "99999999999999999999",
                              "2024-03-01 11:00:00", "x]]-[[5", "%s%n]]-[[1]]-[[2", "]]-[[", "a]]-[[5]]-[[",
                              "https://d.example/", "1e9", " 7 "};

// A value described by the bytes at *at (advanced); depth bounds the nesting.
Json::Value build(const std::uint8_t* bytes, std::size_t size, std::size_t* at, int depth) {
    // Input that ends where a value is due yields null, which also ends the recursion.
    if (*at >= size) return Json::Value();
    const std::uint8_t kind = bytes[(*at)++];
    // A kind byte that is the last of the input gets a pick of 0.
    const std::uint8_t pick = *at < size ? bytes[(*at)++] : 0;
    switch (kind % 7) {
        case 0:
            return Json::Value();
        case 1:
            // The pick is taken as signed and scaled by the kind's upper bits: kind 50 (50 % 7 =
            // 1, 50 >> 3 = 6) with pick 255 gives -6. The range is -3968 to 3937.
            return Json::Value(static_cast<int>(static_cast<std::int8_t>(pick)) * (kind >> 3));
        case 2:
            return Json::Value(kTexts[pick % (sizeof kTexts / sizeof kTexts[0])]);
        case 3:
            // Any pick but 0 lies beyond 32 bits with its low 32 bits clear: 1 becomes
            // 1099511627776, which would turn into 0 if cut to an int.
            return Json::Value(static_cast<Json::Int64>(pick) << 40);
        case 4:
        case 5: {
            // At the nesting limit an array becomes a plain number, while an object below becomes
            // an empty one.
            if (depth >= 3) return Json::Value(pick);
            Json::Value array(Json::arrayValue);
            // At most five elements, fewer when the bytes run out.
            for (int i = 0; i < pick % 6 && *at < size; ++i) array.append(build(bytes, size, at, depth + 1));
            return array;
        }
        default: {
            Json::Value object(Json::objectValue);
            if (depth >= 3) return object;
            // At most seven members. The bound guarantees a key byte, but the value after it may
            // be null, and a repeated key replaces the earlier value.
            for (int i = 0; i < pick % 8 && *at < size; ++i) {
                const char* key = kKeys[bytes[(*at)++] % (sizeof kKeys / sizeof kKeys[0])];
                object[key] = build(bytes, size, at, depth + 1);
            }
            return object;
        }
    }
}

// Built on first use and kept for the whole process. The game data is not reset between inputs, so
// a result can depend on the inputs run before it, and replaying one input alone starts from fresh
// state.
World& world() {
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    ZQUserGameData& data = *world().data;
    std::optional<Json::Value> reply;
    // Only the lowest bit counts: odd means JSON text, even means a described reply.
    if (bytes[1] & 1) {
        reply = JsonRead::parseObject(std::string_view(reinterpret_cast<const char*>(bytes + 2), size - 2));
    } else {
        reply = Json::Value(Json::objectValue);
        std::size_t at = 2;
        // Each round takes a key byte and then a value. Bytes 9, 2, 3 set "banner" to the text
        // "3": key 9, kind 2 for a text, pick 3 for the entry.
        while (at < size) {
            const char* key = kKeys[bytes[at++] % (sizeof kKeys / sizeof kKeys[0])];
            (*reply)[key] = build(bytes, size, &at, 0);
        }
    }
    // Only the JSON branch can leave this empty, when the text does not parse to an object.
    if (!reply) return 0;
    // Remainder 13 is the one that reaches default. A new loader needs both a case and a larger
    // divisor, which also changes what saved inputs select.
    switch (bytes[0] % 14) {
        case 0:
            data.setLogin(*reply);
            break;
        case 1:
            data.setLoadplayerinfo(*reply);
            break;
        case 2:
            // Of the single-letter keys only "c" is in kKeys, so a described reply lacks the other
            // five and only JSON text can supply them.
            data.setNotidata(JsonRead::member(*reply, "adminmsg"), JsonRead::member(*reply, "activitydata"),
                             JsonRead::member(*reply, "a"), JsonRead::member(*reply, "b"),
                             JsonRead::member(*reply, "c"), JsonRead::member(*reply, "d"),
                             JsonRead::member(*reply, "e"), JsonRead::member(*reply, "f"));
            break;
        case 3:
            data.setLoadcollectioninfo(*reply);
            // Run straight after the load, so that they work on the collection just taken from the
            // reply.
            data.ReadZQNewAvatarsData();
            data.UpdateNewCardCount();
            break;
        case 4:
            data.setLoadavatarinfo(*reply);
            break;
        case 5:
            data.setLoadCardData(*reply);
            break;
        case 6:
            data.setLoadSecretPlanCardData(*reply);
            break;
        case 7:
            data.setLoadHistoryLibraryInfo(*reply);
            (void)data.GetNewHistoryCount();
            break;
        case 8:
            data.setLoadmapclear(*reply);
            break;
        case 9:
            data.setLoadmapinfo(*reply);
            break;
        case 10:
            data.setLoadachievementinfo(*reply);
            break;
        case 11:
            // Does not use the reply: the teams are rebuilt from whatever state earlier inputs
            // left, then both bond skills are worked out.
            data.InitTeamArray();
            (void)data.getZQTeamData()->GetMyBondSkill();
            (void)data.getZQPVPTeamData()->GetMyBondSkill();
            break;
        case 12:
            // The cast keeps the low byte, so a "c" of 257 arrives as 1. The same id is then
            // looked up again.
            data.setZQNewCardData(JsonRead::integer(*reply, "id"), static_cast<char>(JsonRead::integer(*reply, "c")));
            (void)data.isZQNewCardData(JsonRead::integer(*reply, "id"));
            break;
        default:
            data.ClearNewAchievement(JsonRead::integer(*reply, "index"));
            break;
    }
    // Boxes raised by the loaders are recorded, and would pile up over a long run if they were not
    // cleared after each input.
    engine::MessageBox::clearHistory();
    return 0;
}
