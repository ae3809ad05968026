#include "app/dialogs/substat_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/widgets/rebuild_on_change.h"
#include "app/widgets/slider_steps.h"
#include "app/widgets/slider_touch.h"
#include "core/components/editor/editor_models.h"
#include "core/state/global_state.h"

namespace {
// The slider moves in hundredths; the stored value is rounded to one decimal.
constexpr double kSliderResolution = 100.0;
// The positions of a tenth, the step of a value kept to one decimal: the single step, which the
// wheel turns three of a notch; a page is ten.
constexpr int kTenth = 10;

QString lineText(const editor::SubStatLine& line) {
    return l10n::t(line.labelKey) + (line.percentSuffix ? QStringLiteral("%") : QString()) +
           QStringLiteral(":") + QString::fromStdString(line.valueText);
}
}  // namespace

SubStatDialog::SubStatDialog(GlobalState& state, ArtifactType type, QWidget* parent)
    : BackdropDialog(parent), state_(state), type_(type) {
    setWindowTitle(l10n::t("Set artifact stats:"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(l10n::t("Set artifact stats:"), this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // The rows' controls take the keyboard; the list scrolls to the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    for (ArtifactAttr attr : editor::subStatAttrs()) {
        Row row{attr,
                new QCheckBox(list),
                new QToolButton(list),
                new QLabel(list),
                new QToolButton(list),
                new QSlider(Qt::Horizontal, list)};
        row.left->setArrowType(Qt::LeftArrow);
        row.right->setArrowType(Qt::RightArrow);
        row.slider->setRange(0, int(std::lround(info(attr).maxSub * kSliderResolution)));
        row.slider->setSingleStep(kTenth);
        row.slider->setPageStep(10 * kTenth);
        stepByShownValue(row.slider, [this, attr, slider = row.slider](int position) {
            // Where the handle rests, the piece's own value, which a record may give more
            // decimals or more than the slider's end.
            if (position == slider->value()) {
                return state_.getArtifactAttribute(type_).getAttrValue(attr);
            }
            return editor::subStatSliderValue(position / kSliderResolution);
        });
        auto* body = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        top->addWidget(row.left);
        top->addStretch();
        top->addWidget(row.text);
        top->addStretch();
        top->addWidget(row.right);
        body->addLayout(top);
        body->addWidget(row.slider);
        auto* entry = new QHBoxLayout;
        entry->addWidget(row.check);
        entry->addLayout(body, 1);
        column->addLayout(entry);

        connect(row.check, &QCheckBox::clicked, this, [this, attr](bool on) {
            editor::setSubStatOn(state_, type_, attr, on);
            refresh();
        });
        connect(row.right, &QToolButton::clicked, this, [this, attr] {
            editor::incrementSubStat(state_, type_, attr);
            refresh();
        });
        connect(row.left, &QToolButton::clicked, this, [this, attr] {
            editor::decrementSubStat(state_, type_, attr);
            refresh();
        });
        connect(row.slider, &QSlider::valueChanged, this, [this, attr](int position) {
            if (refreshing_) return;
            editor::setSubStatFromSlider(state_, type_, attr, position / kSliderResolution);
            refresh();
        });
        enableSliderTouch(row.slider, [this, attr](int) {
            const ArtifactAttribute& piece = state_.getArtifactAttribute(type_);
            return QString::fromStdString(editor::subStatRow(piece, attr).valueText);
        });
        rows_.push_back(row);
    }
    column->addStretch();
    scroll->setWidget(list);
    outer->addWidget(scroll);
    resize(420, 640);
    if (!rows_.empty()) keyboard_reach::startFocusOn(rows_.front().check);
    // Changes made elsewhere while the dialog is open (a paste) show as well, once per turn of
    // the event loop however many fields they touch.
    refreshOnChange_ = std::make_unique<RebuildOnChange>(this, state_, [this] { refresh(); });
    refresh();
}

SubStatDialog::~SubStatDialog() = default;

void SubStatDialog::refresh() {
    refreshing_ = true;
    const ArtifactAttribute& piece = state_.getArtifactAttribute(type_);
    for (const Row& row : rows_) {
        row.check->setChecked(piece.isAttrOn(row.attr));
        const editor::SubStatLine line = editor::subStatRow(piece, row.attr);
        row.text->setText(lineText(line));
        // A value above the maximum (a flat value stepped past it, a pasted record) rests at
        // the end.
        const double value = std::clamp(piece.getAttrValue(row.attr), 0.0, info(row.attr).maxSub);
        row.slider->setValue(int(std::lround(value * kSliderResolution)));
        row.slider->setToolTip(QString::fromStdString(line.valueText));
    }
    refreshing_ = false;
}
