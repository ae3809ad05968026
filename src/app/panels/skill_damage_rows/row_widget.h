// The base of the skill damage panel's rows, the texts a rebuild hands every row, and the text
// helpers the row kinds and the panel's headings share.
#pragma once

#include <QColor>
#include <QScrollArea>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/components/skill_damage/skill_damage_model.h"

class AnimatedBar;
class QLabel;
class QVBoxLayout;

namespace skill_damage_view {

// The texts every row of one rebuild shares: the captions of the value line, translated once.
struct RowTexts {
    std::array<QString, 3> captions;  // "Non-Crit:", "Expectation:", "Crit:"
};

// One row of the panel: its lines in a strip that scrolls sideways when the row is wider than
// its card. Each kind of row (R, L and P damage rows, S stat bars, H value lines) fills the
// strip with its own lines; apply() puts a row's new values into the same widgets.
class RowWidget : public QScrollArea {
    Q_OBJECT
  public:
    ~RowWidget() override;

    const std::string& key() const { return key_; }
    skill_damage::RowKind kind() const { return kind_; }
    // The label line as shown (empty for a value line without one).
    QString labelText() const;
    QColor labelColor() const;
    // The row's bar line, or null for a row without one.
    AnimatedBar* bar() const { return bar_; }

    // Shows `row`'s texts, colours and widths in place; bars glide there from where they are,
    // unless `animate` is false (a row built for the first time jumps there).
    virtual void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts,
                       bool animate) = 0;
    // Whether this widget, once applied, shows `row` as a widget made for it would: the same
    // lines, each of which apply() sets.
    virtual bool fits(const skill_damage::EvaluatedRow& row) const = 0;
    // Takes `row`'s key and kind for a new layout; apply() follows. The strip goes back to its
    // start unless `keepsPlace` (the same row shown again for the same build).
    void reuseFor(const skill_damage::EvaluatedRow& row, bool keepsPlace);
    // Scrolls the strip back to its left edge, where the label and the values stand.
    void showFromStart();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Forgets the scroll bar's height when its look may have changed.
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    // Skips fitting the strip to its lines again when a new text left their sizes as they were.
    bool viewportEvent(QEvent* event) override;
    // A strip of another width starts at its left edge: an offset kept from the old width
    // could leave only bars in view.
    void resizeEvent(QResizeEvent* event) override;

    RowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent);

    QVBoxLayout* lines() const { return lines_; }
    QLabel* addLabelLine();
    AnimatedBar* addBarLine(int layers);
    void setLabel(const skill_damage::EvaluatedRow& row);
    // After the bar's layers are set: jumps them to their widths unless `animate`, and widens
    // the strip to the longest bar.
    void finishBar(bool animate);

  private:
    std::string key_;
    skill_damage::RowKind kind_;
    QWidget* content_;
    QVBoxLayout* lines_;
    QLabel* label_ = nullptr;
    AnimatedBar* bar_ = nullptr;
    // The label pieces shown; none until the first apply() after being made or reused, which
    // sets the text whatever the pieces (an empty label included).
    std::optional<std::vector<skill_damage::LabelText>> labelPieces_;
    // The sideways bar's hinted height, -1 until asked; layouts ask for the row's hint many
    // times a pass, and a style-sheeted scroll bar works its height out anew on each question.
    mutable int barHeight_ = -1;
    // What the strip last fitted its scroll bar and lines to.
    struct Fit {
        QSize hint, minimumHint, minimum, maximum, size, viewport;
        bool operator==(const Fit&) const = default;
    };
    Fit fitted_;
    bool fittedKnown_ = false;
};

// The pixel size of a row's texts.
inline constexpr int kRowTextPixels = 15;
// The panel's page: the palest red of the material palette.
inline const QColor kPanelBackground = QColor::fromRgba(0xFFFFEBEE);
// The surface of the cards the rows stand on: white at 80 % opacity.
inline const QColor kCardSurface(255, 255, 255, 204);
// The rules a row adds to the theme's sheet for its sideways scroll bar: a groove and a dark thumb.
QString rowScrollBarRules();
// What the rows' texts are seen on: the card's surface over the page.
QColor rowBackground();

// The colour of a model colour.
QColor colorOf(skill_damage::Colour argb);
// A selectable plain text of `pixels` size that keeps the colour setTextColor() gives it.
QLabel* makeText(QWidget* parent, int pixels = kRowTextPixels);
// Gives a text of makeText() a line `factor` times its font size high (as a text style's line
// height does), instead of the font's own line spacing.
void setLineHeight(QLabel* label, double factor);
// Sets `text` only when it differs, so that an unchanged row lays nothing out again.
void setTextIfChanged(QLabel* label, const QString& text);
// Colours a text of makeText(), in a darker shade of the same hue where the colour would not
// read on rowBackground(); an invalid colour gives it back the panel's text colour.
void setTextColor(QLabel* label, const QColor& color);
// The colour a text of makeText() is shown in.
QColor textColor(const QLabel* label);
// The label pieces joined, the translatable ones translated.
QString labelText(const std::vector<skill_damage::LabelText>& pieces);

}  // namespace skill_damage_view
