/*
 * Holds SelectableLabel to QLabel's behaviour by putting both through the same settings and
 * comparing what they report and show: size answers, pixels and selection. Small cases build the
 * two labels side by side; the program's own window then supplies real labels, each compared with
 * a QLabel twin made on the spot. Since layouts and repaints follow a change only once events are
 * handled, checks on a shown window mostly wait for a condition instead of testing it at once. The
 * labels' paint counter also tells whether a text took the kept layout or QLabel's own painting,
 * which equal pixels alone cannot show.
 */
#include "app/widgets/selectable_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_root.h"
#include "app/dialogs/import_dialog.h"
#include "event_rest.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace {

// Gives two labels the same change.
using Change = std::function<void(QLabel&)>;

// A label of each kind, set up alike: the one that remembers its answers and QLabel itself.
struct Pair {
    SelectableLabel cached;
    QLabel plain;

    // The cast gives both pointers one type; without it the braced list has no common element type
    // for the loop to deduce.
    Pair() {
        for (QLabel* label : {static_cast<QLabel*>(&cached), &plain}) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setText(QStringLiteral("Lv: 80"));
        }
    }

    // The change is called once for each label, so it must work from the label it is handed, as
    // the font step does with l.font(), and keep no state between the two calls. Changes add up:
    // nothing resets the pair.
    void apply(const Change& change) {
        change(cached);
        change(plain);
    }

    // Compares every size answer a layout asks for, at the widths layouts try.
    void expectSameAnswers(const std::string& step) const {
        // Names the step in every failure below, including those inside the width loop, which add
        // only the width.
        SCOPED_TRACE(step);
        EXPECT_EQ(cached.sizeHint(), plain.sizeHint());
        EXPECT_EQ(cached.minimumSizeHint(), plain.minimumSizeHint());
        for (int width : {0, 30, 60, 120, 400}) {
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
};

// The program's window as the program opens it: the Fusion style, the program's font and theme,
// in English, 1400 wide. Its labels are the table the comparisons with QLabel end on.
class ProgramWindow {
  public:
    // The members are initialized before this body runs, so style_ already holds the name of the
    // earlier style when Fusion replaces it. Catalogs, session and style are all set before
    // AppRoot is built, so its widgets are created under them.
    ProgramWindow() {
        shell_test::ensureCatalogs();
        ImportDialog::resetSessionForTests();
        QApplication::setStyle(QStringLiteral("Fusion"));
        root_ = std::make_unique<AppRoot>();
        root_->resize(1400, 900);
        root_->show();
        shell_test::settle();
    }
    // The window goes first and pending events are settled, so no widget of it is left to be
    // restyled when the earlier style returns. language_ and look_ are destroyed after this body,
    // in reverse order of declaration.
    ~ProgramWindow() {
        root_.reset();
        shell_test::settle();
        QApplication::setStyle(style_);
        ImportDialog::resetSessionForTests();
    }

    // Its selectable labels on screen that show a text.
    std::vector<SelectableLabel*> labels() const {
        std::vector<SelectableLabel*> shown;
        // The search goes through all levels of children and also finds classes derived from
        // SelectableLabel. A label counts as visible even when it is scrolled out of sight or
        // covered. The pointers belong to the window and are valid only while it lives.
        for (SelectableLabel* label : root_->findChildren<SelectableLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) shown.push_back(label);
        }
        return shown;
    }

  private:
    shell_test::RestoreLook look_;
    shell_test::ScopedLanguage language_{"en_US"};
    // Read while the members are initialized, which is why the style can be changed in the
    // constructor's body and still be put back.
    QString style_ = QApplication::style()->name();
    std::unique_ptr<AppRoot> root_;
};

// A QLabel shown in the place of `label` and set up alike: the same parent, so that the same
// style sheets reach it, the same name and properties for their selectors, the same text and
// settings.
std::unique_ptr<QLabel> twinOf(const QLabel& label) {
    // The twin has two owners, its parent and the returned pointer. The pointer must go first, or
    // the parent would delete the twin and the pointer would delete it again; the callers keep it
    // for one loop round, inside the window's lifetime.
    auto twin = std::make_unique<QLabel>(label.parentWidget());
    twin->setObjectName(label.objectName());
    // Copied before the style sheet is set and the twin is polished, so that selectors on a
    // property's value match from the start.
    for (const QByteArray& name : label.dynamicPropertyNames()) {
        twin->setProperty(name.constData(), label.property(name.constData()));
    }
    // Only a palette set on the label itself is copied. An inherited one reaches the twin through
    // the parent; copying it would turn inherited colours into explicit ones.
    if (label.testAttribute(Qt::WA_SetPalette)) twin->setPalette(label.palette());
    twin->setStyleSheet(label.styleSheet());
    twin->setTextFormat(label.textFormat());
    twin->setTextInteractionFlags(label.textInteractionFlags());
    twin->setAlignment(label.alignment());
    twin->setWordWrap(label.wordWrap());
    twin->setMargin(label.margin());
    twin->setIndent(label.indent());
    twin->setContentsMargins(label.contentsMargins());
    twin->setFrameStyle(label.frameStyle());
    twin->setLineWidth(label.lineWidth());
    twin->setMidLineWidth(label.midLineWidth());
    twin->setSizePolicy(label.sizePolicy());
    twin->setMinimumSize(label.minimumSize());
    twin->setMaximumSize(label.maximumSize());
    twin->setLayoutDirection(label.layoutDirection());
    twin->setForegroundRole(label.foregroundRole());
    twin->setBackgroundRole(label.backgroundRole());
    twin->setAutoFillBackground(label.autoFillBackground());
    // Asks whether the label is disabled in its own right, relative to its parent. A disabled
    // parent disables the twin anyway, and isEnabled() would mix the two.
    twin->setEnabled(label.isEnabledTo(label.parentWidget()));
    twin->setText(label.text());
    // Follows the size limits, which bound any geometry given. The twin is not added to the
    // parent's layout, so it keeps this place and size.
    twin->setGeometry(label.geometry());
    // The font the label shows, whole, given after the style sheet's polish, which would take the
    // parent's family: a label styled before its parent's font changed keeps the family of then.
    twin->ensurePolished();
    QFont font = label.font();
    // Marks every property of the font as set explicitly, so that setFont takes none of them from
    // the parent. The mask of label.font() covers just the properties set on the way to it.
    font.setResolveMask(QFont::AllPropertiesResolved);
    twin->setFont(font);
    // A child made after its parent was shown stays hidden until it is shown itself. It then lies
    // on top of the label, which does no harm because the callers grab each widget by itself.
    twin->show();
    return twin;
}

std::string describe(const QLabel& label) {
    return "label \"" + label.objectName().toStdString() + "\" showing \"" +
           label.text().toStdString() + "\"";
}

// At least how many selectable labels the program's window shows on opening.
constexpr std::size_t kProgramLabels = 50;

QFont withPixelSize(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

TEST(SelectableLabel, AnswersFollowEveryChangeOfTextFontAndSettings) {
    struct Step {
        const char* name;
        Change change;
    };
    // The order matters, since each step builds on the ones before. The second step returns to a
    // text already measured, wrapping is on before the text that needs it, and the style sheet's
    // 22 px font meets the 30 px font set earlier.
    const std::vector<Step> steps = {
        {"longer text", [](QLabel& l) { l.setText(QStringLiteral("Lv: 80 / 90 (ascended)")); }},
        {"earlier text again", [](QLabel& l) { l.setText(QStringLiteral("Lv: 80")); }},
        {"wrapping", [](QLabel& l) { l.setWordWrap(true); }},
        {"text to wrap",
         [](QLabel& l) { l.setText(QStringLiteral("Energy Recharge: 100.0% + 0.0% = 100.0%")); }},
        {"bigger font", [](QLabel& l) { l.setFont(withPixelSize(l.font(), 30)); }},
        {"margin", [](QLabel& l) { l.setMargin(7); }},
        {"indent", [](QLabel& l) { l.setIndent(12); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(3, 4, 5, 6); }},
        {"minimum width", [](QLabel& l) { l.setMinimumWidth(90); }},
        {"alignment", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignTop); }},
        {"rich text", [](QLabel& l) { l.setText(QStringLiteral("<b>DMG</b>: 484.2")); }},
        {"style sheet padding and font",
         [](QLabel& l) { l.setStyleSheet(QStringLiteral("padding: 9px; font-size: 22px;")); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
        {"selectable by keyboard too",
         [](QLabel& l) {
             l.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
         }},
        {"not selectable", [](QLabel& l) { l.setTextInteractionFlags(Qt::NoTextInteraction); }},
        {"empty text", [](QLabel& l) { l.setText(QString()); }},
    };
    Pair pair;
    // Asking before the first change also gives the label answers to remember, so one that is kept
    // too long shows up in the next step.
    pair.expectSameAnswers("at first");
    for (const Step& step : steps) {
        pair.apply(step.change);
        pair.expectSameAnswers(step.name);
    }
}

TEST(SelectableLabel, ItsWidthInALayoutFollowsItsText) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new SelectableLabel(QStringLiteral("Lv: 80"), &window);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With a fixed policy the layout gives the label exactly the width of its size hint, and the
    // stretch takes up the rest of the row. This makes the width a direct reading of the hint.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label);
    row->addStretch();
    window.resize(600, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    // Compared at the end with the width for "Lv: 90", so it relies on 8 and 9 being equally wide
    // in the label's font.
    const int shortWidth = label->width();
    for (const QString& text : {QStringLiteral("Critical Rate: 5.0% + 71.1% = 76.1%"),
                                QStringLiteral("Lv: 80"), QStringLiteral("Lv: 90")}) {
        label->setText(text);
        // Has no parent and so uses the application's default font, as the label does while
        // nothing sets a font or style sheet on the window.
        QLabel reference(text);
        reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int expected = reference.sizeHint().width();
        // setText only asks for a new layout; the width changes when the layout handles that
        // request, so it cannot be checked straight away.
        EXPECT_TRUE(waitUntil([&] { return label->width() == expected; }))
            << text.toStdString() << ": " << label->width() << " wide, not " << expected;
    }
    EXPECT_EQ(label->width(), shortWidth);
}

// What a label shows, painted the way the window paints it.
QImage shown(QWidget& window, QLabel& label) {
    // Grabs the window's area and not the label alone, so the window's background behind the text
    // is part of the image. The geometry is in the parent's coordinates, so the label must be a
    // direct child of the window.
    return window.grab(label.geometry()).toImage();
}

TEST(SelectableLabel, PaintsANewTextAsQLabelDoes) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cached = new SelectableLabel(&window);
    auto* plain = new QLabel(&window);
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Equal fixed sizes keep the two images comparable; with different sizes they could never
        // be equal.
        label->setFixedSize(220, 30);
        label->setText(QStringLiteral("Non-Crit: 718.6"));
        column->addWidget(label);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    // Ending on an empty text checks that the earlier text is wiped out and not left standing.
    for (const QString& text :
         {QStringLiteral("Non-Crit: 1437.2"), QStringLiteral("Expectation: 1984.1"), QString()}) {
        cached->setText(text);
        plain->setText(text);
        EXPECT_TRUE(waitUntil([&] { return shown(window, *cached) == shown(window, *plain); }))
            << text.toStdString();
    }
}

// One way of dressing a label for the comparison below. A look that wraps in a narrow box may
// hold a word wider than the box, which only QLabel's document lays out.
struct Look {
    const char* name;
    std::function<void(QLabel&)> dress;
    // Loosens just the check on which way the text was painted. The pixels must still match.
    bool mayNeedTheDocument = false;
};

// Paints `text` in a SelectableLabel and in a QLabel dressed alike, side by side in one window
// under `sheet`, and tells whether the two show the same pixels.
bool paintsAlike(const QString& text, const Look& look, const QFont& font, const QString& sheet,
                 QString* why) {
    QWidget window;
    window.setStyleSheet(sheet);
    window.resize(620, 120);
    auto* cached = new SelectableLabel(&window);
    auto* plain = new QLabel(&window);
    int x = 4;
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setFont(font);
        label->setText(text);
        // The boxes cover x 4 to 293 and 314 to 603 of the 620 wide window, so they do not
        // overlap. The dressing comes last and may override the font, size or alignment, but a
        // resize keeps the box's corner in place.
        label->setGeometry(x, 7, 290, 40);
        look.dress(*label);
        x += 310;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        *why = QStringLiteral("the window was not shown");
        return false;
    }
    // Painted once more after a change of text too, from the layout the label keeps.
    for (const QString& shownText : {text, text + QStringLiteral(" 9"), text}) {
        cached->setText(shownText);
        plain->setText(shownText);
        if (!waitUntil([&] { return shown(window, *cached) == shown(window, *plain); }, 2000)) {
            *why = QStringLiteral("differs showing \"%1\"").arg(shownText);
            return false;
        }
    }
    // Rich text goes through QLabel's own painting; every other text through the kept layout,
    // unless a word wider than the box is wrapped.
    const bool rich = cached->textFormat() != Qt::PlainText && Qt::mightBeRichText(text);
    // For such a look either way of painting a plain text is accepted, and the pixels have already
    // been compared. Rich text still goes on to the check below.
    if (look.mayNeedTheDocument && !rich) return true;
    // True when the way taken is the wrong one. A plain text with 3 plain paints gives true ==
    // false and passes; with none it gives false == false and fails. A rich text with none gives
    // false == true and passes.
    if ((cached->plainPaints() > 0) == rich) {
        *why = rich ? QStringLiteral("rich text was painted as plain text")
                    : QStringLiteral("the text was not painted from the kept layout");
        return false;
    }
    return true;
}

TEST(SelectableLabel, PaintsPlainTextPixelForPixelAsQLabel) {
    const std::vector<Look> looks = {
        {"as made", [](QLabel&) {}},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"right, top", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignTop); }},
        {"left, bottom", [](QLabel& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignBottom); }},
        {"centred in an odd height",
         [](QLabel& l) {
             l.setAlignment(Qt::AlignCenter);
             // Makes the box 287 by 23, both odd, so that centring may leave half a pixel, which
             // both labels must round the same way.
             l.resize(l.width() - 3, 23);
         }},
        {"narrower than its text",
         [](QLabel& l) {
             l.setAlignment(Qt::AlignCenter);
             // For a text wider than 37 pixels the space left for centring is negative, so the
             // text is cut at both sides.
             l.resize(37, 21);
         }},
        {"narrow, left", [](QLabel& l) { l.resize(41, 17); }},
        {"margin and indent",
         [](QLabel& l) {
             l.setMargin(3);
             l.setIndent(9);
         }},
        {"framed", [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(5, 2, 1, 6); }},
        {"own colour",
         [](QLabel& l) {
             // Starts from the label's palette and changes one colour. Under the sheets that set a
             // colour too, both ways of colouring meet in one label.
             QPalette palette = l.palette();
             palette.setColor(QPalette::WindowText, QColor(0x12, 0x80, 0x3a));
             l.setPalette(palette);
         }},
        {"wrapping", [](QLabel& l) { l.setWordWrap(true); }},
        {"wrapping, centred, narrow",
         [](QLabel& l) {
             l.setWordWrap(true);
             l.setAlignment(Qt::AlignCenter);
             // This look is not marked as needing the document, so 96 pixels must hold the widest
             // word at the largest font, 20 px. A narrower box or a longer word in the texts could
             // fail the check on the way of painting.
             l.resize(96, 61);
         }},
        {"wrapping, right, narrow",
         [](QLabel& l) {
             l.setWordWrap(true);
             l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             l.resize(71, 75);
         },
         true},
        {"wrapping a word wider than the box",
         [](QLabel& l) {
             l.setWordWrap(true);
             l.setAlignment(Qt::AlignCenter);
             l.resize(28, 80);
         },
         true},
        {"plain text format",
         [](QLabel& l) {
             l.setTextFormat(Qt::PlainText);
             l.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
         }},
    };
    // The text with a space at each end checks that outer spaces are kept when it is aligned,
    // centred or wrapped.
    const std::vector<QString> texts = {
        QStringLiteral("Non-Crit: 1437.2"),
        QStringLiteral("76.1%"),
        QStringLiteral("\u66b4\u51fb\u4f24\u5bb3: 88.4%"),
        QStringLiteral("\u4f1a\u5fc3\u30c0\u30e1\u30fc\u30b8 Lv: 90"),
        QStringLiteral(" Energy Recharge: 100.0% "),
        QStringLiteral("ATK <b> 5"),
    };
    const std::vector<QString> sheets = {QString(), QStringLiteral("QLabel { color: black; }"),
                                         QStringLiteral("QLabel { color: #3b6cc2; }")};
    std::vector<QFont> fonts;
    for (const char* language : {"en", "ja"}) {
        for (int pixels : {11, 14, 15, 20}) {
            QFont font = applicationFont(QString::fromLatin1(language));
            font.setPixelSize(pixels);
            if (pixels == 20) font.setWeight(QFont::Medium);
            fonts.push_back(font);
        }
    }
    // Runs 8 fonts, 3 sheets, 16 looks and 6 texts, 2304 windows in all, so each added entry in a
    // list multiplies the work.
    for (const QFont& font : fonts) {
        for (const QString& sheet : sheets) {
            for (const Look& look : looks) {
                for (const QString& text : texts) {
                    QString why;
                    EXPECT_TRUE(paintsAlike(text, look, font, sheet, &why))
                        << look.name << ", " << text.toStdString() << ", "
                        << font.family().toStdString() << " " << font.pixelSize() << "px, sheet \""
                        << sheet.toStdString() << "\": " << why.toStdString();
                }
            }
        }
    }

    // The labels of the program's window, with their texts, fonts, colours and settings, each
    // beside a QLabel set up alike.
    ProgramWindow program;
    // Collected once, before a twin exists. The loop then has one twin alive at a time.
    const std::vector<SelectableLabel*> labels = program.labels();
    // Without a lower bound, a window that showed no labels would pass, as the loop would compare
    // nothing.
    EXPECT_GE(labels.size(), kProgramLabels) << "the window shows fewer texts than it did";
    for (SelectableLabel* label : labels) {
        const std::unique_ptr<QLabel> twin = twinOf(*label);
        // grab() paints the widget at once, so no waiting is needed here.
        EXPECT_EQ(label->grab().toImage(), twin->grab().toImage()) << describe(*label);
    }
}

// Measured without QLabel's document, an unwrapped plain text gives QLabel's own size answers.
TEST(SelectableLabel, MeasuresUnwrappedPlainTextAsQLabelDoes) {
    // Failures name a dress by its index from 0: "dress 3" is the margin of 3 with the indent of
    // 9. None of them turns on wrapping, which this test leaves out.
    const std::vector<Change> dresses = {
        [](QLabel&) {},
        [](QLabel& l) { l.setAlignment(Qt::AlignCenter); },
        [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignTop); },
        [](QLabel& l) {
            l.setMargin(3);
            l.setIndent(9);
        },
        [](QLabel& l) {
            l.setMargin(2);
            l.setIndent(5);
            l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        },
        [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); },
        [](QLabel& l) {
            l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l.setLineWidth(3);
            l.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        },
        [](QLabel& l) { l.setContentsMargins(5, 2, 1, 6); },
        [](QLabel& l) { l.setMinimumSize(120, 30); },
        [](QLabel& l) { l.setStyleSheet(QStringLiteral("padding: 3px 5px; font-size: 17px;")); },
        [](QLabel& l) { l.setTextFormat(Qt::PlainText); },
    };
    const std::vector<QString> texts = {
        QStringLiteral("Non-Crit: 1437.2"),
        QStringLiteral("76.1%"),
        QStringLiteral("i"),
        QStringLiteral("\u66b4\u51fb\u4f24\u5bb3: 88.4%"),
        QStringLiteral("\u4f1a\u5fc3\u30c0\u30e1\u30fc\u30b8 Lv: 90"),
        QStringLiteral(" Energy Recharge: 100.0% "),
        QStringLiteral("ATK <b> 5"),
        QStringLiteral("Critical Damage:88.4% + 0.0% = 88.4%"),
    };
    for (const char* language : {"en", "ja"}) {
        for (int pixels : {11, 14, 15, 20, 21}) {
            QFont font = applicationFont(QString::fromLatin1(language));
            font.setPixelSize(pixels);
            if (pixels == 20) font.setWeight(QFont::Medium);
            if (pixels == 21) font.setWeight(QFont::Bold);
            for (std::size_t d = 0; d < dresses.size(); ++d) {
                for (const QString& text : texts) {
                    // A fresh pair for each combination, and no size is asked before the dress is
                    // on, so the answers are measured anew and not carried over from an earlier
                    // case.
                    Pair pair;
                    pair.apply([&](QLabel& l) {
                        l.setFont(font);
                        l.setText(text);
                    });
                    pair.apply(dresses[d]);
                    pair.expectSameAnswers(language + std::string(" ") + std::to_string(pixels) +
                                           "px, dress " + std::to_string(d) + ", " +
                                           text.toStdString());
                }
            }
        }
    }

    // The labels of the program's window give the answers a QLabel set up alike gives; labels of
    // a kind that answers differently on purpose (captions that keep to one line) are left out.
    ProgramWindow program;
    std::size_t compared = 0;
    for (SelectableLabel* label : program.labels()) {
        // Compares the exact class at run time. A dynamic_cast would let derived classes through,
        // and the search that found the labels includes them.
        if (typeid(*label) != typeid(SelectableLabel)) continue;
        const std::unique_ptr<QLabel> twin = twinOf(*label);
        SCOPED_TRACE(describe(*label));
        EXPECT_EQ(label->sizeHint(), twin->sizeHint());
        EXPECT_EQ(label->minimumSizeHint(), twin->minimumSizeHint());
        // Adds the width the label really has in the window to the fixed ones.
        for (int width : {0, 30, 60, 120, 400, label->width()}) {
            EXPECT_EQ(label->heightForWidth(width), twin->heightForWidth(width)) << width;
        }
        ++compared;
    }
    // Counts the labels really compared, so those skipped for their class do not help to reach the
    // bound.
    EXPECT_GE(compared, kProgramLabels) << "the window shows fewer texts than it did";
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int count = 0;
    // The counter has no parent, so its owner must keep it for as long as paints are to be
    // counted. On destruction Qt drops it from the widget's filters.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Lets the event go on to the widget; returning true would swallow it and the widget would
        // not be painted.
        return false;
    }
};

TEST(SelectableLabel, MouseSelectionAndCopyingWorkOnTheTextShown) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new SelectableLabel(QStringLiteral("Lv: 80"), &window);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
    window.resize(400, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    label->setText(QStringLiteral("Critical Damage"));
    // The drag runs from the text's start to past its end.
    ASSERT_TRUE(waitUntil([&] { return label->width() > label->sizeHint().width() + 20; }));
    const QPoint start(label->contentsRect().left() + 1, label->height() / 2);
    const QPoint end(label->contentsRect().right() - 1, label->height() / 2);
    QTest::mousePress(label, Qt::LeftButton, {}, start);
    QTest::mouseMove(label, end);
    QTest::mouseRelease(label, Qt::LeftButton, {}, end);
    EXPECT_TRUE(waitUntil([&] {
        return label->selectedText() == QStringLiteral("Critical Damage");
    })) << label->selectedText().toStdString();
    // A change of selection is painted on its own, with no other change to bring it.
    ASSERT_TRUE(event_rest::comesToRest());
    PaintCounter paints(label);
    // A length of 0 clears the selection left by the drag. That is a visible change, so a paint
    // has to follow.
    label->setSelection(0, 0);
    EXPECT_TRUE(waitUntil([&] { return paints.count > 0; })) << "the selection was not painted";
    // Takes the 8 letters of "Critical" and leaves the rest, so a copy of the whole text would
    // fail. The copy replaces what the clipboard held.
    label->setSelection(0, 8);
    QTest::keySequence(label, QKeySequence::Copy);
    EXPECT_TRUE(waitUntil([] {
        return QApplication::clipboard()->text() == QStringLiteral("Critical");
    })) << QApplication::clipboard()->text().toStdString();
}

// A selection is drawn by QLabel's own painting, and goes when it is cleared.
TEST(SelectableLabel, ASelectionShowsAsQLabelShowsIt) {
    QWidget window;
    window.resize(400, 60);
    auto* cached = new SelectableLabel(QStringLiteral("Critical Damage"), &window);
    auto* plain = new QLabel(QStringLiteral("Critical Damage"), &window);
    int x = 0;
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setGeometry(x, 10, 180, 30);
        x += 200;
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    const QImage unselected = shown(window, *cached);
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) label->setSelection(0, 8);
    // The second condition is needed because two labels that both fail to show the selection would
    // also look the same.
    EXPECT_TRUE(waitUntil([&] {
        return shown(window, *cached) == shown(window, *plain) &&
               shown(window, *cached) != unselected;
    })) << "the selection is not shown as QLabel shows it";
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) label->setSelection(0, 0);
    // Compares with the image taken before selecting, so the label must return to exactly its
    // first pixels, not just to what QLabel shows now.
    EXPECT_TRUE(waitUntil([&] { return shown(window, *cached) == unselected; }))
        << "the cleared selection still shows";
}

}  // namespace
