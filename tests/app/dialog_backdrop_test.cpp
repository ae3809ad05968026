// The program's dialogs over their dimmed window: a click on the dimmed window beside a dialog
// closes it and leaves the build as it was; every dialog fits its window, whatever its size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "app/app_root.h"
#include "app/dialogs/artifact_set_dialog.h"
#include "app/dialogs/character_card.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/panel_analysis_dialog.h"
#include "app/dialogs/substat_dialog.h"
#include "app/dialogs/weapon_dialog.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/footer_panel.h"
#include "app/panels/weapon_panel.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/fit_box.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "dialog_test_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::buildNow;
using shell_test::settle;

// What shows `widget`: the viewport of the nearest scroll area it scrolls in, else `dialog`.
QWidget* shownIn(QWidget* widget, QWidget* dialog) {
    for (QWidget* up = widget->parentWidget(); up && up != dialog; up = up->parentWidget()) {
        const auto* area = qobject_cast<QScrollArea*>(up->parentWidget());
        if (area && area->viewport() == up) return up;
    }
    return dialog;
}

// Every part of `dialog` shown whole: within the dialog or across the viewport that scrolls it,
// and no text cut because its label or button got less room than the text needs.
void expectShownWhole(QWidget* dialog, const std::string& where) {
    for (QWidget* part : dialog->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(dialog)) continue;
        const std::string name =
            where + ": " + part->metaObject()->className() + " " + part->objectName().toStdString();
        QWidget* frame = shownIn(part, dialog);
        const QRect box(part->mapTo(frame, QPoint(0, 0)), part->size());
        EXPECT_GE(box.left(), 0) << name;
        EXPECT_LE(box.right(), frame->width() - 1) << name << " runs past the right edge";
        if (frame == dialog) {
            EXPECT_GE(box.top(), 0) << name;
            EXPECT_LE(box.bottom(), dialog->height() - 1) << name << " runs past the bottom";
        }
        if (const auto* label = qobject_cast<QLabel*>(part); label && !label->text().isEmpty()) {
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << name << " \"" << label->text().toStdString() << "\" is cut";
            } else {
                EXPECT_LE(label->sizeHint().width(), label->width())
                    << name << " \"" << label->text().toStdString() << "\" is cut";
            }
        }
        // A button that scales its content down to its width shows it whole at any width.
        const auto* button = qobject_cast<QAbstractButton*>(part);
        if (button && !button->findChild<FitBox*>()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << name << " is squeezed";
        }
    }
}

using DialogBackdrop = shell_test::DialogPanelsFixture;

}  // namespace

TEST_F(DialogBackdrop, AClickBesideADialogClosesItAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Case cases[] = {
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"artifact set", [&] { return artifacts->openSetDialog(editor::SetSlot::b); }},
        {"sub-stats", [&] { return artifacts->openSubStatDialog(ArtifactType::sands); }},
        {"import", [&] { return ImportDialog::open(window.get()); }},
        {"share link",
         [&] {
             footer->showShareDialog(QStringLiteral("42"));
             return footer->shareDialog();
         }},
    };
    for (const Case& c : cases) {
        const nlohmann::json before = buildNow();
        QPointer<QDialog> dialog = c.open();
        ASSERT_NE(dialog, nullptr) << c.name;
        settle();
        ASSERT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(dialog->isModal()) << c.name << ": a modal dialog would block the click";

        // The window is dimmed from edge to edge, above everything in it.
        auto* backdrop = window->findChild<QWidget*>(QStringLiteral("dialogBackdrop"));
        ASSERT_NE(backdrop, nullptr) << c.name;
        EXPECT_TRUE(backdrop->isVisible()) << c.name;
        EXPECT_EQ(backdrop->geometry(), window->rect()) << c.name;
        EXPECT_EQ(window->childAt(QPoint(5, 5)), backdrop) << c.name;
        EXPECT_EQ(window->childAt(window->rect().center()), backdrop) << c.name;
        const QImage dimmed = window->grab().toImage();
        const QColor corner = dimmed.pixelColor(2, 2);
        EXPECT_LT(corner.lightness(), 150) << c.name << ": the window is not dimmed";

        // The backdrop follows the window's size.
        window->resize(1000, 880);
        settle();
        EXPECT_EQ(backdrop->geometry(), window->rect()) << c.name;

        QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        settle();
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << c.name << " stayed open";
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("dialogBackdrop")), nullptr)
            << c.name << ": the dimming stayed";
        EXPECT_EQ(buildNow(), before) << c.name;
        window->resize(1100, 900);
        settle();
    }
}

TEST_F(DialogBackdrop, AChoiceInsideTheDialogStillCounts) {
    QPointer<WeaponDialog> dialog = weapons->openWeaponDialog();
    settle();
    const QStringList ids = dialog->optionIds();
    ASSERT_GE(ids.size(), 2);
    const QString other = ids.first() == QString::fromStdString(program::state().weaponSelect())
                              ? ids.at(1)
                              : ids.first();
    QTest::mouseClick(dialog->option(other), Qt::LeftButton);
    settle();
    EXPECT_EQ(QString::fromStdString(program::state().weaponSelect()), other);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("dialogBackdrop")), nullptr);
}

TEST_F(DialogBackdrop, EveryDialogFitsItsWindowAndShowsItsPartsWhole) {
    struct Case {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Case cases[] = {
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"artifact set", [&] { return artifacts->openSetDialog(editor::SetSlot::a); }},
        {"sub-stats", [&] { return artifacts->openSubStatDialog(ArtifactType::circlet); }},
        {"import", [&] { return ImportDialog::open(window.get()); }},
        {"share link",
         [&] {
             footer->showShareDialog(QStringLiteral("42"));
             return footer->shareDialog();
         }},
        {"damage card", [&] { return openCharacterCard(window.get()); }},
        {"panel analysis", [&] { return openPanelAnalysis(window.get()); }},
    };
    // Texts measured in the program's own fonts.
    const QFont font = QApplication::font();
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    // A phone-wide window, a 1400 x 900 window at scale factor 2, and a desktop window.
    const QSize windows[] = {{420, 900}, {700, 450}, {1400, 900}};
    for (const QSize size : windows) {
        window->resize(size);
        settle();
        for (const Case& c : cases) {
            const std::string where = std::string(c.name) + " at " + std::to_string(size.width()) +
                                      "x" + std::to_string(size.height());
            QPointer<QDialog> dialog = c.open();
            ASSERT_NE(dialog, nullptr) << where;
            settle();
            ASSERT_TRUE(dialog->isVisible()) << where;
            // A phone's dialog keeps 40 px from the window's sides and 24 from its top and bottom.
            EXPECT_LE(dialog->width(), size.width() - 80) << where;
            EXPECT_LE(dialog->height(), size.height() - 48) << where;
            expectShownWhole(dialog, where);
            dialog->close();
            settle();
        }
    }
    QApplication::setFont(font);
}
