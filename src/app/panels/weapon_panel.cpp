/*
 * Shows the selected weapon's picture, level and refinement, and lets the user change them. The
 * sliders write their stops to the shared state through editor::applyWeaponStop(), and the picture
 * opens the weapon dialog on that same state. Nothing here sets a label directly from a slider:
 * rebuild(), handed to the binding, reads the values back from the state and updates labels and
 * sliders together.
 */
#include "app/panels/weapon_panel.h"

#include "core/program.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/dialogs/weapon_dialog.h"
#include "app/l10n/localization.h"
#include "app/widgets/card.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/image_component.h"
#include "core/components/editor/editor_models.h"
#include "core/state/global_state.h"
#include "core/util/number_text.h"

namespace {

// The shortest the refinement slider gets before its row is scaled down.
constexpr int kRefinementSliderWidth = 120;

}  // namespace

WeaponPanel::WeaponPanel(QWidget* parent) : WeaponPanel(program::state(), parent) {}

WeaponPanel::WeaponPanel(GlobalState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("weaponPanel"));
    auto* card = new Card(this);
    card->setMinimumHeight(350);
    auto* column = card->contentLayout();

    image_ = new QPushButton;
    image_->setFlat(true);
    image_->setFixedSize(200, 200);
    // A button draws its icon at the style's own size unless told otherwise, so the icon size
    // repeats the fixed 200 by 200 of the button.
    image_->setIconSize(QSize(200, 200));
    column->addWidget(new FitBox(image_, FitBox::Fill::centre));
    connect(image_, &QPushButton::clicked, this, [this] { openWeaponDialog(); });

    levelLabel_ = new QLabel(card);
    levelSlider_ = new EditorSlider(editor::kWeaponLevelSlider, card);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(levelLabel_);
    // The stretch gives the slider the width the label leaves over.
    levelRow->addWidget(levelSlider_, 1);
    column->addLayout(levelRow);

    // The refinement row shrinks as a whole rather than squeezing its slider.
    auto* refinement = new QWidget;
    auto* refinementRow = new QHBoxLayout(refinement);
    refinementRow->setContentsMargins(0, 0, 0, 0);
    refinementLabel_ = new QLabel(refinement);
    refinementSlider_ = new EditorSlider(editor::kRefinementSlider, refinement);
    refinementSlider_->setMinimumWidth(kRefinementSliderWidth);
    refinementRow->addWidget(refinementLabel_);
    refinementRow->addWidget(refinementSlider_, 1);
    column->addWidget(new FitBox(refinement));

    connect(levelSlider_, &EditorSlider::stopChosen, this, [this](int stop) {
        editor::applyWeaponStop(state_, editor::WeaponField::level, stop);
    });
    connect(refinementSlider_, &EditorSlider::stopChosen, this, [this](int stop) {
        editor::applyWeaponStop(state_, editor::WeaponField::refinement, stop);
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // rebuild() dereferences the picture, both labels and both sliders, so the binding that calls
    // it comes after all of them.
    binding_ =
        std::make_unique<PanelBinding>(this, state_, global_state::weaponPanelKey(),
                                       static_cast<WeaponPanelState*>(this), [this] { rebuild(); });
}

WeaponPanel::~WeaponPanel() = default;

void WeaponPanel::rebuild() {
    const std::string image = editor::weaponImage(state_.weaponSelect());
    // Loading an icon is skipped while the path stays the same, so a rebuild caused by a level
    // change from 80 to 90, for example, leaves the picture alone.
    if (image != shownImage_) {
        shownImage_ = image;
        image_->setIcon(ui::assetIcon(QString::fromStdString(image), 200));
    }
    levelLabel_->setText(l10n::t("Lv") + QStringLiteral(": ") +
                         QString::fromStdString(util::wholeText(state_.weaponLv())));
    refinementLabel_->setText(l10n::t("Refinement") + QStringLiteral(": ") +
                              QString::fromStdString(util::wholeText(state_.weaponRef())));
    levelSlider_->showValue(double(state_.weaponLv()));
    refinementSlider_->showValue(double(state_.weaponRef()));
}

// Returns at once, as open() does not wait for the user. The dialog deletes itself when closed, or
// goes with the panel that is its parent, so a caller must not keep the pointer beyond that.
WeaponDialog* WeaponPanel::openWeaponDialog() {
    auto* dialog = new WeaponDialog(state_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
