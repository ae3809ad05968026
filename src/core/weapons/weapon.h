// A weapon as the rest of the program sees it: its record, whether the full file has been read,
// the unreleased flag, and the stat getters by level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/weapons/weapon_entity.h"

class Weapon {
  public:
    // A weapon around `entity` with loaded false; a non-empty image path gets `urlPrefix` in
    // front when the prefix is not empty.
    Weapon(WeaponEntity entity, std::string_view urlPrefix, bool spoiler);

    // A weapon from a decoded record object and the list entry's "spoiler" value; throws
    // JsonTypeError when spoiler is not a bool.
    static Weapon fromJson(const nlohmann::json& json, std::string_view urlPrefix,
                           const nlohmann::json& spoiler);

    // The row every level without a row of its own reads: level "", every stat 0.
    static const WeaponLeveldata& emptyLeveldata();

    // The record's English, Chinese or Japanese name for "en", "zh" or "ja"; "" for any other
    // code (compared whole and case-sensitively).
    std::string getName(std::string_view languageCode) const;

    // The first level row whose text is `level` in decimal, else emptyLeveldata().
    const WeaponLeveldata& levelRow(std::int64_t level) const;

    // Flat stats of the row at `level`, truncated toward zero.
    std::int64_t getAtk(std::int64_t level) const;
    std::int64_t getElementMastery(std::int64_t level) const;
    // Percentages of the row at `level` in percentage points, 0 without a row.
    double getAtkPercent(std::int64_t level) const;
    double getHpPercent(std::int64_t level) const;
    double getDefPercent(std::int64_t level) const;
    double getCritical(std::int64_t level) const;
    double getCriticalDamage(std::int64_t level) const;
    double getChargeEfficiency(std::int64_t level) const;
    double getPhysicalDamage(std::int64_t level) const;
    double getIceDamage(std::int64_t level) const;

    WeaponEntity entity;
    bool loaded = false;   // the full record file has been read
    bool spoiler = false;  // unreleased: shown only in the unreleased-content mode
};

// The stats of one weapon at one level with the weapon's getters' meaning, the level row found on
// the first read and kept: the calculation pass reads every stat on every pass. Reads the weapon,
// so it must not outlive it.
class WeaponLevelStats {
  public:
    WeaponLevelStats(const Weapon& weapon, std::int64_t level) : weapon_(weapon), level_(level) {}

    // Flat stats, truncated toward zero.
    std::int64_t atk() const;
    std::int64_t elementMastery() const;
    // Percentages in percentage points, 0 without a row.
    double atkPercent() const;
    double hpPercent() const;
    double defPercent() const;
    double critical() const;
    double criticalDamage() const;
    double chargeEfficiency() const;
    double physicalDamage() const;
    double iceDamage() const;

  private:
    const WeaponLeveldata& row() const;

    const Weapon& weapon_;
    std::int64_t level_;
    mutable const WeaponLeveldata* row_ = nullptr;
};
