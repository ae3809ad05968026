#include "app/dialogs/panel_analysis_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/card.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/image_component.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using panel_analysis::AnalysisCard;
using panel_analysis::PairTone;

constexpr int kImageSize = 100;
constexpr int kImageRadius = 10;
// The options are inset by the option padding.
constexpr int kOptionPadX = 24;
constexpr int kOptionPadY = 8;
constexpr int kMinDialogWidth = 280;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A text of the card; a roll pair's texts are marked so the card's one style sheet colours them.
QLabel* textLabel(const QString& value, int pixelSize, bool roll, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    if (roll) label->setProperty("tone", QStringLiteral("roll"));
    return label;
}

// A card's box: always its own size, whatever its word-wrapped title would ask for, so the
// parts spread evenly over the whole box.
class CardBox : public QWidget {
  public:
    explicit CardBox(QSize size) : size_(size) { setFixedSize(size); }
    QSize sizeHint() const override { return size_; }
    bool hasHeightForWidth() const override { return false; }

  private:
    QSize size_;
};

// The portrait fitted whole into its square, corners rounded; drawn at whatever size the square
// is given, so a card scaled down to fit a narrow dialog shows all of it.
class Portrait : public QWidget {
  public:
    Portrait(const QString& path, QWidget* parent) : QWidget(parent) {
        pixmap_ = ui::getImageSource(path).assetPixmap();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = rect();
        const double radius = kImageRadius * box.width() / kImageSize;
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        painter.setClipPath(clip);
        const QSizeF fitted = QSizeF(pixmap_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - fitted.width() / 2,
                            box.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        painter.drawPixmap(target, pixmap_, QRectF(pixmap_.rect()));
    }

  private:
    QPixmap pixmap_;
};

}  // namespace

AnalysisCardOption::AnalysisCardOption(const AnalysisCard& card, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("analysisCard"));
    setCursor(Qt::PointingHandCursor);
    cardBox_ = new CardBox(QSize(card.width, card.height));
    cardBox_->setObjectName(QStringLiteral("analysisCardBox"));
    auto* column = new QVBoxLayout(cardBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Even space above, between and below the parts.
    column->addStretch(1);
    const auto add = [column](QWidget* part, Qt::Alignment alignment = Qt::AlignHCenter) {
        column->addWidget(part, 0, alignment);
        column->addStretch(1);
    };

    if (card.image) {
        auto* frame = new Card(cardBox_);
        frame->setObjectName(QStringLiteral("analysisImageCard"));
        frame->setElevation(3);
        frame->setRadius(kImageRadius);
        frame->setPadding(0);
        frame->setFixedSize(kImageSize + 2 * Card::kMargin, kImageSize + 2 * Card::kMargin);
        image_ = new Portrait(fromUtf8(*card.image), frame);
        image_->setObjectName(QStringLiteral("analysisImage"));
        image_->setFixedSize(kImageSize, kImageSize);
        frame->contentLayout()->addWidget(image_);
        add(frame);
    }

    QString title;
    for (const auto& piece : card.title) {
        title += piece.translated ? l10n::t(piece.text) : fromUtf8(piece.text);
    }
    auto* titleLabel = textLabel(title, 20, false, cardBox_);
    titleLabel->setObjectName(QStringLiteral("analysisTitle"));
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(Qt::AlignCenter);
    add(titleLabel, {});
    if (!card.subtitle.empty()) {
        auto* subtitle = textLabel(l10n::t(card.subtitle), 10, false, cardBox_);
        subtitle->setObjectName(QStringLiteral("analysisSubtitle"));
        add(subtitle);
    }

    // One sheet for the whole card: black texts, roll pairs in the theme's on-error colour. The
    // dialog's own sheet would override palette colours.
    cardBox_->setStyleSheet(
        QStringLiteral("QLabel { color: #000000; } QLabel[tone=\"roll\"] { color: %1; }")
            .arg(theme::toColor(card.rollColour).name(QColor::HexRgb)));
    const QString dmgWord = l10n::t(panel_analysis::kValueWordKey);
    for (const auto& row : card.rows) {
        auto* line = new QWidget(cardBox_);
        line->setObjectName(QStringLiteral("analysisRow"));
        auto* pairs = new QHBoxLayout(line);
        pairs->setContentsMargins(0, 0, 0, 0);
        pairs->setSpacing(10);
        QList<QLabel*> values;
        for (const auto& pair : row.pairs) {
            const bool isRoll = pair.tone == PairTone::roll;
            pairs->addWidget(
                textLabel(l10n::t(pair.statKey) + fromUtf8(pair.bonus), 15, isRoll, line));
            auto* value =
                textLabel(fromUtf8(panel_analysis::valueText(pair.value, dmgWord.toStdString())),
                          15, isRoll, line);
            value->setObjectName(QStringLiteral("analysisValue"));
            pairs->addWidget(value);
            values << value;
        }
        pairs->addStretch(1);
        rowValues_ << values;
        add(line, {});
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kOptionPadX, kOptionPadY, kOptionPadX, kOptionPadY);
    box_ = new FitBox(cardBox_, FitBox::Fill::centre, this);
    layout->addWidget(box_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize AnalysisCardOption::sizeHint() const {
    const QSize inner = box_->sizeHint();
    return {inner.width() + 2 * kOptionPadX, inner.height() + 2 * kOptionPadY};
}

int AnalysisCardOption::heightForWidth(int width) const {
    return box_->heightForWidth(std::max(1, width - 2 * kOptionPadX)) + 2 * kOptionPadY;
}

void AnalysisCardOption::paintEvent(QPaintEvent*) {
    // A faint highlight under the pointer or while pressed, as a list option shows; the
    // keyboard's option is highlighted too and ringed in the theme's colour around its card.
    const bool marked = focus_ring::keyboardBroughtFocus(this);
    if (!isDown() && !underMouse() && !marked) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, isDown() ? 31 : 10));
    if (!marked) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::primary(palette()), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(kOptionPadX / 2.0, kOptionPadY / 2.0,
                                                    -kOptionPadX / 2.0, -kOptionPadY / 2.0),
                            kImageRadius, kImageRadius);
}

PanelAnalysisDialog::PanelAnalysisDialog(QWidget* parent) : BackdropDialog(parent) {
    setObjectName(QStringLiteral("panelAnalysisDialog"));
    setWindowTitle(l10n::t(panel_analysis::kDialogTitleKey));
    setStyleSheet(QStringLiteral("PanelAnalysisDialog { background: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(12);

    title_ = textLabel(l10n::t(panel_analysis::kDialogTitleKey), 24, false, this);
    title_->setObjectName(QStringLiteral("analysisDialogTitle"));
    title_->setContentsMargins(24, 0, 24, 0);
    column->addWidget(title_);

    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setObjectName(QStringLiteral("analysisScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards take the keyboard; the list scrolls to the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("analysisList"));
    list_->setStyleSheet(QStringLiteral("#analysisList { background: white; }"));
    auto* cards = new QVBoxLayout(list_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    // The build as it stands when the dialog opens; the dialog does not follow later changes.
    cards_ = panel_analysis::analysisCards(variables, program::state());
    for (const AnalysisCard& card : cards_) {
        auto* option = new AnalysisCardOption(card, list_);
        // The result nobody reads: a card tap closes the dialog like a tap beside it.
        connect(option, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
        cards->addWidget(option);
        options_ << option;
    }
    cards->addStretch(1);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);
    fitInto(parentWidget() ? roomIn(parentWidget()->window()) : QSize(naturalWidth(), 900));
    QList<QAbstractButton*> buttons;
    for (AnalysisCardOption* option : options_) buttons << option;
    // No card is in force: the keyboard starts on the first.
    keyboard_reach::pickFrom(buttons);
}

int PanelAnalysisDialog::naturalWidth() const {
    int natural = kMinDialogWidth;
    for (const AnalysisCard& card : cards_) {
        natural = std::max(natural, card.width + 2 * kOptionPadX);
    }
    return natural;
}

void PanelAnalysisDialog::fitInto(QSize room) {
    const int natural = naturalWidth();
    const int chrome = 24 + title_->sizeHint().height() + 12 + 16;
    const auto contentHeight = [this](int width) {
        int height = 0;
        for (AnalysisCardOption* option : options_) height += option->heightForWidth(width);
        return height;
    };
    const int maxHeight = std::max(room.height(), chrome + 60);
    int width = std::max(std::min(natural, room.width()), std::min(kMinDialogWidth, natural));
    // A list that scrolls gives up the scroll bar's width; widen the dialog by it where the
    // window has room, so the cards are not scaled down for the bar alone.
    if (chrome + contentHeight(width) > maxHeight) {
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        width = std::min(width + bar, std::max(room.width(), width));
    }
    setFixedSize(width, std::min(chrome + contentHeight(width), maxHeight));
}

PanelAnalysisDialog* openPanelAnalysis(QWidget* parent) {
    auto* dialog = new PanelAnalysisDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}
