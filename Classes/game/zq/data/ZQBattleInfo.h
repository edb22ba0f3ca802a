#pragma once
// The process-wide configuration of the puzzle battle: the combo rate and bonuses, the rates for
// simultaneous clears and element affinity, the timing and sounds of the effect sequences, the
// auto-play rules per AI level, six rule switches, and the player's auto-play settings (which the
// battle snapshot saves and restores). Read once from "ZQ/data/ZQ_BattleInfo.xml" in the resource
// pack when the master data load. Plain data with no engine type; GL thread only.
//
// Every lookup by index answers something safe: an empty list reads 0 (never "the last entry" of
// nothing), a negative index reads entry 0, and the affinity index is taken modulo 4 without a
// negative remainder. Counts read from the file are capped (kMaxListEntries), so a damaged file
// cannot make the game allocate without bound.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ZQBattleInfo {
 public:
    // An auto-play row: AI level id, 0, five cumulative percents, 100.
    using AutoPlayRow = std::array<int, 8>;
    static constexpr int kDefaultEffectSteps = 5;
    static constexpr int kAffinityRates = 4;
    static constexpr int kSwitches = 6;
    // The longest list a "count" attribute may ask for.
    static constexpr int kMaxListEntries = 1000;

    // The one object, made on first use; release() deletes it.
    static ZQBattleInfo* share();
    static void release();

    ZQBattleInfo();
    virtual ~ZQBattleInfo();
    ZQBattleInfo(const ZQBattleInfo&) = delete;
    ZQBattleInfo& operator=(const ZQBattleInfo&) = delete;

    virtual bool getAutoPlayMode() const { return m_bAutoPlayMode; }
    virtual void setAutoPlayMode(bool on) { m_bAutoPlayMode = on; }
    virtual bool getAutoPlayUser() const { return m_bAutoPlayUser; }
    virtual void setAutoPlayUser(bool on) { m_bAutoPlayUser = on; }
    virtual int getAutoAiLevel() const { return m_nAutoAiLevel; }
    virtual void setAutoAiLevel(int level) { m_nAutoAiLevel = level; }
    virtual bool getAutoUseSkill() const { return m_bAutoUseSkill; }
    virtual void setAutoUseSkill(bool on) { m_bAutoUseSkill = on; }
    virtual int getAutoHP() const { return m_nAutoHP; }
    virtual void setAutoHP(int percent) { m_nAutoHP = percent; }

    // Empties the effect-sequence lists and the auto-play rows, then reads the file. A missing
    // file (the table opener shows its message box) leaves the lists empty and every other value
    // as it was; a missing element leaves its fields as they were.
    void initXmlData();

    float getComboRate() const { return m_fComboRate; }
    int getMaxComboEffCount() const { return m_nEffectSteps; }
    // Entry i; the last entry when i is past the end; 0 for an empty list.
    float getComboBonus(int i) const;
    int getNextComboPercent(int i) const;
    int getEffectSequenceCount(int i) const;
    int getNextComboMax() const { return static_cast<int>(m_vecNextComboPercent.size()); }
    int getEffectSequenceMax() const { return static_cast<int>(m_vecSequenceCount.size()); }
    // Entry i; 0.1 s past the end.
    float getEffectSequenceGap(int i) const;
    // Entry i; 0 past the end.
    int getEffectSequenceSound(int i) const;
    // 1.0 for n below 1; otherwise rate n, the last step's for n above the step count.
    float getMultiClearRate(int n) const;
    // The whole rate list (1 to the step count clusters, entry n - 1).
    const std::vector<float>& multiClearRates() const { return m_vecMultiClearRate; }
    // The affinity rate of an attacker of element a against a defender of element b (1 to 4):
    // rate (b - a + 4) mod 4, the remainder taken non-negative whatever the elements.
    float getIncompatibleRate(int a, int b) const;
    // The auto-play row of that AI level, or none.
    std::optional<AutoPlayRow> getAutoPlayInfo(int level) const;
    bool getAutoPlayEnable() const { return m_bAutoPlayEnable; }

    bool getEnemyBuffIcon() const { return m_arrSwitches[0]; }
    bool getShowEnemySkill() const { return m_arrSwitches[1]; }
    bool getUseFriendsLeaderSkill() const { return m_arrSwitches[2]; }
    bool getEnemyLeaderSkill() const { return m_arrSwitches[3]; }
    bool getCheckTrigger() const { return m_arrSwitches[4]; }
    bool getSkipAvatarTurn() const { return m_arrSwitches[5]; }

 private:
    bool m_bAutoPlayMode = false;
    bool m_bAutoPlayUser = false;
    int m_nAutoAiLevel = 3;
    bool m_bAutoUseSkill = true;
    int m_nAutoHP = 50;
    int m_nEffectSteps = kDefaultEffectSteps;
    float m_fComboRate = 0.0f;
    std::vector<float> m_vecComboBonus;
    // Rate of 1 to the step count clusters at once, at index n - 1.
    std::vector<float> m_vecMultiClearRate = std::vector<float>(kDefaultEffectSteps, 0.0f);
    std::vector<int> m_vecNextComboPercent;
    std::array<float, kAffinityRates> m_arrIncompatibleRate{};
    std::vector<int> m_vecSequenceCount;
    std::vector<float> m_vecSequenceGap;
    std::vector<int> m_vecSequenceSound;
    std::array<bool, kSwitches> m_arrSwitches{};
    bool m_bAutoPlayEnable = false;
    std::vector<AutoPlayRow> m_vecAutoPlayRows;
};
