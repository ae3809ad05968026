/*
 * Fills a scrolling list with one button per artifact set and lets the user pick the set for one
 * slot. The constructor builds the list, remembers the button of the set now in force and hands
 * both to the keyboard handling. A click stores the choice in the state and closes the dialog as
 * accepted. The lookups find buttons by object name, which is the set's name and not its
 * translated label.
 */
#include "app/dialogs/artifact_set_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <string>
#include <string_view>

#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/widgets/image_component.h"
#include "core/game/artifact.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

ArtifactSetDialog::ArtifactSetDialog(GlobalState& state, editor::SetSlot slot, QWidget* parent)
    : BackdropDialog(parent) {
    const QString title = slot == editor::SetSlot::a ? l10n::t("Select Artifact 2-Set A:")
                                                     : l10n::t("Select Artifact 2-Set B:");
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(title, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // The options take the keyboard; the list scrolls to the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget below hands its ownership to the scroll area.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    const std::string& inForce =
        slot == editor::SetSlot::a ? state.artifactSetA() : state.artifactSetB();
    QList<QAbstractButton*> options;
    QAbstractButton* current = nullptr;
    for (ArtifactSet set : allArtifactSets()) {
        const ArtifactSetInfo& setInfo = info(set);
        auto* option = new QPushButton(list);
        option->setObjectName(
            QString::fromUtf8(setInfo.name.data(), qsizetype(setInfo.name.size())));
        const std::string_view image = editor::artifactSetImage(setInfo.name);
        option->setIcon(
            ui::assetIcon(QString::fromUtf8(image.data(), qsizetype(image.size())), 100));
        option->setIconSize(QSize(100, 100));
        option->setText(l10n::t(setInfo.label));
        option->setFlat(true);
        option->setStyleSheet(QStringLiteral("text-align: left;"));
        // Return picks the focused option, never the dialog's first as its default button.
        option->setAutoDefault(false);
        if (setInfo.name == inForce) current = option;
        options << option;
        const std::string name(setInfo.name);
        // The lambda owns a copy of the name but holds state by reference, so state must outlive
        // the dialog. The choice is stored before done(), so whoever reacts to the acceptance
        // already sees the new set.
        connect(option, &QPushButton::clicked, this, [this, &state, slot, name] {
            editor::chooseArtifactSet(state, variables, slot, name);
            done(QDialog::Accepted);
        });
        column->addWidget(option);
    }
    column->addStretch();
    scroll->setWidget(list);
    outer->addWidget(scroll);
    resize(440, 640);
    // current is still null here when no set's name matches the slot's.
    keyboard_reach::pickFrom(options, current);
}

QPushButton* ArtifactSetDialog::option(const QString& setName) const {
    return findChild<QPushButton*>(setName);
}

QStringList ArtifactSetDialog::optionNames() const {
    QStringList names;
    // The search is recursive and unfiltered, so another push button added anywhere in this dialog
    // would be listed as a set too.
    for (const QPushButton* option : findChildren<QPushButton*>()) names << option->objectName();
    return names;
}
