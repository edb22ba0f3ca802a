// The card table at start-up and in use: loading every card table from a resource pack built at
// benchmark start (2,000 cards of about 60 attributes each, seven level tables of 99 levels, 500
// enemies, the localised texts of every card), which runs at every start of the game; and
// 1,000,000 card lookups by id (row, stat block and a full stat), a few of them unknown ids.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/MessageBox.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace {

// Builds a synthetic set of card tables on disk once, then times two things over it: reading the
// tables into a ZQcardInfoData, and querying a loaded one. The fixture generates the XML, packs it
// into ZQ.dat, opens that pack and writes the text tables beside it, before either timing loop
// starts. Both benchmarks call Fixture::get() first, because initXmData() takes no path and relies
// on the process-wide file system, pack and string managers which the fixture sets up.
constexpr int kCards = 2000;
// Rows in each level table. cardRow() gives cards a top level of up to 10 + 89 = 99, so a smaller
// value here would leave cards whose top level has no row.
constexpr int kLevels = 99;
constexpr int kEnemies = 500;
constexpr int kLookups = 1000000;

// The leading space lets results be joined straight after a tag name or another attribute. The
// value is a number, so it needs no XML escaping.
std::string attribute(const char* name, long long value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Derives the values from the id by small moduli, so rows differ from each other but are the same
// on every run. Card 100 gets top level 10 + 100 % 90 = 20, level table 1 + 100 % 7 = 3 and cost 5
// + 100 % 40 = 25.
std::string cardRow(int id) {
    std::string row = "<Card" + attribute("slAvatarXmlUnique", id);
    row += " slAvatarNormalImg=\"ZQ_Card_" + std::to_string(id) + ".png\" slAvatarSmallIcon=\"ZQ_Icon_" +
           std::to_string(id) + ".png\" ZQNameImg=\"ZQ_Name_" + std::to_string(id) + ".png\"";
    row += attribute("ssAvatarLevelMin", 1) + attribute("ssAvatarLevelMax", 10 + id % 90) +
           attribute("OverLevel", 5) + attribute("OverSkill", 5) +
           attribute("slAvatarLevelTable", 1 + id % 7) + attribute("ssAvatarRank", id % 30) +
           attribute("ZQRankGroup", id % 7) + attribute("ssAvatarElement", 1 + id % 4) +
           attribute("ZQCountry", 1 + id % 5) + attribute("ssAvatarCost", 5 + id % 40) +
           attribute("ZQRelation", id % 3) + attribute("slAvatarGroup", id / 10) +
           attribute("slAvatarScript", 3000 + id) + attribute("ssAvatarGender", id % 2) +
           attribute("slAvatarSkillEffectType", id % 4) + attribute("slSkillGroup", id % 50) +
           attribute("ssAvatarType", 1 + id % 3);
    row += " slSkillLeaderAvatar=\"" + std::to_string(id + 1) + ":" + std::to_string(id + 2) +
           "\" slLeaderSkillArray=\"10001:10002:0:0:0\" slSkillLeader=\"20001:20002:20003\""
           " slSkillNormal=\"" +
           std::to_string(10000 + id) + "\" slSkillActNum=\"3:5:7:0:0\"";
    static const char* kStats[] = {"HP", "Attack", "Recovery", "Agility", "Defence"};
    // Six attributes for each of five stats, 30 of the row's 58. The minimum stays below 200 and
    // the maximum above 1000, so the range is never reversed: card 100 runs from 100 to 1100.
    for (const char* stat : kStats) {
        row += attribute(("slAvatarMin" + std::string(stat)).c_str(), 100 + id % 100) +
               attribute(("slAvatarMax" + std::string(stat)).c_str(), 1000 + id) +
               attribute(("slAvatarGradient" + std::string(stat)).c_str(), id % 3) +
               attribute(("slAvatarMinOver" + std::string(stat)).c_str(), 10) +
               attribute(("slAvatarMaxOver" + std::string(stat)).c_str(), 100) +
               attribute(("slAvatarGradientOver" + std::string(stat)).c_str(), 0);
    }
    row += attribute("slAvatarGameMoney", 100 + id) + attribute("slConsolidateExp", 50 + id % 100) + "/>\n";
    return row;
}

// A function-local static, so the pack is built once however often the benchmark library calls the
// benchmark functions, and both of them share it.
class Fixture {
 public:
    static Fixture& get() {
        static Fixture fixture;
        return fixture;
    }

    // Drawn in advance so that the lookup loop does not time the generator.
    std::vector<int> ids;
    // Size of the AvatarInfo.xml text before packing, reported beside the load time.
    std::size_t avatarInfoBytes = 0;

    // Runs at program exit. The pack is closed before the folder that holds it is deleted.
    ~Fixture() {
        CCPackFileSystem::getPackageManager()->zip_close();
        GameContext::removeCtx();
        std::filesystem::remove_all(folder_);
    }

 private:
    Fixture() {
        folder_ = std::filesystem::temp_directory_path() / "zq_bench_cards";
        std::filesystem::create_directories(folder_ / "ZQ" / "en" / "data");
        engine::FileSystem::instance().setWritableRoot(folder_.string() + "/");

        std::string cards = "<AvatarInfo><Info>\n";
        std::string texts = "<CardInfoText>\n";
        for (int id = 1; id <= kCards; ++id) {
            cards += cardRow(id);
            texts += "<Text ID=\"" + std::to_string(id) + "\" wstrCardName=\"Card " + std::to_string(id) +
                     "\" wstrCardTitle=\"Title\" wstrCardHistory=\"A long history of card " +
                     std::to_string(id) + ".\"/>\n";
        }
        cards += "</Info></AvatarInfo>";
        texts += "</CardInfoText>";
        avatarInfoBytes = cards.size();

        tools::ZipBuilder pack;
        pack.file("ZQ/data/AvatarInfo.xml", cards);
        for (int table = 1; table <= 7; ++table) {
            std::string levels = "<AvatarLevel><Lv>";
            long long accrued = 0;
            for (int level = 1; level <= kLevels; ++level) {
                // The accrued value is written before this level's need is added, so a row holds
                // the total of the levels below it. In table 2, level 1 has 0 accrued and needs
                // 20, level 2 has 20 and needs 40, level 3 has 60.
                const long long needed = 10LL * level * table;
                levels += "<Row" + attribute("ID", level) + attribute("slAccrueExp", accrued) +
                          attribute("slNeedExp", needed) + "/>";
                accrued += needed;
            }
            pack.file("ZQ/data/AvatarLevel_" + std::to_string(table) + ".xml",
                      levels + "</Lv></AvatarLevel>");
        }
        std::string enemies = "<ZQ_EnemyInfo><Info>";
        for (int id = 1; id <= kEnemies; ++id) {
            // With 500 enemies the card ids run from 2 to 501, so each enemy refers to a card that
            // exists.
            enemies += "<Enemy" + attribute("EnemyID", id) + attribute("slAvatarXmlUnique", 1 + id % kCards) +
                       attribute("ZQEnemyLv", id % 50) + attribute("slEnemyHp", 1000 + id) +
                       attribute("slEnemyAttack", 100 + id) + attribute("slEnemyDefence", 10 + id) + "/>";
        }
        pack.file("ZQ/data/ZQ_EnemyInfo.xml", enemies + "</Info></ZQ_EnemyInfo>");
        pack.file(
            "ZQ/data/ZQ_SystemFriendList.xml",
            "<ZQ_SystemFriendList><F slAvatarXmlID=\"1\"/><F slAvatarXmlID=\"2\"/></ZQ_SystemFriendList>");
        // Each string is a pack path and the file's contents, split at the first bar. These tables
        // have a root element and no rows.
        for (const char* empty : {"ZQ/data/ZQ_HistoryLibraryInfo.xml|<HistoryLibraryInfo/>",
                                  "ZQ/data/Avatar_Evolution.xml|<AvatarEvolution/>",
                                  "ZQ/data/ZQ_ShopGambleList.xml|<ZQ_ShopGambleList/>"}) {
            const std::string entry(empty);
            pack.file(entry.substr(0, entry.find('|')), entry.substr(entry.find('|') + 1));
        }
        // The archive must be complete on disk before it is opened.
        pack.write((folder_ / "ZQ.dat").string());
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");

        // Each temporary stream is flushed and closed at the end of its statement, so Strings.xml
        // is complete when initData() reads it below.
        std::ofstream(folder_ / "ZQ" / "en" / "data" / "CardInfoText.xml") << texts;
        std::ofstream(folder_ / "ZQ" / "en" / "data" / "AvatarSkillName.xml") << "<AvatarSkillName/>";
        std::ofstream(folder_ / "ZQ" / "en" / "data" / "ZQEnemySkillName.xml") << "<AvatarSkillName/>";
        std::ofstream(folder_ / "ZQ" / "en" / "data" / "Strings.xml")
            << "<String><GameString><String name=\"Locale\" value=\"en\"/></GameString></String>";
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/Strings.xml"), true);

        // A fixed spread of ids, one in fifty unknown (a multiplicative walk, no clock).
        unsigned state = 2024;
        for (int i = 0; i < kLookups; ++i) {
            // Unsigned arithmetic wraps, which the walk depends on. The shift drops the low bits,
            // which repeat after short cycles. The modulus is 2000 + 40 = 2040, giving ids 1 to
            // 2040, of which 2001 to 2040 have no card.
            state = state * 1103515245u + 12345u;
            ids.push_back(static_cast<int>((state >> 8) % (kCards + kCards / 49)) + 1);
        }
    }

    std::filesystem::path folder_;
};

// One table object is loaded again in every iteration, so later passes load over data already
// there. The count must still be exactly 2,000 afterwards, which catches both lost and piled-up
// rows.
void BM_LoadCardTables(benchmark::State& state) {
    Fixture& fixture = Fixture::get();
    ZQcardInfoData table;
    for (auto _ : state) {
        table.initXmData();
        benchmark::DoNotOptimize(table.cardInfoTable().size());
    }
    if (table.cardInfoTable().size() != static_cast<std::size_t>(kCards))
        state.SkipWithError("cards missing");
    // A recorded message box marks the run as failed, so a load that gave up early is not reported
    // as a fast one.
    if (!engine::MessageBox::history().empty()) state.SkipWithError("a table could not be read");
    state.counters["cards"] = static_cast<double>(table.cardInfoTable().size());
    state.counters["avatar_info_MB"] = static_cast<double>(fixture.avatarInfoBytes) / 1e6;
}
BENCHMARK(BM_LoadCardTables)->Unit(benchmark::kMillisecond);

void BM_CardLookups(benchmark::State& state) {
    Fixture& fixture = Fixture::get();
    ZQcardInfoData table;
    table.initXmData();
    for (auto _ : state) {
        long long sum = 0;
        for (int id : fixture.ids) {
            // The reference is still read while the other two lookups run, so it must stay valid
            // across them. The stat is asked for at the card's own top level, and everything goes
            // into the sum so that no call can be optimised away.
            const _ST_ZQ_CARD_INFO& card = table.getZQcardInfobyID(id);
            sum += card.levelMax + table.getZQcardStatusbyID(id).sellBase +
                   table.getCardStatusATT(id, card.levelMax, 3, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    const double lookups = static_cast<double>(state.iterations()) * kLookups;
    state.SetItemsProcessed(static_cast<std::int64_t>(lookups));
    // The inverted rate is seconds per id, covering all three calls: an iteration of 50 ms over
    // 1,000,000 ids shows as 50 ns.
    state.counters["per_lookup"] =
        benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CardLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
