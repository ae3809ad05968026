// The question asked when the window closes with changes it could not save: it fits the window
// and shows its whole text and both buttons in every language and width, and its buttons do
// what they say.
#include "app/dialogs/unsaved_close_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "app/app_root.h"
#include "app/platform/save_status.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "shell_test_support.h"

namespace {

// Both tests word the question from this one failure, and the first also looks for its file path
// in the dialog's text, so the path has to reach the player unshortened.
const WriteFailure kBusy{
    QStringLiteral("/home/player/.config/suldane/preferences.json"), WriteFailureReason::busy, {}};

TEST(UnsavedCloseDialogTest, FitsTheWindowAndShowsItsWholeTextInEveryLanguage) {
    // Unset, the variable reads as an empty string and no pictures are written. Set, it names a
    // directory that must already exist, since saving a pixmap creates none and a failed save
    // fails the test.
    const QString shots = qEnvironmentVariable("SULDANE_CLOSE_QUESTION_SCREENSHOTS");
    shell_test::ensureCatalogs();
    // Declared before the style, theme and font are changed, so that its destructor runs after the
    // whole loop.
    shell_test::RestoreLook look;
    QApplication::setStyle(QStringLiteral("Fusion"));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setAnimationDuration(0);
    const struct {
        const char* locale;
        const char* code;
    } languages[] = {{"en_US", "en"}, {"zh_CN", "zh"}, {"ja_JP", "ja"}};
    for (const auto& language : languages) {
        // Language and font are in place before the widgets are built, so the sizes measured below
        // belong to this language's text.
        shell_test::ScopedLanguage scoped(language.locale);
        QApplication::setFont(applicationFont(QString::fromLatin1(language.code)));
        for (const int width : {420, 1100, 1400}) {
            SCOPED_TRACE(std::string(language.code) + " " + std::to_string(width));
            AppRoot root;
            root.resize(width, 900);
            root.show();
            shell_test::settle();
            // The root owns the dialog, so a failed ASSERT that leaves the test early still frees
            // it.
            auto* dialog = new UnsavedCloseDialog(writeFailureText(kBusy), &root);
            dialog->open();
            shell_test::settle();
            EXPECT_LE(dialog->width(), root.width());
            EXPECT_LE(dialog->height(), root.height());
            auto* text = dialog->findChild<QLabel*>(QStringLiteral("unsavedCloseText"));
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->text().contains(kBusy.file));
            // The height the text needs when wrapped at the label's actual width; a lower label
            // would clip its last lines.
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "text cut";
            for (QPushButton* button : {dialog->keepOpenButton(), dialog->closeButton()}) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
                // A button's own position is relative to its direct parent, so its corner is
                // mapped to the dialog first. In a dialog 420 wide, a button 100 wide at x 330
                // would reach x 429, past the last column 419, and fail.
                EXPECT_TRUE(dialog->rect().contains(
                    QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())));
            }
            EXPECT_TRUE(dialog->keepOpenButton()->isDefault());
            if (!shots.isEmpty()) {
                // The dialog is grabbed separately and painted centred over the root's picture:
                // 500 wide on a root of 1100, it starts at x 300.
                QPixmap shot = root.grab();
                QPainter painter(&shot);
                painter.drawPixmap((shot.width() - dialog->width()) / 2,
                                   (shot.height() - dialog->height()) / 2, dialog->grab());
                painter.end();
                EXPECT_TRUE(
                    shot.save(QDir(shots).filePath(QStringLiteral("close-question-%1-%2.png")
                                                       .arg(QLatin1String(language.code))
                                                       .arg(width)),
                              "PNG"));
            }
            delete dialog;
        }
    }
}

// Presses `key` where the keyboard's focus is in the dialog.
void press(UnsavedCloseDialog& dialog, Qt::Key key) {
    // QTest sends the key straight to the widget it is given, without looking for the focus, so a
    // key meant for the focused button has to be addressed to it. With no focus widget the dialog
    // itself gets it.
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus ? focus : &dialog, key);
}

// Keeping the window open is what Enter, Esc and a click beside the question do, until the
// player moves the focus: Enter then presses the focused button.
TEST(UnsavedCloseDialogTest, KeepingTheWindowOpenIsTheDefaultAndEscapeDoesIt) {
    shell_test::ScopedLanguage scoped("en_US");
    QWidget window;
    window.resize(800, 600);
    window.show();
    const struct {
        const char* name;
        std::function<void(UnsavedCloseDialog&)> act;
        int result;
    } cases[] = {
        {"Escape", [](UnsavedCloseDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         QDialog::Rejected},
        {"Enter", [](UnsavedCloseDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
         QDialog::Rejected},
        {"Tab to close without saving, Enter",
         [](UnsavedCloseDialog& d) {
             press(d, Qt::Key_Tab);
             // A failed ASSERT here leaves only the lambda; the loop below still checks the dialog
             // and goes on to the next case.
             ASSERT_EQ(d.focusWidget(), d.closeButton());
             press(d, Qt::Key_Return);
         },
         QDialog::Accepted},
        {"Tab to close without saving, keypad Enter",
         [](UnsavedCloseDialog& d) {
             press(d, Qt::Key_Tab);
             // Qt gives the keypad's Enter a key code of its own, apart from Key_Return, so it
             // needs its own case.
             press(d, Qt::Key_Enter);
         },
         QDialog::Accepted},
        {"Tab to close without saving and back, Enter",
         [](UnsavedCloseDialog& d) {
             press(d, Qt::Key_Tab);
             press(d, Qt::Key_Backtab);
             ASSERT_EQ(d.focusWidget(), d.keepOpenButton());
             press(d, Qt::Key_Return);
         },
         QDialog::Rejected},
        {"Tab to close without saving, Escape",
         [](UnsavedCloseDialog& d) {
             press(d, Qt::Key_Tab);
             press(d, Qt::Key_Escape);
         },
         QDialog::Rejected},
        {"close without saving", [](UnsavedCloseDialog& d) { d.closeButton()->click(); },
         QDialog::Accepted},
        {"keep open", [](UnsavedCloseDialog& d) { d.keepOpenButton()->click(); },
         QDialog::Rejected},
        {"a click beside it",
         [](UnsavedCloseDialog& d) { QTest::mouseClick(d.backdrop(), Qt::LeftButton); },
         QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so neither a moved focus nor a result carries over. It lives
        // on the stack and is read after it closes, so it must not delete itself on closing.
        UnsavedCloseDialog dialog(writeFailureText(kBusy), &window);
        // Unlike exec(), open() returns at once, which lets the case act on the dialog from here.
        dialog.open();
        shell_test::settle();
        c.act(dialog);
        // Rejected is 0, which is also the result a dialog starts with, so for those cases this
        // check is what proves that the action closed it.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
    }
}

}  // namespace
