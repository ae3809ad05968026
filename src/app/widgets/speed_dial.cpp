#include "app/widgets/speed_dial.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/keyboard/tab_loop.h"
#include "app/theme/theme_switcher.h"

namespace {

// Room between the main button and the entries, and the gap between two entries.
constexpr int kEntryGap = 12;
// Entries stay this far from the top of the host; in a short host they move closer together.
constexpr int kTopRoom = 8;
// Between a label and its button.
constexpr int kLabelGap = 12;
constexpr int kLabelPadX = 10;
constexpr int kLabelHeight = 28;
constexpr int kLabelPixelSize = 14;
constexpr int kIconSize = 24;
constexpr int kIconAnimationMs = 200;
const QColor kLabelText(0x21, 0x21, 0x21);

// A round button of the dial: it draws its own focus mark only where the keyboard brought the
// focus, never where a click or the dial itself put it.
class DialButton : public QAbstractButton {
  public:
    using QAbstractButton::QAbstractButton;

  protected:
    bool showsFocus() const { return focus_ring::keyboardBroughtFocus(this); }
};

// A soft shadow under a round button, as the material style's elevation draws it.
void paintShadow(QPainter& painter, const QRectF& circle) {
    for (int i = 3; i >= 1; --i) {
        const double spread = i * 1.2;
        painter.setBrush(QColor(0, 0, 0, 18));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle.adjusted(-spread, -spread + 2, spread, spread + 2));
    }
}

}  // namespace

// The round main button; its icon turns from three lines into a cross as the dial opens.
class SpeedDial::MainButton : public DialButton {
  public:
    explicit MainButton(QWidget* parent) : DialButton(parent) {
        setObjectName(QStringLiteral("speedDialButton"));
        setFixedSize(kButtonSize, kButtonSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setFill(const QColor& color) {
        fill_ = color;
        update();
    }
    QColor fill() const { return fill_.isValid() ? fill_ : theme::primary(palette()); }
    // 0 shows the three lines, 1 the cross.
    void setProgress(double progress) {
        progress_ = progress;
        update();
    }
    double progress() const { return progress_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(3, 2, -3, -4);
        paintShadow(painter, circle);
        painter.setBrush(isDown() ? fill().darker(115) : fill());
        painter.drawEllipse(circle);
        if (showsFocus()) {
            painter.setPen(QPen(theme::readableOn(fill(), Qt::white), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(2, 2, -2, -2));
        }

        // The lines of the menu mark turn about the centre: the top and bottom ones into the
        // cross's strokes, the middle one fading out.
        painter.translate(circle.center());
        painter.rotate(90 * progress_);
        painter.setPen(
            QPen(theme::readableOn(fill(), Qt::white), 2.2, Qt::SolidLine, Qt::RoundCap));
        const double half = 8.0;
        const double spread = 5.5 * (1 - progress_);
        const double angle = 45 * progress_;
        for (int sign : {-1, 1}) {
            painter.save();
            painter.translate(0, sign * spread);
            painter.rotate(sign * angle);
            painter.drawLine(QPointF(-half, 0), QPointF(half, 0));
            painter.restore();
        }
        if (progress_ < 1) {
            QColor middle = theme::readableOn(fill(), Qt::white);
            middle.setAlphaF(1 - progress_);
            painter.setPen(QPen(middle, 2.2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(-half, 0), QPointF(half, 0));
        }
    }

  private:
    QColor fill_;
    double progress_ = 0;
};

// An entry's round button: its icon on a white disc.
class SpeedDial::EntryButton : public DialButton {
  public:
    EntryButton(const QIcon& icon, QWidget* parent) : DialButton(parent) {
        setIcon(icon);
        setIconSize(QSize(kIconSize, kIconSize));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = width() / 14.0;
        const QRectF circle = QRectF(rect()).adjusted(inset, inset * 0.7, -inset, -inset * 1.3);
        paintShadow(painter, circle);
        painter.setBrush(isDown() ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
        painter.setPen(showsFocus() ? QPen(theme::primary(palette()), 1.5) : QPen(Qt::NoPen));
        painter.drawEllipse(circle);
        const int side = std::min(kIconSize, int(circle.width() * 0.5));
        const QRect iconBox(int(circle.center().x() - side / 2.0),
                            int(circle.center().y() - side / 2.0), side, side);
        icon().paint(&painter, iconBox);
    }
};

// An entry's label: its text on a small white card, tappable like the button beside it.
class SpeedDial::EntryLabel : public QAbstractButton {
  public:
    EntryLabel(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override {
        ensurePolished();
        const QFontMetricsF metrics(labelFont());
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kLabelPadX + 4,
                kLabelHeight};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(box.translated(0, 1.5), 6, 6);
        painter.setBrush(isDown() ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(kLabelText);
        painter.setFont(labelFont());
        const QRectF textBox = box.adjusted(kLabelPadX, 0, -kLabelPadX, 0);
        painter.drawText(textBox, Qt::AlignCenter,
                         QFontMetrics(labelFont())
                             .elidedText(text(), Qt::ElideRight, int(std::ceil(textBox.width()))));
    }

  private:
    // The inherited family at the label's own size, read at each use so that a font changed
    // after the label was made (language, style) measures and draws alike.
    QFont labelFont() const {
        QFont own = font();
        own.setPixelSize(kLabelPixelSize);
        return own;
    }
};

SpeedDialOverlay::SpeedDialOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("speedDialOverlay"));
    // The keyboard stays on the dial's buttons; the cover itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SpeedDialOverlay::setColor(const QColor& color) {
    color_ = color;
    update();
}

void SpeedDialOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

void SpeedDialOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit dismissed();
}

void SpeedDialOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit dismissed();
        return;
    }
    QWidget::keyPressEvent(event);
}

SpeedDial::SpeedDial(QWidget* parent)
    : QWidget(parent), main_(new MainButton(this)), iconAnimation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("speedDial"));
    // The dial floats over the page's corner: a control the keyboard brings into view must not
    // lie under it.
    in_view::floatsOverPages(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(main_);
    connect(main_, &QAbstractButton::clicked, this, &SpeedDial::toggle);

    iconAnimation_->setDuration(kIconAnimationMs);
    iconAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(iconAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { main_->setProgress(value.toDouble()); });
}

SpeedDial::~SpeedDial() {
    // The cover belongs to the host; it goes with the dial.
    delete overlay_;
}

void SpeedDial::setEntries(std::function<std::vector<SpeedDialEntry>()> provider) {
    provider_ = std::move(provider);
    if (isOpen()) fillEntries();
}

void SpeedDial::setOverlayHost(QWidget* host) {
    if (isOpen()) close();
    host_ = host;
}

QWidget* SpeedDial::host() const {
    return host_ ? host_.data() : window();
}

void SpeedDial::setOverlayColor(const QColor& color) {
    overlayColor_ = color;
    if (overlay_) overlay_->setColor(overlayColor());
}

QColor SpeedDial::overlayColor() const {
    QColor color = overlayColor_.isValid() ? overlayColor_ : theme::secondary(palette());
    color.setAlphaF(kOverlayOpacity);
    return color;
}

void SpeedDial::setButtonColor(const QColor& color) {
    main_->setFill(color);
}

void SpeedDial::refresh() {
    if (overlay_) {
        overlay_->setColor(overlayColor());
        fillEntries();
    }
    main_->update();
}

void SpeedDial::changeEvent(QEvent* event) {
    // A theme change while open tints the cover anew.
    if (event->type() == QEvent::PaletteChange && overlay_) overlay_->setColor(overlayColor());
    QWidget::changeEvent(event);
}

QAbstractButton* SpeedDial::mainButton() const {
    return main_;
}

QSize SpeedDial::sizeHint() const {
    return {kButtonSize, kButtonSize};
}

void SpeedDial::toggle() {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

void SpeedDial::open() {
    if (isOpen()) return;
    QWidget* cover = host();
    overlay_ = new SpeedDialOverlay(cover);
    overlay_->setColor(overlayColor());
    overlay_->setGeometry(cover->rect());
    connect(overlay_, &SpeedDialOverlay::dismissed, this, &SpeedDial::close);
    cover->installEventFilter(this);
    // While open, the keyboard stays on the dial's own buttons: what lies under the cover cannot
    // be used until the dial closes.
    new tab_loop::Cover(overlay_, [this] { return tabStops(); });
    fillEntries();
    overlay_->show();
    overlay_->raise();
    // The main button stays above the cover, so it can close the dial again.
    for (QWidget* w = this; w && w != cover; w = w->parentWidget()) {
        if (w->parentWidget() == cover) w->raise();
    }
    // Esc closes the dial wherever the keyboard is in the window; the shortcut goes with the cover.
    tab_loop::closeOnEscape(overlay_, Qt::WindowShortcut, this,
                            [this] { closeMovingFocus(Qt::ShortcutFocusReason); });
    // The keyboard starts on the × that closes the dial again; opened from the keyboard, the
    // focus is there already and keeps its mark.
    if (!main_->hasFocus()) main_->setFocus(Qt::PopupFocusReason);
    animateIcon(true);
    emit openChanged(true);
}

void SpeedDial::close() {
    closeMovingFocus(Qt::OtherFocusReason);
}

void SpeedDial::closeMovingFocus(Qt::FocusReason reason) {
    if (!isOpen()) return;
    // Before the entries go: a focused widget that hides passes the focus on to the next control
    // of the window, under the cover. It goes back to the dial's button instead.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && overlay_->isAncestorOf(focus)) main_->setFocus(reason);
    host()->removeEventFilter(this);
    buttons_.clear();
    labels_.clear();
    overlay_->hide();
    overlay_->deleteLater();
    overlay_ = nullptr;
    animateIcon(false);
    emit openChanged(false);
}

void SpeedDial::finishAnimations() {
    if (iconAnimation_->state() == QAbstractAnimation::Running) {
        iconAnimation_->setCurrentTime(iconAnimation_->duration());
        iconAnimation_->stop();
    }
    main_->setProgress(isOpen() ? 1.0 : 0.0);
}

void SpeedDial::animateIcon(bool toOpen) {
    iconAnimation_->stop();
    iconAnimation_->setStartValue(main_->progress());
    iconAnimation_->setEndValue(toOpen ? 1.0 : 0.0);
    iconAnimation_->start();
}

void SpeedDial::choose(const std::function<void()>& action) {
    // Whether the focus going back to the dial's button is marked is the focus ring's to say:
    // chosen from the keyboard, it is.
    closeMovingFocus(Qt::OtherFocusReason);
    if (action) action();
}

void SpeedDial::fillEntries() {
    if (!overlay_) return;
    // The entry that has the focus hands it to the entry made anew in its place.
    QString focused;
    for (const QAbstractButton* button : buttons_) {
        if (button->hasFocus()) focused = button->objectName();
    }
    for (QAbstractButton* button : buttons_) button->deleteLater();
    for (QAbstractButton* label : labels_) label->deleteLater();
    buttons_.clear();
    labels_.clear();
    const std::vector<SpeedDialEntry> entries =
        provider_ ? provider_() : std::vector<SpeedDialEntry>{};
    for (const SpeedDialEntry& entry : entries) {
        auto* button = new EntryButton(entry.icon, overlay_);
        button->setObjectName(entry.name);
        button->setAccessibleName(entry.label);
        button->setToolTip(entry.label);
        auto* label = new EntryLabel(entry.label, overlay_);
        label->setObjectName(entry.name + QStringLiteral("Label"));
        const auto action = entry.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { choose(action); });
        connect(label, &QAbstractButton::clicked, this, [this, action] { choose(action); });
        button->show();
        label->show();
        buttons_.append(button);
        labels_.append(label);
    }
    placeEntries();
    for (QAbstractButton* button : buttons_) {
        if (!focused.isEmpty() && button->objectName() == focused) {
            button->setFocus(Qt::OtherFocusReason);
        }
    }
}

void SpeedDial::placeEntries() {
    if (!overlay_) return;
    QWidget* cover = host();
    overlay_->setGeometry(cover->rect());
    const QPoint mainTopLeft = main_->mapTo(cover, QPoint(0, 0));
    const int centreX = mainTopLeft.x() + kButtonSize / 2;
    const int count = int(buttons_.size());
    if (count == 0) return;
    // Centre to centre, entries stand a button and a gap apart while the host has the room; in
    // a short host they close up and shrink, so that the top entry still lies inside the host.
    const int room = mainTopLeft.y() - kEntryGap / 2 - kTopRoom;
    const int step = std::max(3, std::min(kButtonSize + kEntryGap, room / count));
    // An even side keeps the entries' centres on the main button's centre line.
    const int side = std::min(kButtonSize, std::max(2, (step - 2) & ~1));
    const int labelHeight = std::min(kLabelHeight, step - 2);
    int centreY = mainTopLeft.y() - kEntryGap / 2 - step / 2;
    for (int i = 0; i < count; ++i) {
        QAbstractButton* button = buttons_[i];
        button->setGeometry(centreX - side / 2, centreY - side / 2, side, side);
        QAbstractButton* label = labels_[i];
        const int right = button->x() - kLabelGap;
        const int width = std::min(label->sizeHint().width(), std::max(0, right - kTopRoom));
        label->setGeometry(right - width, centreY - labelHeight / 2, width, labelHeight);
        centreY -= step;
    }
}

QList<QWidget*> SpeedDial::tabStops() const {
    QList<QWidget*> stops{main_};
    for (QAbstractButton* button : buttons_) {
        if (button->isVisible() && button->isEnabled()) stops.append(button);
    }
    return stops;
}

bool SpeedDial::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host() && event->type() == QEvent::Resize && overlay_) {
        overlay_->setGeometry(host()->rect());
        // The host places the dial itself on resize, after this filter: the entries follow once
        // it has, and they are read again since they may depend on the window's width.
        QMetaObject::invokeMethod(
            this, [this] { fillEntries(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
