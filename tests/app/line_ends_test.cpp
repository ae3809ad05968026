// Chinese and Japanese paragraphs that wrap keep their last words together: no last line of a
// character or two ("す。") in the close question or a message, at any width.
#include "app/widgets/line_ends.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTextLayout>
#include <string>

#include "app/app_root.h"
#include "app/dialogs/unsaved_close_dialog.h"
#include "app/l10n/localization.h"
#include "app/platform/save_status.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "shell_test_support.h"

namespace {

const WriteFailure kBusy{
    QStringLiteral("/home/player/.config/suldane/preferences.json"), WriteFailureReason::busy, {}};

// The last lines of the wrapped paragraphs of `text` at `width` in `font`, as QLabel wraps them,
// that hold a fragment: fewer characters than such a line keeps at least.
QStringList loneEnds(const QString& text, const QFont& font, int width) {
    QStringList lone;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        int lastStart = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << line_ends::withoutJoiners(paragraph.mid(line.textStart(), line.textLength()));
            lastStart = line.textStart();
        }
        layout.endLayout();
        // A last line that starts after a space holds whole words ("UID。"), not a fragment.
        const bool wholeWords = lastStart > 0 && paragraph.at(lastStart - 1).isSpace();
        if (lines.size() > 1 && !wholeWords &&
            lines.back().trimmed().size() < line_ends::kLeastOnLastLine) {
            lone << lines.back();
        }
    }
    return lone;
}

// The width QLabel wraps `label`'s text at.
int wrapWidth(const QLabel* label) {
    return label->contentsRect().width() - 2 * label->margin();
}

QFont fontOf(const char* code) {
    QFont font = applicationFont(QString::fromLatin1(code));
    font.setPixelSize(14);
    return font;
}

TEST(LineEnds, AWrappedChineseOrJapaneseParagraphNeverEndsInALoneFragment) {
    shell_test::ensureCatalogs();
    const struct {
        const char* locale;
        const char* code;
    } languages[] = {{"zh_CN", "zh"}, {"ja_JP", "ja"}};
    for (const auto& language : languages) {
        shell_test::ScopedLanguage scoped(language.locale);
        const QFont font = fontOf(language.code);
        for (const char* key :
             {"Keep the window open to have them saved once saving works again.",
              "Your latest changes could not be saved.", "Your changes are not being saved.",
              "Saving your changes before the window closes…",
              "Uid begins with 2 or 5 are not supported.\r\nPlease make sure you have made your "
              "profiles public in the game.\r\nOnly characters fully equiped and support by this "
              "app will be shown.\r\nOnly characters and artifacts mainsstat and substats will "
              "be set.\r\n"}) {
            const QString text = l10n::t(key);
            SCOPED_TRACE(std::string(language.code) + ": " + text.toStdString());
            bool loneBefore = false;
            // From the narrowest message (a phone's dialog) to a line of a wide window.
            for (int width = 150; width <= 600; ++width) {
                loneBefore = loneBefore || !loneEnds(text, font, width).isEmpty();
                EXPECT_EQ(loneEnds(line_ends::keptTogether(text), font, width), QStringList())
                    << width;
            }
            // Left as it is, some width leaves a fragment alone: the case is a real one.
            if (text.size() > 20) {
                EXPECT_TRUE(loneBefore);
            }
        }
    }
}

TEST(LineEnds, OnlyParagraphsWrittenWithoutSpacesAreJoinedAndNothingShownChanges) {
    // `together`: the characters the paragraph ends in that wrap as one piece, or nothing.
    const struct {
        const char* text;
        const char* together;
    } cases[] = {
        {"Keep the window open to have them saved once saving works again.", ""},
        {"ウィンドウを開いたままにすると、保存されます。", "されます。"},
        {"变更未被保存，请稍后重试。\n/home/player/.config/suldane/preferences.json", "稍后重试。"},
        {"/home/player/.config/suldane/preferences.json\n无法写入", ""},  // short: one line
        {"保存", ""},
        // Punctuation every script shares goes with the words before it.
        {"変更を保存しています。保存後にウィンドウを閉じます…", "閉じます…"},
        {"保存しています（あと少し）", "あと少し）"},
        {"Saving before the window closes…", ""},
        // A line ending of "\r\n" or spaces after the words take no room of the last line.
        {"只会设置角色以及圣遗物的主词条和副词条。\r\n", "和副词条。"},
        {"只会设置角色以及圣遗物的主词条和副词条。  ", "和副词条。"},
        // A character beyond the first plane counts as one.
        {"漢字の表記は𠮷野家", "記は𠮷野家"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString kept = line_ends::keptTogether(text);
        EXPECT_EQ(line_ends::withoutJoiners(kept), text) << c.text;
        QString joinedRun;
        for (const uint character : QString::fromUtf8(c.together).toUcs4()) {
            if (!joinedRun.isEmpty()) joinedRun += QChar(0x2060);
            joinedRun += QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
        }
        if (joinedRun.isEmpty()) {
            EXPECT_EQ(kept, text) << c.text;
        } else {
            EXPECT_TRUE(kept.contains(joinedRun)) << c.text;
            EXPECT_EQ(kept.count(QChar(0x2060)), QString::fromUtf8(c.together).toUcs4().size() - 1)
                << c.text;
        }
    }
}

// The close question and a message at 420 px in Japanese, as the player reads them.
TEST(LineEnds, TheCloseQuestionAndAMessageKeepTheirEndsTogetherIn420Px) {
    shell_test::ensureCatalogs();
    shell_test::RestoreLook look;
    for (const char* locale : {"ja_JP", "zh_CN"}) {
        SCOPED_TRACE(locale);
        shell_test::ScopedLanguage scoped(locale);
        QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));
        AppRoot root;
        root.resize(420, 900);
        root.show();
        shell_test::settle();
        auto* dialog = new UnsavedCloseDialog(writeFailureText(kBusy), &root);
        dialog->open();
        shell_test::settle();
        const auto* question = dialog->findChild<QLabel*>(QStringLiteral("unsavedCloseText"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(loneEnds(question->text(), question->font(), wrapWidth(question)), QStringList());
        delete dialog;

        SnackBarHost::of(&root)->showSnackBar(SnackBarContent::untilDismissed(
            l10n::t("Your latest changes could not be saved.") + QLatin1Char('\n') +
                l10n::t("Keep the window open to have them saved once saving works again."),
            Qt::red));
        shell_test::settle();
        const SnackBar* bar = SnackBarHost::of(&root)->current();
        ASSERT_NE(bar, nullptr);
        const auto* words = bar->findChild<QLabel*>();
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(loneEnds(words->text(), words->font(), wrapWidth(words)), QStringList());
    }
}

}  // namespace
