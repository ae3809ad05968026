/*
 * Builds a scrolling column of flat buttons, one per weapon id the editor model gives for the
 * current character, and shrinks their pictures when room is narrow. The constructor builds the
 * list once; a click hands the id to editor::chooseWeapon and ends the dialog as accepted. The id
 * is kept as each button's object name, which optionIds() and option() rely on. fitInto() and
 * optionIds() treat every QPushButton below the dialog as an option, so a push button added for
 * another purpose would be counted too.
 */
#include "app/dialogs/weapon_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <string_view>

#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/widgets/image_component.h"
#include "core/components/editor/editor_models.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {
constexpr int kPictureSize = 140;
constexpr int kSmallestPicture = 48;
}  // namespace

WeaponDialog::WeaponDialog(GlobalState& state, QWidget* parent)
    : BackdropDialog(parent), state_(state) {
    setWindowTitle(l10n::t("Select Weapon:"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(l10n::t("Select Weapon:"), this);
    outer->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    // The options take the keyboard; the list scrolls to the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    const std::string language = l10n::Localization::instance().languageCode().toStdString();
    QList<QAbstractButton*> options;
    QAbstractButton* current = nullptr;
    for (std::string_view id :
         editor::flattenedOptions(editor::weaponDialogSectionsFor(variables.currentcharacter))) {
        auto* option = new QPushButton(list);
        option->setObjectName(QString::fromUtf8(id.data(), qsizetype(id.size())));
        option->setIcon(ui::assetIcon(QString::fromStdString(editor::weaponImage(id)), 140));
        option->setIconSize(QSize(kPictureSize, kPictureSize));
        option->setText(QString::fromStdString(editor::weaponName(id, language)));
        option->setFlat(true);
        option->setStyleSheet(QStringLiteral("text-align: left;"));
        // Return picks the focused option, never the dialog's first as its default button.
        option->setAutoDefault(false);
        if (id == state_.weaponSelect()) current = option;
        options << option;
        // The click comes after the loop is over, so the handler captures an owned string rather
        // than the view.
        const std::string chosen(id);
        connect(option, &QPushButton::clicked, this, [this, chosen] {
            editor::chooseWeapon(state_, variables, chosen);
            done(QDialog::Accepted);
        });
        column->addWidget(option);
    }
    // Takes up the spare height when the options do not fill the view, so they stay together at
    // the top.
    column->addStretch();
    scroll->setWidget(list);
    outer->addWidget(scroll);
    resize(480, 640);
    keyboard_reach::pickFrom(options, current);
}

void WeaponDialog::fitInto(QSize room) {
    const QList<QPushButton*> options = findChildren<QPushButton*>();
    int widestText = 0;
    for (const QPushButton* option : options) {
        // Taking the icon's present width off the hint leaves the text and padding, so pictures
        // shrunk by an earlier call do not skew the result.
        widestText = std::max(widestText, option->sizeHint().width() - option->iconSize().width());
    }
    const QMargins outer = layout()->contentsMargins();
    const QMargins list = scroll_->widget()->layout()->contentsMargins();
    // The scroll bar's width is taken off whether or not it shows.
    const int available = room.width() - outer.left() - outer.right() - 2 * scroll_->frameWidth() -
                          scroll_->verticalScrollBar()->sizeHint().width() - list.left() -
                          list.right();
    // With 180 for the text, 300 available gives pictures of 120, 400 stops at 140 and 200 stops
    // at 48.
    const int picture = std::clamp(available - widestText, kSmallestPicture, kPictureSize);
    for (QPushButton* option : options) option->setIconSize(QSize(picture, picture));
    BackdropDialog::fitInto(room);
}

QStringList WeaponDialog::optionIds() const {
    QStringList ids;
    for (const QPushButton* option : findChildren<QPushButton*>()) ids << option->objectName();
    return ids;
}

QPushButton* WeaponDialog::option(const QString& id) const {
    return findChild<QPushButton*>(id);
}
