// The "Basic Panel": ATK, HP, DEF, Energy Recharge, shield strength and healing, each broken into
// its sources in a scrolling block; and the row generators its sections share.
#include "core/components/breakdown/basic_attribute_rows.h"
#include "core/game/material_palette.h"
#include "core/state/global_state.h"

namespace breakdown {

namespace basic_attribute {

namespace {

ColorSwatch familyOf(ArtifactType piece) {
    switch (piece) {
        case ArtifactType::flower:
            return material::yellow;
        case ArtifactType::plume:
            return material::pink;
        case ArtifactType::sands:
            return material::blueGrey;
        case ArtifactType::goblet:
            return material::purple;
        case ArtifactType::circlet:
            return material::teal;
    }
    // Reached only by a value outside the five cases; without it such a value would run off the
    // end of the function.
    return material::grey;
}

// Two facts drawn from the entry's source, main or sub stat and percent or flat, choose the row's
// id, getter, condition, label and number form. The lambdas run long after this call, so they
// capture piece, attr and the getter by value and never refer to stat or entry.
Row artifactRow(const ArtifactStat& stat, const PieceRow& entry) {
    const ArtifactType piece = entry.piece;
    const std::string pieceKey = "a" + std::to_string(static_cast<int>(piece) + 1);
    const ColorSwatch family = familyOf(piece);
    const bool percent =
        entry.source == ArtifactSource::subPercent || entry.source == ArtifactSource::mainPercent;
    // Defined by exclusion: every source other than the two sub kinds, mainAlways included, reads
    // the main stat.
    const bool main =
        entry.source != ArtifactSource::sub && entry.source != ArtifactSource::subPercent;
    const ArtifactAttr attr = percent ? stat.percent : stat.value;

    Row row;
    // Shade 0 stands for the family's main colour; any other number picks that shade from the
    // swatch.
    row.colour = entry.shade == 0 ? family.primary : family[entry.shade];
    row.bar = stat.bar;
    // A piece with enum value 0 gives "a1", so its percent sub stat row gets the id "a1subpct".
    row.id = pieceKey + (main ? "main" : "sub") + (percent ? "pct" : "");
    Value own;
    if (main) {
        own = [piece, attr](C c) { return c.state.getMainArtifactAttrValue(piece, attr); };
        // A piece's main stat can be one of several, so the row applies only while the chosen one
        // is attr. A mainAlways row gets no condition.
        if (entry.source != ArtifactSource::mainAlways) {
            row.when = [piece, attr](C c) { return c.state.getArtifactMainAttr(piece) == attr; };
        }
    } else {
        own = [piece, attr](C c) { return c.state.getArtifactAttribute(piece).getAttrValue(attr); };
        row.when = [piece, attr](C c) {
            return c.state.getArtifactAttribute(piece).isAttrOn(attr);
        };
    }
    if (percent) {
        row.label = {key(pieceKey), text("%("), number(own, NumberForm::shortest), text(")")};
        // The stat is in whole percent and the base is read at each evaluation: 20 on a base of
        // 1000 gives 200, while the label shows the 20 itself.
        row.value = [own, base = stat.liveBase](C c) { return own(c) * base(c) / 100; };
        row.form = NumberForm::oneDecimal;
    } else {
        row.label = {key(pieceKey)};
        if (!stat.suffix.empty()) row.label.push_back(text(stat.suffix));
        row.value = own;
        row.form = main ? stat.mainForm : stat.subForm;
    }
    return row;
}

// A base of 800, a bonus of 311.5 and a total of 1111.5 read "800 + 311.5 = 1111.5" after the
// header and colon. The total is a value of its own, not summed here, so the caller must pass one
// that agrees with the other two.
Label sumHeader(std::string headerKey, Value base, Value bonus, Value total) {
    return {key(std::move(headerKey)),
            text(":"),
            number(std::move(base), NumberForm::whole),
            text(" + "),
            number(std::move(bonus), NumberForm::oneDecimal),
            text(" = "),
            number(std::move(total), NumberForm::oneDecimal)};
}

}  // namespace

void appendArtifactRows(std::vector<Row>& rows, const ArtifactStat& stat,
                        std::span<const PieceRow> entries) {
    for (const PieceRow& entry : entries) rows.push_back(artifactRow(stat, entry));
}

void appendArtifactRows(std::vector<Row>& rows, const ArtifactStat& stat,
                        std::initializer_list<PieceRow> entries) {
    // The span only views the braced list's array, which lives until the call ends; the rows take
    // what they need from each entry by value.
    appendArtifactRows(rows, stat, std::span<const PieceRow>(entries.begin(), entries.size()));
}

Row ownRow(std::string id, Label label, Colour colour, Condition when, Value value, NumberForm form,
           BarSpec bar) {
    Row row;
    row.id = std::move(id);
    row.label = std::move(label);
    row.colour = colour;
    row.when = std::move(when);
    row.value = std::move(value);
    row.form = form;
    row.bar = std::move(bar);
    return row;
}

void appendTerms(std::vector<Row>& rows, stat_terms::Table table,
                 std::span<const std::string_view> ids, const BarSpec& bar) {
    // Rows follow the order of ids, not that of the table, and all get the same bar.
    for (std::string_view id : ids) rows.push_back(termRow(stat_terms::termById(table, id), bar));
}

void appendTerms(std::vector<Row>& rows, stat_terms::Table table,
                 std::initializer_list<std::string_view> ids, const BarSpec& bar) {
    appendTerms(rows, table, std::span<const std::string_view>(ids.begin(), ids.size()), bar);
}

// Fills in only the id and header; the caller appends the rows.
Section sumSection(std::string id, std::string headerKey, Value base, Value bonus, Value total) {
    Section section;
    section.id = std::move(id);
    section.header =
        sumHeader(std::move(headerKey), std::move(base), std::move(bonus), std::move(total));
    return section;
}

}  // namespace basic_attribute

namespace {

Panel makeBasicAttributePanel() {
    using namespace basic_attribute;
    Panel panel;
    panel.titleKey = "Basic Panel";
    panel.arrangement = Arrangement::scrolling;
    panel.sections.push_back(atkSection());
    // Held in a local first so that the gap can be set before the section is moved into the panel.
    // The order of the calls here is the order of the sections.
    Section hp = hpSection();
    hp.gapBefore = 10;
    panel.sections.push_back(std::move(hp));
    panel.sections.push_back(defSection());
    panel.sections.push_back(energyRechargeSection());
    panel.sections.push_back(shieldStrengthSection());
    panel.sections.push_back(healingSection());
    return panel;
}

}  // namespace

const Panel& basicAttributePanel() {
    // Built once, on the first call, and valid until the program ends. One constant panel can
    // serve changing builds because its artifact rows hold functions that read the state passed to
    // them, not finished numbers.
    static const Panel panel = makeBasicAttributePanel();
    return panel;
}

}  // namespace breakdown
