#include "app/panels/artifact_panel.h"

#include "core/program.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/dialogs/artifact_set_dialog.h"
#include "app/dialogs/substat_dialog.h"
#include "app/l10n/localization.h"
#include "app/widgets/card.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/image_component.h"
#include "core/logging.h"
#include "core/state/global_state.h"
#include "core/util/number_text.h"

namespace {

QString itemText(std::string_view labelKey, bool percent) {
    return l10n::t(labelKey) + (percent ? QStringLiteral("%") : QString());
}

// Piece labels with their colon are keys of their own.
[[maybe_unused]] constexpr const char* kPieceKeys[] = {l10n::key("Flower:"), l10n::key("Plume:"),
                                                       l10n::key("Sands:"), l10n::key("Goblet:"),
                                                       l10n::key("Circlet:")};

constexpr int kSetImageSize = 150;
// The left part of a piece row is at least this wide, wider where a main-stat name needs it; the
// sliders beside it get at least this much before the row is scaled down.
constexpr int kPieceLeftWidth = 140;
constexpr int kPieceSliderWidth = 90;

// The summary card's size at full scale; it grows taller where its lines need more.
constexpr int kSummaryWidth = 170;
constexpr int kSummaryHeight = 100;
// Room the summary card's frame leaves its text on each side.
constexpr int kSummaryPadding = 8;
// The property that keeps a summary card's text before it is broken into lines.
constexpr char kSummaryText[] = "summaryText";
// The property that keeps a summary card's size at full scale.
constexpr char kSummaryFullSize[] = "summaryFullSize";

// `text` with line breaks wherever a line would not fit `width`: the card is a fixed size and
// some languages' texts are longer than it is wide.
QString wrapped(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines.join(QLatin1Char('\n'));
}

// The width a main-stat drop-down needs to show each of `texts` whole, measured at `panel`'s font:
// the rows' boxes scale what is in them, never the panel itself.
int mainStatWidth(const QWidget* panel, const QStringList& texts) {
    QComboBox probe;
    probe.setFont(panel->font());
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    probe.addItems(texts);
    probe.ensurePolished();
    return probe.sizeHint().width();
}

std::size_t slotIndex(editor::SetSlot slot) {
    return slot == editor::SetSlot::a ? 0 : 1;
}

}  // namespace

ArtifactPanel::ArtifactPanel(QWidget* parent) : ArtifactPanel(program::state(), parent) {}

ArtifactPanel::ArtifactPanel(GlobalState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("artifactPanel"));
    // The rows and sub-stat cards are sized for the measures a style sheet's style gives their
    // buttons and drop-downs, which differ from the plain style's; the panel keeps a sheet of its
    // own, empty of rules, so that they are measured and drawn as they were sized for.
    setStyleSheet(QStringLiteral("/* */"));
    auto* card = new Card(this);
    auto* column = card->contentLayout();

    // The set row and each piece row shrink as a whole to the column's width.
    auto* sets = new QWidget;
    auto* setRow = new QHBoxLayout(sets);
    setRow->setContentsMargins(0, 0, 0, 0);
    for (editor::SetSlot slot : {editor::SetSlot::a, editor::SetSlot::b}) {
        auto* button = new QToolButton(sets);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(kSetImageSize, kSetImageSize));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, slot] { openSetDialog(slot); });
        setButtons_[slotIndex(slot)] = button;
        setRow->addWidget(button, 1, Qt::AlignHCenter);
    }
    column->addWidget(new FitBox(sets));

    for (ArtifactType type : allArtifactTypes()) {
        PieceRow row{};
        row.type = type;
        auto* rowWidget = new QWidget;
        auto* line = new QGridLayout(rowWidget);
        line->setContentsMargins(0, 0, 0, 0);
        line->setColumnStretch(1, 1);
        row.grid = line;

        // The left parts of all rows share one width, so every row's sliders are as long.
        row.left = new QWidget(rowWidget);
        row.left->setFixedWidth(kPieceLeftWidth);
        auto* left = new QVBoxLayout(row.left);
        left->setContentsMargins(0, 0, 0, 0);
        auto* iconButton = new QPushButton(row.left);
        const std::string_view icon = info(type).icon;
        iconButton->setIcon(
            ui::assetIcon(QString::fromUtf8(icon.data(), qsizetype(icon.size())), 50));
        iconButton->setIconSize(QSize(50, 50));
        iconButton->setFlat(true);
        // A tap only shows its press (and is logged): the keyboard has nothing to do here.
        iconButton->setFocusPolicy(Qt::NoFocus);
        connect(iconButton, &QPushButton::clicked, this,
                [] { logging::logger().info(std::string("Card tapped.")); });
        left->addWidget(iconButton, 0, Qt::AlignLeft);
        row.label = new QLabel(row.left);
        left->addWidget(row.label);
        const auto items = editor::mainStatItems(type);
        if (items.size() == 1) {
            row.fixedMain = new QLabel(row.left);
            left->addWidget(row.fixedMain);
        } else {
            row.mainCombo = new QComboBox(row.left);
            for (const editor::MainStatItem& item : items) {
                row.mainCombo->addItem(
                    QString(),
                    QString::fromUtf8(name(item.attr).data(), qsizetype(name(item.attr).size())));
            }
            connect(row.mainCombo, &QComboBox::activated, this, [this, type, items](int index) {
                if (index < 0 || std::size_t(index) >= items.size()) return;
                state_.setArtifactMainAttr(type, items[std::size_t(index)].attr);
            });
            left->addWidget(row.mainCombo);
        }
        line->addWidget(row.left, 0, 0);

        auto* middle = new QVBoxLayout;
        row.starLabel = new QLabel(rowWidget);
        row.starSlider = new EditorSlider(editor::kArtifactStarSlider, rowWidget);
        row.levelLabel = new QLabel(rowWidget);
        row.levelSlider = new EditorSlider(editor::kArtifactLevelSlider, rowWidget);
        for (EditorSlider* slider : {row.starSlider, row.levelSlider}) {
            slider->setMinimumWidth(kPieceSliderWidth);
        }
        middle->addWidget(row.starLabel);
        middle->addWidget(row.starSlider);
        middle->addWidget(row.levelLabel);
        middle->addWidget(row.levelSlider);
        connect(row.starSlider, &EditorSlider::stopChosen, this, [this, type](int stop) {
            editor::applyPieceStop(state_, type, editor::PieceField::star, stop);
        });
        connect(row.levelSlider, &EditorSlider::stopChosen, this, [this, type](int stop) {
            editor::applyPieceStop(state_, type, editor::PieceField::level, stop);
        });
        line->addLayout(middle, 0, 1);

        row.summary = new QPushButton(rowWidget);
        row.summary->setFixedSize(kSummaryWidth, kSummaryHeight);
        row.summary->setProperty(kSummaryFullSize, QSize(kSummaryWidth, kSummaryHeight));
        // Scaled down with its row, the card breaks its text into lines anew.
        row.summary->installEventFilter(this);
        connect(row.summary, &QPushButton::clicked, this,
                [this, type] { openSubStatDialog(type); });
        line->addWidget(row.summary, 0, 2);

        row.box = new FitBox(rowWidget);
        // The column's width decides where the card stands.
        row.box->installEventFilter(this);
        column->addWidget(row.box);
        pieces_[std::size_t(type)] = row;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    binding_ = std::make_unique<PanelBinding>(this, state_, global_state::artifactPanelKey(),
                                              static_cast<ArtifactPanelState*>(this),
                                              [this] { rebuild(); });
}

ArtifactPanel::~ArtifactPanel() = default;

QToolButton* ArtifactPanel::setButton(editor::SetSlot slot) const {
    return setButtons_[slotIndex(slot)];
}

const std::string& ArtifactPanel::shownSetImage(editor::SetSlot slot) const {
    return shownSetImages_[slotIndex(slot)];
}

void ArtifactPanel::rebuild() {
    const std::array<std::string, 2> sets{state_.artifactSetA(), state_.artifactSetB()};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string image(editor::artifactSetImage(sets[i]));
        if (image != shownSetImages_[i]) {
            shownSetImages_[i] = image;
            setButtons_[i]->setIcon(ui::assetIcon(QString::fromStdString(image), kSetImageSize));
        }
        setButtons_[i]->setText(l10n::t("2 set"));
    }

    QStringList mainTexts;
    bool mainTextsChanged = false;
    for (PieceRow& row : pieces_) {
        const ArtifactTypeInfo& typeInfo = info(row.type);
        row.label->setText(l10n::t(std::string(typeInfo.label) + ":"));
        const ArtifactAttr main = state_.getArtifactMainAttr(row.type);
        const auto items = editor::mainStatItems(row.type);
        if (row.fixedMain) {
            row.fixedMain->setText(l10n::t(info(items.front().attr).label));
        } else {
            const QSignalBlocker block(row.mainCombo);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const QString text = itemText(items[i].labelKey, items[i].percentSuffix);
                mainTextsChanged |= row.mainCombo->itemText(int(i)) != text;
                row.mainCombo->setItemText(int(i), text);
                mainTexts << text;
            }
            // A main attribute outside the options (a pasted record) selects nothing.
            const auto index = editor::mainStatIndex(row.type, main);
            row.mainCombo->setCurrentIndex(index ? int(*index) : -1);
        }
        const std::int64_t star = state_.getArtifactStar(row.type);
        const std::int64_t level = state_.getArtifactLevel(row.type);
        row.starLabel->setText(l10n::t("Star") + QStringLiteral(": ") +
                               QString::fromStdString(util::wholeText(star)));
        row.levelLabel->setText(l10n::t("Lv") + QStringLiteral(": ") +
                                QString::fromStdString(util::wholeText(level)));
        row.starSlider->showValue(double(star));
        row.levelSlider->showValue(double(level));

        const auto lines = editor::subStatSummary(state_.getArtifactAttribute(row.type));
        QStringList texts;
        for (const editor::SubStatLine& line : lines) {
            texts << itemText(line.labelKey, line.percentSuffix) + QStringLiteral(":") +
                         QString::fromStdString(line.valueText);
        }
        if (texts.isEmpty()) texts << l10n::t("Please click to set stats");
        row.summary->setProperty(kSummaryText, texts.join(QLatin1Char('\n')));
        fitSummaryHeight(row.summary);
        rewrapSummary(row.summary);
    }
    // Every row's left part is as wide, so that all rows' sliders are as long.
    if (mainTextsChanged) {
        const int left = std::max(kPieceLeftWidth, mainStatWidth(this, mainTexts));
        for (PieceRow& row : pieces_) row.left->setFixedWidth(left);
        leftWidth_ = left;
    }
}

void ArtifactPanel::fitSummaryHeight(QPushButton* summary) {
    // Measured at full scale, in the panel's own font: a row scaled down to fit shrinks the card
    // and its font alike. The card grows wide enough for its longest line and a tenth more, so
    // that a scaled font, which shrinks in steps, does not break the lines anew, and tall enough
    // for every line with half a line to spare.
    const QString text = summary->property(kSummaryText).toString();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int width = std::max(kSummaryWidth, widest * 11 / 10 + 2 * kSummaryPadding);
    const QString lines = wrapped(text, font(), width - 2 * kSummaryPadding);
    const int count = int(lines.count(QLatin1Char('\n'))) + 1;
    const int lineSpacing = metrics.lineSpacing();
    const QSize size(width, std::max(kSummaryHeight,
                                     count * lineSpacing + lineSpacing / 2 + 2 * kSummaryPadding));
    if (summary->property(kSummaryFullSize).toSize() == size) return;
    summary->setProperty(kSummaryFullSize, size);
    summary->setFixedSize(size);
}

void ArtifactPanel::rewrapSummary(QPushButton* summary) {
    // The room around the text shrinks with the card: an unscaled padding would take a larger
    // share of a scaled-down card and break lines that fit at full size.
    const int fullWidth = summary->property(kSummaryFullSize).toSize().width();
    const double scale = fullWidth > 0 ? std::min(1.0, double(summary->width()) / fullWidth) : 1.0;
    const int padding = int(std::lround(kSummaryPadding * scale));
    const QString text = wrapped(summary->property(kSummaryText).toString(), summary->font(),
                                 summary->width() - 2 * padding);
    if (summary->text() != text) summary->setText(text);
}

void ArtifactPanel::stackSummaries(bool stacked) {
    if (stacked == stacked_) return;
    stacked_ = stacked;
    for (PieceRow& row : pieces_) {
        row.grid->removeWidget(row.summary);
        if (stacked) {
            row.grid->addWidget(row.summary, 1, 0, 1, 2, Qt::AlignHCenter);
        } else {
            row.grid->addWidget(row.summary, 0, 2);
        }
    }
}

bool ArtifactPanel::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Resize || event->type() == QEvent::FontChange) &&
        watched->property(kSummaryText).isValid()) {
        rewrapSummary(static_cast<QPushButton*>(watched));
    }
    if (event->type() == QEvent::Resize && !pieces_.empty() && watched == pieces_.front().box) {
        // A row on one line drawn smaller than this would draw its texts below 11 px: its card
        // goes under it instead. The widths are measured at full size, so the choice depends on
        // the column alone, never on where the cards stand now.
        constexpr double kLeastScale = 0.8;
        constexpr int kGaps = 2 * 6;
        int summary = 0;
        for (const PieceRow& row : pieces_) {
            summary = std::max(summary, row.summary->property(kSummaryFullSize).toSize().width());
        }
        const int oneLine = leftWidth_ + kPieceSliderWidth + summary + kGaps;
        const int room = static_cast<QResizeEvent*>(event)->size().width();
        stackSummaries(room < kLeastScale * oneLine);
    }
    return QWidget::eventFilter(watched, event);
}

ArtifactSetDialog* ArtifactPanel::openSetDialog(editor::SetSlot slot) {
    auto* dialog = new ArtifactSetDialog(state_, slot, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

SubStatDialog* ArtifactPanel::openSubStatDialog(ArtifactType type) {
    auto* dialog = new SubStatDialog(state_, type, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
