/*
 * Builds the damage cards for the current character out of fixed layouts and the character blocks,
 * and offers ways to compare two results and to gather their translation keys. A layout names the
 * segments of a card in display order; building a card walks them, picks the blocks that match
 * character and slot, and hands their items to evaluateItems with a key prefix. Those keys run
 * through the whole model, and two models count as alike when their key sequences match. Gathering
 * translation keys takes another path: it reads the unevaluated rows, so it needs no context and
 * covers every character block.
 */
#include "core/components/skill_damage/skill_damage_model.h"

#include <algorithm>
#include <set>

#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/interpreter.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

// One place in a card: the blocks of the listed characters in one slot, a gap that every
// character gets, the weapon rows or the reaction rows. Only the current character's blocks
// run, so the lists matter for where the common gaps fall around them.
struct Segment {
    enum class Type { blocks, gap, weaponRows, reactionRows };
    Type type = Type::gap;
    // Read only for block segments, as is the character list; the other types carry normalAttack
    // and an empty list as fillers.
    CardSlot slot = CardSlot::normalAttack;
    std::vector<std::string_view> characters;
};

// The key selects the burst card's special case and starts the key of every entry in the card; the
// heading key is a translation key, not finished text.
struct CardLayout {
    std::string_view key;
    std::string_view headingKey;
    std::vector<Segment> segments;
};

Segment blocks(CardSlot slot, std::vector<std::string_view> characters) {
    return {Segment::Type::blocks, slot, std::move(characters)};
}
Segment commonGap() {
    return {Segment::Type::gap, CardSlot::normalAttack, {}};
}

// Built once, on the first call. A character missing from a slot's lists gets no rows there even
// if blocks for it exist. Within one card a character may stand in only one list per slot, since a
// second match would evaluate the same blocks again under the same keys. The lists also place the
// gaps: "10000049" has its normal attack rows before the gap, "10000030" after it.
const std::vector<CardLayout>& cardLayouts() {
    static const std::vector<CardLayout> layouts = {
        {"normal",
         "Normal ATK DMG Panel",
         {blocks(CardSlot::normalAttack, {"10000037", "10000049", "10000002", "10000052"}),
          commonGap(),
          blocks(
              CardSlot::normalAttack,
              {"10000046", "10000057", "10000051", "10000026", "10000030", "10000058", "10000066",
               "10000023", "10000025", "10000060", "10000033", "10000054", "10000069", "10000070",
               "10000071", "10000073", "10000042", "10000031", "10000075", "10000078", "10000079",
               "10000034", "10000003", "10000082", "10000084", "diy"}),
          {Segment::Type::weaponRows, CardSlot::normalAttack, {}}}},
        {"skill",
         "Elemental Skill Panel",
         {blocks(CardSlot::skillLead, {"10000037"}), commonGap(),
          blocks(CardSlot::skill, {"10000037", "10000002", "10000049", "10000052", "10000046",
                                   "10000051", "10000057", "10000026", "10000030", "10000058",
                                   "10000066", "10000023", "10000025", "10000060"}),
          commonGap(),
          blocks(CardSlot::skill,
                 {"10000033", "10000054", "10000069", "10000070", "10000071", "10000073",
                  "10000042", "10000031", "10000075", "10000078", "10000079", "10000034",
                  "10000003", "10000082", "10000084", "diy"})}},
        {"burst",
         "Elemental Burst Panel",
         {blocks(
             CardSlot::burst,
             {"10000037", "10000002", "10000049", "10000052", "10000046", "10000051", "10000030",
              "10000058", "10000066", "10000023", "10000025", "10000060", "10000033", "10000054",
              "10000069", "10000070", "10000042", "10000031", "10000075", "10000078", "10000079",
              "10000034", "10000003", "10000082", "10000084", "diy"})}},
        {"reactions",
         "Elemental Reactions Panel",
         {{Segment::Type::reactionRows, CardSlot::normalAttack, {}}}},
    };
    return layouts;
}

// The lead and skill slots share the skill card, so their names must differ:
// "skill/10000037/lead0" and "skill/10000037/skill0" would otherwise be one key.
std::string_view slotName(CardSlot slot) {
    switch (slot) {
        case CardSlot::normalAttack:
            return "normal";
        case CardSlot::skillLead:
            return "lead";
        case CardSlot::skill:
            return "skill";
        case CardSlot::burst:
            return "burst";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

void append(std::vector<EvaluatedEntry>& entries, std::vector<EvaluatedEntry> more) {
    for (EvaluatedEntry& entry : more) entries.push_back(std::move(entry));
}

Card buildCard(const CardLayout& layout, const EvalContext& context) {
    Card card{std::string(layout.key), std::string(layout.headingKey), {}};
    const std::string& character = context.vars.currentcharacter;
    for (std::size_t s = 0; s < layout.segments.size(); ++s) {
        const Segment& segment = layout.segments[s];
        // The index counts skipped segments too, so a gap has the same key for every character,
        // such as "normal/1".
        const std::string segmentKey = card.key + "/" + std::to_string(s);
        switch (segment.type) {
            case Segment::Type::gap:
                card.entries.push_back(EvaluatedGap{segmentKey, 10});
                break;
            case Segment::Type::weaponRows: {
                // The row definitions are built once and kept; their evaluation runs again for
                // each context.
                static const std::vector<Item> rows = weaponRows();
                append(card.entries, evaluateItems(rows, card.key + "/weapon", context));
                break;
            }
            case Segment::Type::reactionRows: {
                static const std::vector<Item> rows = reactionRows();
                append(card.entries, evaluateItems(rows, card.key + "/reaction", context));
                break;
            }
            case Segment::Type::blocks: {
                if (std::find(segment.characters.begin(), segment.characters.end(), character) ==
                    segment.characters.end()) {
                    break;
                }
                // Counts matching blocks only, so a second block in the same slot gets suffix 1
                // however many other blocks lie between.
                std::size_t n = 0;
                for (const CharacterBlock& block : allCharacterBlocks()) {
                    if (block.characterId != character || block.slot != segment.slot) continue;
                    const std::string prefix = card.key + "/" + character + "/" +
                                               std::string(slotName(segment.slot)) +
                                               std::to_string(n++);
                    append(card.entries, evaluateItems(block.items, prefix, context));
                }
                break;
            }
        }
    }
    return card;
}

// Works for any child alternative as long as it has a key member.
void appendRowKeys(std::vector<std::string>& keys, const EvaluatedTileChild& child) {
    std::visit([&](const auto& entry) { keys.push_back(entry.key); }, child);
}

// Keys of a label's translatable pieces; their conditions do not matter here.
void collectLabelKeys(std::set<std::string>& keys, const Label& label) {
    for (const LabelPiece& piece : label) {
        if (piece.type == LabelPiece::Type::key) keys.insert(piece.text);
    }
}

void collectVariantKeys(std::set<std::string>& keys, const std::vector<Variant>& variants) {
    for (const Variant& variant : variants) {
        // A variant without its own label falls back to variantLabel, so the keys of that
        // generated label are gathered as well.
        collectLabelKeys(
            keys, variant.label ? *variant.label : variantLabel({}, variant.reaction, variant.k));
    }
}

void collectRowKeys(std::set<std::string>& keys, const Row& row) {
    std::visit(
        [&](const auto& r) {
            collectLabelKeys(keys, r.label);
            using RowType = std::decay_t<decltype(r)>;
            // The check must happen at compile time, because the lambda is instantiated for every
            // row type and the others need not have variants.
            if constexpr (std::is_same_v<RowType, SingleHitRow> ||
                          std::is_same_v<RowType, SummedRow>) {
                collectVariantKeys(keys, r.variants);
            }
            if constexpr (std::is_same_v<RowType, ValueLineRow>) {
                if (r.valueText) collectLabelKeys(keys, r.valueText->caption);
            }
        },
        row);
}

// Gaps match neither branch, here or among a tile's children, and add nothing.
void collectItemKeys(std::set<std::string>& keys, const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (const auto* row = std::get_if<Row>(&item)) {
            collectRowKeys(keys, *row);
        } else if (const auto* tile = std::get_if<Tile>(&item)) {
            for (const Row& title : tile->title) collectRowKeys(keys, title);
            for (const TileChild& child : tile->children) {
                if (const auto* childRow = std::get_if<Row>(&child)) {
                    collectRowKeys(keys, *childRow);
                }
            }
        }
    }
}

}  // namespace

// The height applies only above 1200; at exactly 1200 or below the result is empty.
std::optional<double> panelHeight(double windowWidth, double height) {
    if (windowWidth > 1200) return height;
    return std::nullopt;
}

// These four ids are also the known ones missing from the burst layout's list, so their card would
// hold a heading and no entries. Keep the two in step.
bool showsBurstCard(std::string_view characterId) {
    return characterId != "10000057" && characterId != "10000026" && characterId != "10000071" &&
           characterId != "10000073";
}

SkillDamageModel buildSkillDamageModel(const EvalContext& context) {
    SkillDamageModel model;
    for (const CardLayout& layout : cardLayouts()) {
        if (layout.key == "burst" && !showsBurstCard(context.vars.currentcharacter)) continue;
        model.cards.push_back(buildCard(layout, context));
    }
    return model;
}

// Keys come out depth first: card, then each entry, with a tile followed by its titles and its
// children.
std::vector<std::string> structureKeys(const SkillDamageModel& model) {
    std::vector<std::string> keys;
    for (const Card& card : model.cards) {
        keys.push_back(card.key);
        for (const EvaluatedEntry& entry : card.entries) {
            if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                keys.push_back(tile->key);
                for (const EvaluatedRow& title : tile->title) keys.push_back(title.key);
                for (const EvaluatedTileChild& child : tile->children) appendRowKeys(keys, child);
            } else if (const auto* row = std::get_if<EvaluatedRow>(&entry)) {
                keys.push_back(row->key);
            } else {
                // std::get throws on any other alternative, so a new kind of entry needs its own
                // branch above.
                keys.push_back(std::get<EvaluatedGap>(entry).key);
            }
        }
    }
    return keys;
}

// Compares keys and their order only. Changed figures under the same keys still give true, while
// an added, missing or moved key gives false.
bool sameStructure(const SkillDamageModel& a, const SkillDamageModel& b) {
    return structureKeys(a) == structureKeys(b);
}

// The set drops duplicates and leaves the result sorted. Rows shown only under a condition are
// included, because no condition is evaluated here.
std::vector<std::string> translationKeys() {
    std::set<std::string> keys;
    for (const CardLayout& layout : cardLayouts()) keys.insert(std::string(layout.headingKey));
    for (std::string_view caption : kDamageCaptionKeys) keys.insert(std::string(caption));
    for (const CharacterBlock& block : allCharacterBlocks()) collectItemKeys(keys, block.items);
    collectItemKeys(keys, weaponRows());
    collectItemKeys(keys, reactionRows());
    return {keys.begin(), keys.end()};
}

}  // namespace skill_damage
