#include "app/widgets/selectable_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "event_rest.h"
#include "platform_test_support.h"

namespace {

// Gives two labels the same change.
using Change = std::function<void(QLabel&)>;

// A label of each kind, set up alike: the one that remembers its answers and QLabel itself.
struct Pair {
    SelectableLabel cached;
    QLabel plain;

    Pair() {
        for (QLabel* label : {static_cast<QLabel*>(&cached), &plain}) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setText(QStringLiteral("Lv: 80"));
        }
    }

    void apply(const Change& change) {
        change(cached);
        change(plain);
    }

    // Compares every size answer a layout asks for, at the widths layouts try.
    void expectSameAnswers(const std::string& step) const {
        SCOPED_TRACE(step);
        EXPECT_EQ(cached.sizeHint(), plain.sizeHint());
        EXPECT_EQ(cached.minimumSizeHint(), plain.minimumSizeHint());
        for (int width : {0, 30, 60, 120, 400}) {
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
};

QFont withPixelSize(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

TEST(SelectableLabel, AnswersFollowEveryChangeOfTextFontAndSettings) {
    struct Step {
        const char* name;
        Change change;
    };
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
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label);
    row->addStretch();
    window.resize(600, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    const int shortWidth = label->width();
    for (const QString& text : {QStringLiteral("Critical Rate: 5.0% + 71.1% = 76.1%"),
                                QStringLiteral("Lv: 80"), QStringLiteral("Lv: 90")}) {
        label->setText(text);
        QLabel reference(text);
        reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int expected = reference.sizeHint().width();
        EXPECT_TRUE(waitUntil([&] { return label->width() == expected; }))
            << text.toStdString() << ": " << label->width() << " wide, not " << expected;
    }
    EXPECT_EQ(label->width(), shortWidth);
}

// What a label shows, painted the way the window paints it.
QImage shown(QWidget& window, QLabel& label) {
    return window.grab(label.geometry()).toImage();
}

TEST(SelectableLabel, PaintsANewTextAsQLabelDoes) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cached = new SelectableLabel(&window);
    auto* plain = new QLabel(&window);
    for (QLabel* label : {static_cast<QLabel*>(cached), plain}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setFixedSize(220, 30);
        label->setText(QStringLiteral("Non-Crit: 718.6"));
        column->addWidget(label);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window was not shown";
    for (const QString& text :
         {QStringLiteral("Non-Crit: 1437.2"), QStringLiteral("Expectation: 1984.1"), QString()}) {
        cached->setText(text);
        plain->setText(text);
        EXPECT_TRUE(waitUntil([&] { return shown(window, *cached) == shown(window, *plain); }))
            << text.toStdString();
    }
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int count = 0;
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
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
    label->setSelection(0, 0);
    EXPECT_TRUE(waitUntil([&] { return paints.count > 0; })) << "the selection was not painted";
    label->setSelection(0, 8);
    QTest::keySequence(label, QKeySequence::Copy);
    EXPECT_TRUE(waitUntil([] {
        return QApplication::clipboard()->text() == QStringLiteral("Critical");
    })) << QApplication::clipboard()->text().toStdString();
}

}  // namespace
