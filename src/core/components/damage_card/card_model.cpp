/*
 * Gathers the contents of the damage card into one `CardModel` of finished texts, image paths and
 * label pieces. buildCardModel takes the computed totals and the grade from `Variables` and the
 * player's choices from `GlobalState`, both through the context, and formats them with the small
 * helpers above it; buffChips and signatureLines add further parts. The totals are not
 * recalculated here, so the `Variables` must be up to date before the call. Labels stay split into
 * pieces marked for translation or not, which leaves the translating to whoever uses the model.
 */
#include "core/components/damage_card/card_model.h"

#include <cstdio>

#include "core/app_version.h"
#include "core/characters/character_manager.h"
#include "core/game/constant_tables.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "core/weapons/weapon_manager.h"

namespace damage_card {

namespace {

LabelText k(std::string translationKey) {
    return {std::move(translationKey), true};
}
LabelText t(std::string shown) {
    return {std::move(shown), false};
}

// The plain form: an integer in digits, a double in its shortest text keeping ".0".
std::string plain(std::int64_t value) {
    // The argument type picks the overload. A plain int converts equally well to both, which makes
    // the call ambiguous, so pass a std::int64_t or a double.
    return util::wholeText(value);
}
std::string plain(double value) {
    return util::shortestText(value);
}

// `total` is printed as given, not summed here: 1234.4 with basic 800 and bonus 434.4 gives "1234"
// and "800 + 434". Total and bonus are shortened separately, so the printed figures need not add
// up exactly.
StatRow stackedRow(std::string labelKey, double total, std::int64_t basic, double bonus) {
    return {{k(std::move(labelKey))},
            util::fixedText(total, 0),
            plain(basic) + " + " + util::fixedText(bonus, 0)};
}

StatRow percentRow(std::string labelKey, double value) {
    // `value` is already in percent, so 52.34 shows as "52.3%".
    return {{k(std::move(labelKey))}, util::fixedText(value, 1) + "%", {}, true};
}

ArtifactBox artifactBox(ArtifactType piece, const GlobalState& state) {
    ArtifactBox box;
    box.piece = piece;
    box.backgroundImage = std::string(info(piece).icon);
    const ArtifactAttr main = state.getArtifactMainAttr(piece);
    box.main = {{k(std::string(info(main).label))},
                plain(state.getMainArtifactAttrValue(piece, main))};
    const ArtifactAttribute& attribute = state.getArtifactAttribute(piece);
    for (const ArtifactAttr attr : allArtifactAttrs()) {
        // Only attributes that are switched on become sub rows, in the order of
        // allArtifactAttrs().
        if (!attribute.isAttrOn(attr)) continue;
        box.subs.push_back(
            {{k(std::string(info(attr).label))},
             plain(attribute.getAttrValue(attr)) + (info(attr).isPercent ? "%" : "")});
    }
    return box;
}

std::string characterName(std::string_view id, std::string_view languageCode) {
    const CharacterPtr character = CharacterManager::findCharacter(id);
    return character ? character->getName(languageCode) : std::string();
}

std::string setImage(std::string_view setName) {
    // Every set has an image, and the empty name stands for a set the program does not know.
    if (const auto image = findArtifactSetImage(setName)) return std::string(*image);
    return std::string(findArtifactSetImage("").value_or(""));
}

}  // namespace

CardModel buildCardModel(const skill_damage::EvalContext& context, std::string_view languageCode) {
    const Variables& v = context.vars;
    const GlobalState& state = context.state;
    CardModel card;
    card.constellation = "C" + plain(state.cons());
    card.level = "Lv " + plain(state.level());
    card.refinement = "R" + plain(state.weaponRef());
    card.weaponLevel = "LV " + plain(state.weaponLv());
    card.talents = {plain(state.natkLv()), plain(state.eskillLv()), plain(state.eburstLv())};

    // An id without a match leaves the image at its default, and the card is still built. The
    // picture follows v.currentcharacter while the footer name follows state.currentCharacter(),
    // so both must hold the same id for the card to show one character throughout.
    if (const CharacterPtr character = CharacterManager::findCharacter(v.currentcharacter)) {
        card.characterImage = character->entity.imagelargeurl.get();
    }
    if (const WeaponPtr weapon = WeaponManager::findWeapon(state.weaponSelect())) {
        card.weaponImage = weapon->entity.imageurl.get();
    }
    card.firstSetImage = setImage(state.artifactSetA());
    card.secondSetImage = setImage(state.artifactSetB());

    card.stats = {stackedRow("ATK", v.totalatk, v.basicatk, v.bonusatk),
                  stackedRow("HP", v.totalhp, v.basichp, v.bonushp),
                  stackedRow("DEF", v.totaldef, v.basicdef, v.bonusdef),
                  percentRow("Energy Recharge", v.totalERpercent),
                  percentRow("Critical Rate", v.totalCRpercent),
                  percentRow("Critical Damage", v.totalCDpercent),
                  StatRow{{k("Elemental Mastery")},
                          util::fixedText(static_cast<double>(v.totalEM), 0),
                          {},
                          true}};

    for (std::size_t i = 0; i < card.artifacts.size(); ++i) {
        card.artifacts[i] = artifactBox(allArtifactTypes()[i], state);
    }

    // With rankallpt empty only the result text is kept and the points stay blank. Otherwise the
    // five parts are joined, for example as "5+3+8+0+2".
    if (v.rankallpt.empty()) {
        card.grade = {v.rankresult, "", "", false};
    } else {
        card.grade = {v.rankresult, v.rankallpt,
                      v.rankstat1pt + "+" + v.rankstat2pt + "+" + v.rankstat3pt + "+" +
                          v.rankstat4pt + "+" + v.rankstat5pt,
                      true};
    }

    // A null result is allowed for: the chip then keeps its label and ends in an empty,
    // untranslated name.
    const EnemyType* enemy = findEnemy(static_cast<int>(state.enemyType()));
    card.enemyChips = {
        Chip{{k("Enemytype"), t(": "), enemy ? k(std::string(enemy->name)) : t(std::string())}},
        Chip{{k("EnemyLv"), t(": "), t(plain(state.enemyLevel()))}}};
    card.buffChips = buffChips(context);
    // Must come after buffChips is filled, as it only records whether that list is empty.
    card.noBuffs = card.buffChips.empty();
    if (!v.cardnote.empty()) card.note = {k("Note:"), t(v.cardnote)};

    card.footerTitle = {k("Character Damage Card"),
                        t(" Made by "),
                        k("title"),
                        t(" ver "),
                        t(characterName(state.currentCharacter(), languageCode)),
                        t(std::string(kAppVersion))};
    card.footerSearch = {t("\""), k("title"), t(" "), k("Suldane"), t("\"")};

    card.lines = signatureLines(context);
    return card;
}

std::string cardImageName(std::string_view characterId, const LocalTime& time) {
    char stamp[32];
    // Each field is zero-padded, so 7:08:09 adds "070809" and the names of one character sort by
    // time. Two cards of one character within the same second get the same name.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return std::string(characterId) + stamp;
}

}  // namespace damage_card
