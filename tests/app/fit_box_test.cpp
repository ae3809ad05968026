#include "app/widgets/fit_box.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/widgets/deferred_work.h"
#include "event_rest.h"
#include "shell_test_support.h"

namespace {

// A row as the panels build them: a large label, a fixed-size button and a slider.
struct Row {
    QWidget window;
    QLabel* label;
    QPushButton* button;
    QSlider* slider;
    FitBox* box;

    explicit Row(FitBox::Fill fill = FitBox::Fill::stretch) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(12);
        label = new QLabel(QStringLiteral("Refinement: 5"), content);
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
        button = new QPushButton(QStringLiteral("Tap"), content);
        button->setFixedSize(200, 60);
        slider = new QSlider(Qt::Horizontal, content);
        slider->setMinimumWidth(120);
        line->addWidget(label);
        line->addWidget(button);
        line->addWidget(slider, 1);
        box = new FitBox(content, fill);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(box);
        column->addStretch();
    }

    void resize(int width) {
        window.resize(width, 300);
        if (!window.isVisible()) window.show();
        shell_test::settle();
    }
    int labelTextWidth() const { return label->fontMetrics().horizontalAdvance(label->text()); }
};

}  // namespace

TEST(FitBox, ShrinksTheWholeRowToANarrowBoxAndRestoresItWhenWideAgain) {
    Row row;
    row.resize(900);
    const int natural = row.box->naturalWidth();
    ASSERT_LT(natural, 900);
    EXPECT_DOUBLE_EQ(row.box->scale(), 1.0);
    EXPECT_EQ(row.button->size(), QSize(200, 60));
    // Stretched across the box when there is room.
    EXPECT_EQ(row.box->content()->width(), row.box->width());
    const QFont fullFont = row.label->font();

    row.resize(natural / 2);
    EXPECT_LT(row.box->scale(), 0.6);
    EXPECT_GT(row.box->scale(), 0.4);
    // Everything fits: the content's own wish, the label's text and the fixed button.
    EXPECT_LE(row.box->content()->sizeHint().width(), row.box->width());
    EXPECT_LE(row.labelTextWidth(), row.label->contentsRect().width());
    EXPECT_LE(row.button->geometry().right(), row.box->content()->width());
    EXPECT_LT(row.button->width(), 200);
    EXPECT_NEAR(double(row.button->width()) / row.button->height(), 200.0 / 60.0, 0.1);
    EXPECT_LT(QFontInfo(row.label->font()).pixelSize(), 20);
    // The box is only as high as the shrunken content.
    EXPECT_LT(row.box->height(), 60 + 8);

    row.resize(900);
    EXPECT_DOUBLE_EQ(row.box->scale(), 1.0);
    EXPECT_EQ(row.button->size(), QSize(200, 60));
    EXPECT_EQ(QFontInfo(row.label->font()).pixelSize(), QFontInfo(fullFont).pixelSize());
}

TEST(FitBox, TextsThatInheritTheirFontShrinkUnderAnApplicationStyleSheet) {
    // The application's style sheet can keep a parent's new font from reaching its children.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QScrollBar { width: 10px; }"));
    Row row;
    auto* plain = new QLabel(QStringLiteral("Star: 5"), row.box->content());
    row.box->content()->layout()->addWidget(plain);
    row.resize(200);
    ASSERT_LT(row.box->scale(), 0.6);
    EXPECT_LT(QFontInfo(plain->font()).pointSizeF(), QFontInfo(row.box->font()).pointSizeF() * 0.7);
    EXPECT_LE(plain->fontMetrics().horizontalAdvance(plain->text()), plain->width());
    qApp->setStyleSheet(before);
}

TEST(FitBox, ControlsKeepWorkingWhenScaledDown) {
    Row row;
    row.resize(250);
    ASSERT_LT(row.box->scale(), 1.0);
    QSignalSpy clicked(row.button, &QPushButton::clicked);
    QTest::mouseClick(row.button, Qt::LeftButton, {}, row.button->rect().center());
    EXPECT_EQ(clicked.count(), 1);
    row.slider->setFocus();
    QTest::keyClick(row.slider, Qt::Key_Right);
    EXPECT_EQ(row.slider->value(), 1);
}

TEST(FitBox, AWaitingRefitRunsOnRequest) {
    Row row;
    row.resize(900);
    ASSERT_DOUBLE_EQ(row.box->scale(), 1.0);
    EXPECT_FALSE(runDeferredWorkNow()) << "a box at rest waits for nothing";
    // Resized without the event loop, as a window's layout pass does before it paints.
    row.window.resize(row.box->naturalWidth() / 2, 300);
    row.window.layout()->activate();
    ASSERT_DOUBLE_EQ(row.box->scale(), 1.0) << "the refit waits for the event loop";
    const int before = row.box->refits();
    EXPECT_TRUE(runDeferredWorkNow());
    const double scale = row.box->scale();
    EXPECT_LT(scale, 0.6);
    EXPECT_EQ(row.box->refits(), before + 1);
    EXPECT_FALSE(runDeferredWorkNow()) << "the refit that ran no longer waits";
    // The event loop finds the fit already made.
    shell_test::settle();
    EXPECT_DOUBLE_EQ(row.box->scale(), scale);
    EXPECT_LE(row.box->content()->sizeHint().width(), row.box->width());
}

TEST(FitBox, RefitsWhenTheContentChanges) {
    Row row;
    row.resize(500);
    const double before = row.box->scale();
    // A longer text (a language switch, a new value) makes the row shrink further.
    row.label->setText(QStringLiteral("Refinement refinement refinement: 5"));
    shell_test::settle();
    EXPECT_LT(row.box->scale(), before);
    EXPECT_LE(row.labelTextWidth(), row.label->contentsRect().width());
    // A size the owner sets later counts as the new full size.
    row.button->setFixedSize(100, 40);
    shell_test::settle();
    row.resize(2000);
    EXPECT_EQ(row.button->size(), QSize(100, 40));
}

TEST(FitBox, CentredContentKeepsItsNaturalWidth) {
    Row row(FitBox::Fill::centre);
    row.resize(1200);
    QWidget* content = row.box->content();
    EXPECT_EQ(content->width(), content->sizeHint().width());
    EXPECT_NEAR(content->geometry().center().x(), row.box->width() / 2, 1);
}

TEST(FitBox, ComesToRestAfterAFewRefitsAtEveryWidth) {
    // A table of selectable texts in two sizes, as the resistance row has them: fonts shrink in
    // whole steps, so at many widths the scale that fits is narrower than the box by more than
    // the box would leave, and the next larger scale is too wide.
    QWidget window;
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(15);
    const QStringList names{QStringLiteral("Pyro RES"),   QStringLiteral("Hydro RES"),
                            QStringLiteral("Dendro RES"), QStringLiteral("Electro RES"),
                            QStringLiteral("Anemo RES"),  QStringLiteral("Cryo RES"),
                            QStringLiteral("Geo RES"),    QStringLiteral("Physical RES")};
    for (int i = 0; i < names.size(); ++i) {
        for (const auto& [row, text, pixels] :
             {std::tuple{0, names[i], 15}, std::tuple{1, QStringLiteral("10%"), 30}}) {
            auto* label = new QLabel(text, content);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont font = label->font();
            font.setPixelSize(pixels);
            label->setFont(font);
            grid->addWidget(label, row, i, Qt::AlignHCenter);
        }
        grid->setColumnStretch(i, 1);
    }
    auto* box = new FitBox(content);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box);
    column->addStretch();
    window.resize(900, 300);
    window.show();
    ASSERT_TRUE(event_rest::comesToRest());

    int mostRefits = 0;
    // From a third of the row's natural width, where it can still be shrunk to fit, up to more
    // than its whole width.
    for (int width = 300; width <= 900; width += 3) {
        const int before = box->refits();
        window.resize(width, 300);
        ASSERT_TRUE(event_rest::comesToRest()) << "the box keeps refitting at " << width;
        const int refits = box->refits() - before;
        mostRefits = std::max(mostRefits, refits);
        EXPECT_LE(refits, 3) << width;
        EXPECT_LE(box->content()->sizeHint().width(), box->width()) << width;
    }
    EXPECT_GE(mostRefits, 1) << "the box never refitted";
}
