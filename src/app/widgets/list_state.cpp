/*
 * Switches a fixed-height box among a spinner, a failure message and the caller's content, all
 * pages of one stacked layout. The stack hides pages that are not current, and the spinner's timer
 * follows its show and hide events, so it stops when another page takes over. Each switch moves
 * the focus off the leaving page before changing it.
 */
#include "app/widgets/list_state.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/keyboard/keyboard_reach.h"

Spinner::Spinner(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(36, 36);
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Eight degrees every 16 ms make a full turn in 45 ticks, about 0.72 s.
        angle_ = (angle_ + 8) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 4, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts angles in sixteenths of a degree, anticlockwise, so the negated start turns
    // the arc clockwise.
    painter.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), -angle_ * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*) {
    timer_->start();
}

void Spinner::hideEvent(QHideEvent*) {
    timer_->stop();
}

ListState::ListState(int height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    auto* loading = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading);
    spinner_ = new Spinner(loading);
    loadingColumn->addWidget(spinner_, 0, Qt::AlignCenter);
    // Added first, so it is current from the start and has the index 0 that showLoading() selects.
    stack_->addWidget(loading);

    failure_ = new QWidget(this);
    auto* failureColumn = new QVBoxLayout(failure_);
    failureColumn->addStretch();
    reason_ = new QLabel(failure_);
    reason_->setObjectName(QStringLiteral("failureReason"));
    reason_->setAlignment(Qt::AlignCenter);
    reason_->setWordWrap(true);
    failureColumn->addWidget(reason_);
    retry_ = new QPushButton(QStringLiteral("Retry"), failure_);
    retry_->setObjectName(QStringLiteral("retry"));
    failureColumn->addWidget(retry_, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    stack_->addWidget(failure_);

    connect(retry_, &QPushButton::clicked, this, [this] {
        // The face changes before the signal, so a slot that reports a result at once is not
        // overwritten by the loading face.
        showLoading();
        emit retryRequested();
    });
}

void ListState::showLoading() {
    face_ = Face::loading;
    // Retry, pressed, has the focus as its face goes; the list keeps it where it is.
    keyboard_reach::holdFocus(this, stack_->currentWidget());
    stack_->setCurrentIndex(0);
}

void ListState::showFailure(const QString& reason) {
    face_ = Face::failed;
    reason_->setText(reason);
    keyboard_reach::holdFocus(this, stack_->currentWidget());
    stack_->setCurrentWidget(failure_);
}

// The old content stays in the stack through loading and failure until this replaces it. `content`
// must not be the current content, which is scheduled for deletion here.
void ListState::showContent(QWidget* content) {
    keyboard_reach::holdFocus(this, stack_->currentWidget());
    if (content_) {
        // Out of the tree at once, so nothing finds the old content; deleted once its events
        // are done.
        stack_->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = content;
    stack_->addWidget(content);
    face_ = Face::content;
    stack_->setCurrentWidget(content);
}

void ListState::setRetryText(const QString& text) {
    retry_->setText(text);
}
