// The skill damage panel as data: its cards in order, each with its heading key and the entries
// (rows, tiles, gaps) it shows for the current character, evaluated against the current results.
// The widget renders this and keeps a row's widget while the row keeps its key.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/skill_damage/row_model.h"

namespace skill_damage {

// The captions of a damage row's value line, each followed by ":".
inline constexpr std::array<std::string_view, 3> kDamageCaptionKeys{"Non-Crit", "Expectation",
                                                                    "Crit"};

struct Card {
    std::string key;         // stable: "normal", "skill", "burst", "reactions"
    std::string headingKey;  // translation key of the heading
    std::vector<EvaluatedEntry> entries;
};

struct SkillDamageModel {
    std::vector<Card> cards;
};

// The panel's fixed height in a window `windowWidth` wide: `height` when the window is wider than
// 1200, else nothing (the panel takes its content's height).
std::optional<double> panelHeight(double windowWidth, double height);

// Whether the burst card is shown for this character; four characters have no burst rows and
// the card is left out altogether, heading included.
bool showsBurstCard(std::string_view characterId);

// The cards for the current character of `context` (its variables' currentcharacter).
SkillDamageModel buildSkillDamageModel(const EvalContext& context);

// Every card, entry, tile child and title row key in display order; two models with the same
// keys can be shown by the same widgets, updated in place.
std::vector<std::string> structureKeys(const SkillDamageModel& model);
bool sameStructure(const SkillDamageModel& a, const SkillDamageModel& b);

// Every translation key the panel can show (headings, captions, labels of every character's
// rows, weapon and reaction rows), sorted, without repeats.
std::vector<std::string> translationKeys();

}  // namespace skill_damage
