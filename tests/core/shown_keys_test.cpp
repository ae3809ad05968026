// Every text the program takes from its data or from a failure is shown through a translation
// key; a key that a language file lacks reaches a Chinese or Japanese player in English. These
// cases gather the keys from the program's own tables and models, so a row, chip or enemy added
// later is checked as soon as it exists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "buff_panel_test_panel.h"
#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/components/buff_panel/artifact_options.h"
#include "core/components/buff_panel/manual_adjustments.h"
#include "core/components/buff_panel/weapon_options.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/components/damage_card/card_model.h"
#include "core/components/damage_card/signature_lines.h"
#include "core/components/footer/footer_model.h"
#include "core/components/footer/record_refusal.h"
#include "core/components/import/showcase_mapping.h"
#include "core/components/panel_analysis/analysis_card.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/components/usual_buff/usual_buff_model.h"
#include "core/game/artifact.h"
#include "core/game/constant_tables.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/buff.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "core/util/request_failure.h"
#include "core/weapons/weapon_manager.h"
#include "support/language_files.h"
#include "support/pass_fixture.h"

namespace {

using KeySet = std::set<std::string>;

// ---------------------------------------------------------------------------------------------
// Keys of the label forms

void add(KeySet& keys, const row_values::Label& label) {
    // Only pieces marked as keys are gathered. The text of any other piece is left out, so it
    // needs no entry in a language file.
    for (const row_values::LabelPiece& piece : label) {
        if (piece.type == row_values::LabelPiece::Type::key) keys.insert(piece.text);
    }
}

// Here a bool on each piece, not an enum, says whether its text is looked up. The set drops
// repeats, so a word shared by many labels is checked once per kind.
void add(KeySet& keys, const std::vector<row_values::LabelText>& text) {
    for (const row_values::LabelText& piece : text) {
        if (piece.translate) keys.insert(piece.text);
    }
}

// The overloads build on each other, from label to block to list of blocks. Each must be declared
// above its callers, because the arguments' own namespaces do not lead the compiler to this
// unnamed one.
void add(KeySet& keys, const buff_panel::Label& label) {
    for (const buff_panel::LabelPiece& piece : label) {
        if (piece.kind == buff_panel::LabelPiece::Kind::key) keys.insert(piece.text);
    }
}

// Walks a block down to its controls and takes every text a control can carry: its label, its
// tooltip, the label beside its value and the label of each stack option.
void add(KeySet& keys, const buff_panel::Block& block) {
    for (const buff_panel::Row& row : block.rows) {
        for (const buff_panel::Control& control : row.controls) {
            add(keys, control.label);
            // The tooltip and the value label are optional, so each is tested before it is
            // dereferenced. A control without them adds just its label and its options.
            if (control.tooltip) add(keys, *control.tooltip);
            if (control.valueLabel) add(keys, *control.valueLabel);
            for (const buff_panel::StackOption& option : control.options) add(keys, option.label);
        }
    }
}

void add(KeySet& keys, const std::vector<buff_panel::Block>& blocks) {
    for (const buff_panel::Block& block : blocks) add(keys, block);
}

// ---------------------------------------------------------------------------------------------
// Keys of the damage rows

void add(KeySet& keys, const std::vector<skill_damage::Variant>& variants) {
    // A variant without a label of its own gets one built from its reaction and k by variantLabel.
    // That built label is gathered too, so a new reaction used in a row is checked even though no
    // table spells out its text.
    for (const skill_damage::Variant& variant : variants) {
        add(keys, variant.label ? *variant.label
                                : skill_damage::variantLabel({}, variant.reaction, variant.k));
    }
}

// Takes the label that every alternative of the row variant must have, then the texts that only
// some alternatives carry. An alternative without a label member would not compile here, so a new
// kind of row cannot slip past unnoticed.
void add(KeySet& keys, const skill_damage::Row& row) {
    std::visit(
        [&](const auto& r) {
            add(keys, r.label);
            using R = std::decay_t<decltype(r)>;
            // The test has to be if constexpr: the lambda is instantiated for each alternative,
            // and a plain if would still compile r.variants for types that lack it. A new row type
            // with variants must be added to this condition, or its variant labels go unchecked.
            if constexpr (std::is_same_v<R, skill_damage::SingleHitRow> ||
                          std::is_same_v<R, skill_damage::SummedRow>) {
                add(keys, r.variants);
            }
            // The caption belongs to an optional value text, so a value line without one adds only
            // its label.
            if constexpr (std::is_same_v<R, skill_damage::ValueLineRow>) {
                if (r.valueText) add(keys, r.valueText->caption);
            }
        },
        row);
}

// Handles the rows as the tables declare them, before any evaluation. An item is either a row by
// itself or a tile, whose title rows and child rows are both taken. A tile child that is not a row
// is passed over.
void add(KeySet& keys, const std::vector<skill_damage::Item>& items) {
    for (const skill_damage::Item& item : items) {
        if (const auto* row = std::get_if<skill_damage::Row>(&item)) add(keys, *row);
        if (const auto* tile = std::get_if<skill_damage::Tile>(&item)) {
            for (const skill_damage::Row& row : tile->title) add(keys, row);
            for (const skill_damage::TileChild& child : tile->children) {
                if (const auto* row = std::get_if<skill_damage::Row>(&child)) add(keys, *row);
            }
        }
    }
}

// The evaluated counterpart of the row overload above. It reads the label and caption that
// evaluation left on the row, so it catches texts that depend on the character and the switches.
void add(KeySet& keys, const skill_damage::EvaluatedRow& row) {
    add(keys, row.label);
    if (row.valueText) add(keys, row.valueText->caption);
}

// Follows the same row and tile nesting as the declared items, but over the evaluated cards, and
// adds each card's heading, which is stored as a bare key.
void add(KeySet& keys, const skill_damage::SkillDamageModel& model) {
    for (const skill_damage::Card& card : model.cards) {
        keys.insert(card.headingKey);
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) add(keys, *row);
            if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
                for (const skill_damage::EvaluatedRow& row : tile->title) add(keys, row);
                for (const skill_damage::EvaluatedTileChild& child : tile->children) {
                    if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&child)) {
                        add(keys, *row);
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Keys of the breakdown panels, the damage card and the analysis

void add(KeySet& keys, const breakdown::Panel& panel) {
    // The title is a bare key and goes straight into the set, while section headers and row labels
    // are made of pieces and pass through the overloads for labels.
    keys.insert(panel.titleKey);
    for (const breakdown::Section& section : panel.sections) {
        add(keys, section.header);
        for (const breakdown::Row& row : section.rows) add(keys, row.label);
    }
}

// Collects from every part of the card that carries a label: stat rows, the main and sub rows of
// each artifact, the chips, the two footer texts and the titles of the damage lines.
void add(KeySet& keys, const damage_card::CardModel& card) {
    for (const damage_card::StatRow& row : card.stats) add(keys, row.label);
    for (const damage_card::ArtifactBox& box : card.artifacts) {
        add(keys, box.main.label);
        for (const damage_card::ArtifactRow& row : box.subs) add(keys, row.label);
    }
    // Enemy and buff chips are copied into one list so that a single loop treats them alike.
    std::vector<damage_card::Chip> chips(card.enemyChips.begin(), card.enemyChips.end());
    chips.insert(chips.end(), card.buffChips.begin(), card.buffChips.end());
    // A chip whose joined text is looked up once more falls back to its translated pieces, so
    // only the pieces need entries.
    for (const damage_card::Chip& chip : chips) add(keys, chip.label);
    add(keys, card.footerTitle);
    add(keys, card.footerSearch);
    for (const damage_card::CardLine& line : card.lines) add(keys, line.title);
}

void add(KeySet& keys, const std::vector<panel_analysis::AnalysisCard>& cards) {
    for (const panel_analysis::AnalysisCard& card : cards) {
        for (const panel_analysis::TitlePiece& piece : card.title) {
            if (piece.translated) keys.insert(piece.text);
        }
        // An empty subtitle means there is nothing to show. Inserting it would make the test look
        // for an entry under an empty key and fail.
        if (!card.subtitle.empty()) keys.insert(card.subtitle);
        for (const panel_analysis::AnalysisRow& row : card.rows) {
            for (const panel_analysis::AnalysisPair& pair : row.pairs) keys.insert(pair.statKey);
        }
    }
}

// Switches every team buff and manual adjustment on, so that each of their chips shows.
void switchEveryBuffOn(Variables& vars) {
    // Each field holds a pointer to a member of Variables, in a variant over the member's type.
    // Only bool members are set; inputs of other types keep the value they had.
    for (const VariableField& field : teamAndManualInputs()) {
        // get_if returns a pointer to the stored member pointer, so one star reads the member
        // pointer and the .* before it applies that to vars.
        if (const auto* flag = std::get_if<bool Variables::*>(&field.member)) vars.** flag = true;
    }
}

// ---------------------------------------------------------------------------------------------

class ShownKeys : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The buff pool is static and may already be
    // filled by other tests in the same program, so it is reset before init fills it again.
    static void SetUpTestSuite() {
        test_support::usePackagedCatalogs();
        BuffPool::resetForTests();
        BuffPool::init();
    }
    // Gathering switches the program-wide state through every character, so the one that was
    // current is kept here for TearDown to restore.
    void SetUp() override { character_ = program::state().currentCharacter(); }
    // Puts back the shared state that later tests would otherwise inherit: default variables
    // first, then the character that was current before the test.
    void TearDown() override {
        variables = Variables{};
        side_panel::switchCharacter(character_, program::state(), variables, {});
    }

    // The keys of each kind of text, by the kind's name.
    static std::map<std::string, KeySet> gatherKeys() {
        // Kinds come into being through operator[], so passing keys["weapon options"] to add
        // creates that entry even when nothing is added to it. A kind being present therefore does
        // not prove that its source was read.
        std::map<std::string, KeySet> keys;
        for (const EnemyType& enemy : enemyTable())
            keys["enemy names"].insert(std::string(enemy.name));

        // Only buffs shown as static filter chips are read, because their message parameter holds
        // the key. The at call throws when such a buff has no message, which fails the test rather
        // than skipping the buff.
        for (const Buff* buff : BuffPool::all()) {
            if (buff->display == BuffDisplay::staticFilterChip) {
                keys["buff list"].insert(buff->displayParams.at("message").get<std::string>());
            }
        }

        GlobalState& gs = program::state();
        BuildInputs inputs;
        TestBuffPanel panel(gs, inputs);
        CharacterBuffState characterState(gs);
        add(keys["weapon options"], buff_panel::weaponOptionBlocks());
        add(keys["set options"], buff_panel::artifactOptionBlocks());
        add(keys["manual adjustments"], buff_panel::manualAdjustBlock(panel));
        add(keys["manual adjustments"], buff_panel::customMultiplierBlock(panel));
        add(keys["team buffs"], usual_buff::usualBuffBlock(inputs));
        const character_buff::CharacterTile tile = character_buff::characterTile(characterState);
        // These three parts are single blocks, visited through pointers to avoid copying them. The
        // tile is a named local, so the pointers stay valid for the whole loop.
        for (const buff_panel::Block* block :
             {&tile.reactions, &tile.talentsHeading, &tile.constellationHeading}) {
            add(keys["character options"], *block);
        }
        add(keys["character options"], tile.talents);
        add(keys["character options"], tile.constellation);

        for (const ArtifactSetInfo& set : kArtifactSetInfos) {
            keys["set names"].insert(std::string(set.label));
        }

        // These rows come straight from the declared tables for all characters. The evaluated
        // model further down adds the labels that exist only once a character and its switches are
        // in place.
        for (const skill_damage::CharacterBlock& block : skill_damage::allCharacterBlocks()) {
            add(keys["damage rows"], block.items);
        }
        add(keys["damage rows"], skill_damage::weaponRows());
        add(keys["damage rows"], skill_damage::reactionRows());
        for (std::string_view caption : skill_damage::kDamageCaptionKeys) {
            keys["damage rows"].insert(std::string(caption));
        }

        // Taking the address works because the panel functions return references; with a function
        // that returned by value this list would not compile.
        for (const breakdown::Panel* breakdownPanel :
             {&breakdown::basicAttributePanel(), &breakdown::criticalPanel(),
              &breakdown::elementMasterPanel(), &breakdown::elementDamagePanel()}) {
            add(keys["breakdown legends"], *breakdownPanel);
        }

        // Only the items of a signature block that are rows are read here. The cards built in the
        // character loop below add the titles of the lines as a player would see them.
        for (const damage_card::SignatureBlock& block : damage_card::signatureBlocks()) {
            for (const damage_card::SignatureItem& item : block.items) {
                if (const auto* row = std::get_if<damage_card::SignatureRow>(&item)) {
                    add(keys["damage card"], row->row);
                }
            }
        }
        for (std::string_view key :
             {panel_analysis::kDialogTitleKey, panel_analysis::kTargetPrefixKey,
              panel_analysis::kSubtitleKey, panel_analysis::kNoAnalysisKey,
              panel_analysis::kValueWordKey}) {
            keys["analysis"].insert(std::string(key));
        }
        // What each character's card, analysis and damage panel show with every buff on.
        for (const CharacterInfo& character : characterInfo()) {
            // The order matters. Fresh variables keep one character's values from reaching the
            // next, and the flags are set after the switch so that nothing the switch writes can
            // turn them off again. The context is built last, when both are in place.
            variables = Variables{};
            side_panel::switchCharacter(std::string(character.id), gs, variables, {});
            switchEveryBuffOn(variables);
            const skill_damage::EvalContext context{variables, gs};
            add(keys["damage card"], damage_card::buildCardModel(context, "en"));
            add(keys["analysis"], panel_analysis::analysisCards(variables, gs));
            add(keys["damage rows"], skill_damage::buildSkillDamageModel(context));
        }

        for (std::string_view key : request_failure::kReasonKeys) {
            keys["error reasons"].insert(std::string(key));
        }
        // The failure sentences form a kind of their own, so a missing one is reported under that
        // name. Sentences that are also listed as error reasons are simply checked under both
        // kinds.
        for (const std::string& key : failureMessageKeys()) keys["failure messages"].insert(key);
        // Every member a refused record can name, and the refusals without one.
        keys["error reasons"].insert(footer::kNotARecordText);
        keys["error reasons"].insert(footer::kRecordLacksField);
        // The same record sentences also stand in failureMessageKeys. A new refusal sentence has
        // to be added to both lists to be checked under both kinds.
        for (const char* sentence :
             {footer::kRecordFieldOutside, footer::kRecordFieldNotOffered,
              footer::kRecordFieldFraction, footer::kRecordFieldTrueOrFalse,
              footer::kRecordFieldCharacter, footer::kRecordFieldWeapon,
              footer::kRecordFieldArtifactSetNear, footer::kRecordFieldArtifactSetList}) {
            keys["error reasons"].insert(sentence);
        }
        // The member names are taken from a record exported just now, not from a written list, so
        // a member added to the export must have a translated name too. The values are not used.
        const nlohmann::ordered_json record = helper::exportdata(gs, variables);
        for (const auto& [member, value] : record.items()) {
            add(keys["error reasons"], footer::fieldName(member));
        }
        return keys;
    }

    // The sentences the core tells a failure with, and the words it fills into them.
    static KeySet failureMessageKeys() {
        // Needs no character or variables, so the first test can call it without walking through
        // the whole program state as gatherKeys does.
        KeySet keys{footer::kNotARecordText,
                    footer::kRecordLacksField,
                    footer::kRecordFieldOutside,
                    footer::kRecordFieldNotOffered,
                    footer::kRecordFieldFraction,
                    footer::kRecordFieldTrueOrFalse,
                    footer::kRecordFieldCharacter,
                    footer::kRecordFieldWeapon,
                    footer::kRecordFieldArtifactSetNear,
                    footer::kRecordFieldArtifactSetList,
                    footer::kNothingToPaste,
                    footer::kSavedBuildsUnreadable,
                    damage_card::kUnknownScoreKey};
        // The import notes come from their own table, so a sentence added there is picked up
        // without a change here.
        for (const char* sentence : showcase::kNoteSentences) keys.insert(sentence);
        return keys;
    }

    // The character that was current before the test, copied in SetUp.
    std::string character_;
};

// A failure told in English to a Chinese or Japanese player is no message to them: each failure
// sentence has its own text in every language, with the same places for what it names.
TEST_F(ShownKeys, EveryFailureMessageIsTranslatedInEveryLanguage) {
    const KeySet keys = failureMessageKeys();
    // This note is not named in the list above and comes in through the loop over the import
    // notes, so its presence shows that the loop ran over real data.
    ASSERT_TRUE(keys.count(showcase::kNoteAboveHighest));
    test_support::expectTranslatedInEveryLanguage(keys);
}

// Works in two steps: first it proves that each gatherer found something known, then it looks up
// every gathered key in every language file. Without the first step, an empty source would pass
// for a fully translated one.
TEST_F(ShownKeys, EveryLanguageHasEveryKeyTheDataCanShow) {
    const std::map<std::string, KeySet> keys = gatherKeys();
    // Each gatherer reaches its source: these keys are among what it finds.
    const struct {
        const char* kind;
        // Keys are compared exactly. The trailing space in "Echoing Ballad1: Crit DMG + " and in
        // "the service answered " is part of the key.
        const char* key;
    } samples[] = {
        {"enemy names", "Pyro Samachurl"},
        {"enemy names", "Rimebiter Bathysmal Vishap Hatchling"},
        {"buff list",
         "Constellation1: Enemies hit by a Charge Level 2 Frostflake Arrow Cryo RES - 15%"},
        {"weapon options", "Echoing Ballad1: Crit DMG + "},
        {"set options", "Electro RES"},
        {"manual adjustments", "Bonus Crit Rate"},
        {"team buffs", "Enemy GEO res"},
        {"character options", "Constellation"},
        {"set names", "Thundersoother"},
        {"damage rows", "Frostflake Arrow"},
        {"damage rows", "Expectation"},
        {"breakdown legends", "Basic Panel"},
        {"damage card", "Bennet(burst)"},
        {"analysis", "Analysis Target:"},
        {"error reasons", "the service answered "},
        {"error reasons", "Main stat"},
        {"failure messages", showcase::kNoteAboveHighest},
        {"failure messages", footer::kRecordFieldOutside},
    };
    // Each kind that gatherKeys fills has at least one sample here, and a new kind needs one as
    // well. The ASSERT stops the test when a kind is absent, since keys.at would throw on the next
    // line.
    for (const auto& sample : samples) {
        ASSERT_TRUE(keys.count(sample.kind)) << sample.kind;
        EXPECT_TRUE(keys.at(sample.kind).count(sample.key))
            << sample.kind << " lacks \"" << sample.key << "\"";
    }

    // English is checked along with the others, so a key missing from its own file is reported
    // too. An entry counts when it is a string that is not empty; whether it differs from the key
    // is not asked here.
    for (const char* code : {"en", "zh", "ja"}) {
        const nlohmann::json file = test_support::languageJson(code);
        for (const auto& [kind, kindKeys] : keys) {
            for (const std::string& key : kindKeys) {
                const auto text = file.find(key);
                // The end check must come first, because the iterator may not be dereferenced when
                // the key was not found. EXPECT lets the loop go on, so one run lists every
                // missing key.
                EXPECT_TRUE(text != file.end() && text->is_string() &&
                            !text->get<std::string>().empty())
                    << "langs/" << code << ".json lacks the " << kind << " key \"" << key << "\"";
            }
        }
    }
}

TEST_F(ShownKeys, EveryCharacterAndWeaponNamedInEnglishIsNamedInEveryLanguage) {
    const CharacterMap characters = CharacterManager::getCharacters();
    const WeaponMap weapons = WeaponManager::getWeapons();
    // The name checks below loop over these maps, so an empty or half-read map would pass with
    // little or nothing tested. The lower bounds rule that out.
    ASSERT_GT(characters.size(), 100u);
    ASSERT_GT(weapons.size(), 70u);
    // The custom weapon has no name in any language; every other record has one in all three.
    int named = 0;
    // English is not in this list because it decides which records are looked at: a record without
    // an English name is skipped, not reported.
    for (const char* code : {"zh", "ja"}) {
        for (const auto& [id, character] : characters) {
            if (character->getName("en").empty()) continue;
            ++named;
            EXPECT_FALSE(character->getName(code).empty()) << "character " << id << " " << code;
        }
        for (const auto& [id, weapon] : weapons) {
            if (weapon->getName("en").empty()) continue;
            ++named;
            EXPECT_FALSE(weapon->getName(code).empty()) << "weapon " << id << " " << code;
        }
    }
    // Each record with an English name is counted once per language, so the bound asks for more
    // than 170 such records. The smallest maps allowed above hold 101 characters and 71 weapons;
    // without the one nameless weapon that leaves 171 records, counted as 342, which is just over
    // 340.
    EXPECT_GT(named, 2 * 170) << "the records are read without their names";
}

}  // namespace
