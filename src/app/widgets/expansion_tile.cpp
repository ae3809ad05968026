/*
 * Stacks a clickable header row over a content body and shows or hides the body by driving its
 * maximum height, with a chevron that turns in step. Clicks on the header button, and taps on a
 * selectable title caught by the event filter, both end in setExpanded, which records the new
 * state first and then animates or jumps. One animation value from 0 (closed) to 1 (open) feeds
 * both the arrow and the body height. The title and subtitle labels share their column with an
 * optional replacement widget, and the texts stay hidden while that widget is set.
 */
#include "app/widgets/expansion_tile.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/theme/theme_switcher.h"
#include "app/widgets/selectable_label.h"

// The chevron at the header's end; it points down when closed and up when open.
class ExpansionTile::Arrow : public QWidget {
  public:
    explicit Arrow(QWidget* parent) : QWidget(parent) { setFixedSize(24, 24); }
    // Takes a fraction of a half turn: 0 points down, 0.5 is a quarter turn (90 degrees) and 1
    // points up.
    void setTurn(double turn) {
        turn_ = turn;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moving the origin to the centre must come before the rotation, so that the chevron,
        // drawn around (0, 0), turns in place.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(180.0 * turn_);
        painter.setPen(
            QPen(palette().color(QPalette::Text), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{{-5, -2.5}, {0, 2.5}, {5, -2.5}});
    }

  private:
    double turn_ = 0;
};

// The header: a button that draws nothing of its own, its row of texts and the arrow being its
// children, so that a click, Space, Return and Enter open or close the tile as on any button.
class ExpansionTile::Header : public QAbstractButton {
  public:
    explicit Header(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        // As a plain widget's: a button's own policy keeps it from going narrower than its texts.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(48);
    }

  protected:
    // QAbstractButton leaves paintEvent pure virtual, so this empty body is needed for the class
    // to be created at all.
    void paintEvent(QPaintEvent*) override {}
};

ExpansionTile::ExpansionTile(const QString& title, QWidget* parent)
    : QWidget(parent),
      header_(new Header(this)),
      title_(new SelectableLabel(title, header_)),
      subtitle_(new QLabel(header_)),
      leadingSlot_(new QWidget(header_)),
      arrow_(new Arrow(header_)),
      headerRow_(new QHBoxLayout(header_)),
      titleTexts_(new QVBoxLayout),
      body_(new QWidget(this)),
      contentLayout_(new QVBoxLayout(body_)),
      animation_(new QVariantAnimation(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QHBoxLayout* headerRow = headerRow_;
    headerRow->setContentsMargins(16, 8, 12, 8);
    headerRow->setSpacing(12);
    auto* leadingLayout = new QHBoxLayout(leadingSlot_);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    leadingSlot_->hide();
    QVBoxLayout* texts = titleTexts_;
    texts->setSpacing(2);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(16);
    title_->setFont(titleFont);
    QFont subtitleFont = subtitle_->font();
    subtitleFont.setPixelSize(13);
    subtitle_->setFont(subtitleFont);
    subtitle_->hide();
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    headerRow->addWidget(leadingSlot_);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(arrow_);
    connect(header_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
    // This text is never painted; it gives the button a name for assistive tools, and setTitle
    // keeps it equal to the label.
    header_->setText(title);

    contentLayout_->setContentsMargins(16, 0, 16, 8);
    // Matches expanded_ starting false: no height and hidden, so the closed content takes no room
    // and no focus.
    body_->setMaximumHeight(0);
    body_->hide();

    column->addWidget(header_);
    column->addWidget(body_);

    animation_->setDuration(kDurationMs);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    // The hint is read again at every step, so content that changes midway is followed. With a
    // hint of 120, t = 0.5 caps the body at 60.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        arrow_->setTurn(t);
        body_->setMaximumHeight(int(body_->sizeHint().height() * t));
    });
    // Lifts the cap once open, so that content added later can grow the tile, and hides the body
    // only after the closing glide has ended.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        body_->setMaximumHeight(expanded_ ? QWIDGETSIZE_MAX : 0);
        body_->setVisible(expanded_);
    });
}

void ExpansionTile::setTitle(const QString& title) {
    title_->setText(title);
    header_->setText(title);
}

QString ExpansionTile::title() const {
    return title_->text();
}

void ExpansionTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    // A subtitle set while a title widget is shown is kept but stays hidden;
    // setTitleWidget(nullptr) reveals it.
    subtitle_->setVisible(!titleWidget_ && !subtitle.isEmpty());
}

void ExpansionTile::setLeading(QWidget* leading) {
    QLayout* layout = leadingSlot_->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted here, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (leading) layout->addWidget(leading);
    leadingSlot_->setVisible(leading != nullptr);
}

QAbstractButton* ExpansionTile::header() const {
    return header_;
}

void ExpansionTile::setTitleWidget(QWidget* widget) {
    // Without this check, passing the current widget again would delete it and then add it back.
    if (widget == titleWidget_) return;
    delete titleWidget_;
    titleWidget_ = widget;
    if (widget) titleTexts_->addWidget(widget);
    title_->setVisible(!widget);
    subtitle_->setVisible(!widget && !subtitle_->text().isEmpty());
}

void ExpansionTile::setHeaderLayout(const QMargins& padding, int spacing, int minimumHeight) {
    headerRow_->setContentsMargins(padding);
    headerRow_->setSpacing(spacing);
    header_->setMinimumHeight(minimumHeight);
}

void ExpansionTile::setExpanded(bool expanded, bool animated) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    // Stopping midway does not emit finished, so the end handler cannot run for the abandoned
    // glide.
    animation_->stop();
    if (animated) {
        // A hidden body gets no space from the column, so it must be visible before its height can
        // grow.
        body_->show();
        animation_->setStartValue(expanded ? 0.0 : 1.0);
        animation_->setEndValue(expanded ? 1.0 : 0.0);
        animation_->start();
    } else {
        // Sets at once the same end state that the animation's two handlers reach together.
        arrow_->setTurn(expanded ? 1.0 : 0.0);
        body_->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : 0);
        body_->setVisible(expanded);
    }
    // Sent as soon as the state changes, while an animated body may still be moving; a call that
    // changes nothing returns earlier and sends nothing.
    emit expansionChanged(expanded);
}

void ExpansionTile::setTitleSelectable(bool selectable) {
    title_->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    if (selectable) {
        // Installing the same filter again only moves it, so repeated calls do not make one tap
        // toggle twice.
        title_->installEventFilter(this);
    } else {
        title_->removeEventFilter(this);
    }
}

bool ExpansionTile::eventFilter(QObject* watched, QEvent* event) {
    // The title label keeps its presses for selecting; a release that leaves no selection was a
    // tap on the header. The label still sees the release.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !title_->hasSelectedText() &&
        title_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        setExpanded(!expanded_);
    }
    return QWidget::eventFilter(watched, event);
}
