// A label whose text a user can select and copy, cheap to lay out again and again.
#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <utility>

class QPainter;
class QTextLayout;

// A QLabel with selectable text that remembers the sizes it was asked for. A selectable label keeps
// its text in a text document, and QLabel lays that document out twice for every size query (at
// the asked width, then back at its own), never keeps a height for a width, and forgets its
// hints on every new text. Window-wide layouts ask every label on each pass, so the label keeps
// the answers for the last few texts and widths it has shown; what it shows and how selection
// and copying work stay QLabel's own. While no text is selected, a paragraph of plain text is
// measured (unwrapped) and painted (wrapped or not) from a text layout the label keeps, pixel for
// pixel as QLabel does from its text document, which it would otherwise fill and lay out anew on
// every paint after a change.
class SelectableLabel : public QLabel {
    Q_OBJECT
  public:
    // Interaction flags stay QLabel's default; callers choose how the text can be selected.
    explicit SelectableLabel(QWidget* parent = nullptr);
    explicit SelectableLabel(const QString& text, QWidget* parent = nullptr);
    ~SelectableLabel() override;

    // The same answers QLabel gives for the present text, font and settings.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How many paints drew the text from the kept layout rather than through QLabel.
    int plainPaints() const { return plainPaints_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Everything besides the text that QLabel's size answers depend on.
    struct Settings {
        QFont font;
        QMargins contents;
        QSizePolicy policy;
        QSize minimum;
        QSize maximum;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int format = 0;
        int interaction = 0;
        int frame = 0;
        int direction = 0;
        bool operator==(const Settings& other) const;
    };
    // The answers for one text.
    struct Entry {
        QString text;
        QSize hint;
        QSize minimum;
        std::array<std::pair<int, int>, 8> heights;  // width, height; width -1 when unused
        int nextHeight = 0;
        bool unwrapped = false;  // the same height at every width
        unsigned used = 0;       // when it was last asked for; 0 when the entry is empty
    };

    Entry& entry() const;
    Settings settings() const;
    // Whether the text is one paragraph of plain text, left to right, with no mnemonic to
    // underline: what the label can measure and paint without QLabel's document.
    bool plainText() const;
    // Whether the text can be painted from the kept layout: plain, enabled, with nothing
    // selected or focused that QLabel's document would show.
    bool paintsPlainly() const;
    // The size QLabel gives a plain text that does not wrap.
    QSize plainSize() const;
    // The rectangle QLabel lays its document out in.
    QRect documentBox() const;
    // Lays the text out for `width` unless it is laid out so; false when only QLabel's document
    // can show it (a wrapped word wider than the box).
    bool layOutPlainly(int width);
    void paintPlainly(QPainter& painter, const QRect& box);

    // The layout of the text last painted plainly, with what it was laid out for.
    std::unique_ptr<QTextLayout> layout_;
    QString layoutText_;
    QFont layoutFont_;
    int layoutWidth_ = -1;
    int layoutFlags_ = 0;
    qreal layoutHeight_ = 0;
    bool layoutOverflows_ = false;
    int plainPaints_ = 0;

    mutable Settings settings_;
    mutable bool settingsKnown_ = false;
    mutable std::array<Entry, 4> entries_;
    mutable unsigned clock_ = 0;
};

// Drops the selection and focus of `label`, taken again for other text: a new label would show
// neither.
void startAfresh(QLabel* label);
