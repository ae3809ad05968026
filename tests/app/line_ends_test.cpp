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
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << line_ends::withoutJoiners(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        if (lines.size() > 1 && lines.back().trimmed().size() < line_ends::kLeastOnLastLine) {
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
              "Your latest changes could not be saved.", "Your changes are not being saved."}) {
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
    const struct {
        const char* text;
        bool joined;
    } cases[] = {
        {"Keep the window open to have them saved once saving works again.", false},
        {"ウィンドウを開いたままにすると、保存されます。", true},
        {"变更未被保存，请稍后重试。\n/home/player/.config/suldane/preferences.json", true},
        {"/home/player/.config/suldane/preferences.json\n无法写入", false},  // short: one line
        {"保存", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString kept = line_ends::keptTogether(text);
        EXPECT_EQ(kept != text, c.joined) << c.text;
        EXPECT_EQ(line_ends::withoutJoiners(kept), text) << c.text;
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
