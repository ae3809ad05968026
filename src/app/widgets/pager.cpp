/*
 * Builds a row of two icon buttons around a text label and keeps it in step with a page model. A
 * click goes through setPage, which changes the model, redraws and then signals; a new page count
 * redraws without a signal. Both rely on refresh, which copies the model's text and enabled states
 * into the widgets, so a change to the model needs a call to it.
 */
#include "app/widgets/pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/widgets/glyph_icons.h"

namespace {

QPushButton* outlinedButton(const char* objectName, Glyph glyph, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-radius: 4px; background: "
        "transparent; padding: 0; }"
        "QPushButton:hover { background: rgba(0, 0, 0, 0.06); }"));
    // Drawn in the text colour, dimmed when the button is off, so both states stay readable.
    QIcon icon;
    const QPalette colours = parent->palette();
    icon.addPixmap(glyphIcon(glyph, colours.color(QPalette::ButtonText)).pixmap(24, 24),
                   QIcon::Normal);
    icon.addPixmap(
        glyphIcon(glyph, colours.color(QPalette::Disabled, QPalette::ButtonText)).pixmap(24, 24),
        QIcon::Disabled);
    button->setIcon(icon);
    return button;
}

}  // namespace

Pager::Pager(int boxWidth, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget(this);
    box->setFixedSize(boxWidth, 40);
    row->addStretch();
    row->addWidget(box);
    row->addStretch();
    auto* parts = new QHBoxLayout(box);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    previous_ = outlinedButton("previousPage", Glyph::chevronLeft, this);
    label_ = new QLabel(box);
    label_->setObjectName(QStringLiteral("pageText"));
    label_->setAlignment(Qt::AlignCenter);
    next_ = outlinedButton("nextPage", Glyph::chevronRight, this);
    for (QWidget* part : {static_cast<QWidget*>(previous_), static_cast<QWidget*>(label_),
                          static_cast<QWidget*>(next_)}) {
        part->setParent(box);
        // The division drops the remainder: a box 200 wide gives three parts of 66, with 2 pixels
        // left over.
        part->setFixedSize(boxWidth / 3, 40);
        parts->addWidget(part);
    }
    connect(previous_, &QPushButton::clicked, this, [this] { setPage(model_.page - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setPage(model_.page + 1); });
    refresh();
}

void Pager::setPage(int page) {
    // Returning here keeps a listener that sets the same page again from looping through the
    // signal.
    if (page == model_.page) return;
    model_.page = page;
    // The widgets are updated before the signal, so listeners already see the new page.
    refresh();
    emit pageChanged(page);
}

void Pager::setPageCount(int count) {
    // A count of 0, as for an empty list, is kept as 1.
    model_.pageCount = count < 1 ? 1 : count;
    refresh();
}

void Pager::refresh() {
    label_->setText(QString::fromStdString(model_.text()));
    // A focused button that turns off would pass the focus on down the window's focus chain,
    // and a scroll area around the pager would scroll that widget into view, far from here: the
    // focus stays on the pager instead.
    const bool previousOn = model_.previousEnabled();
    const bool nextOn = model_.nextEnabled();
    if ((previous_->hasFocus() && !previousOn) || (next_->hasFocus() && !nextOn)) {
        QPushButton* other = previous_->hasFocus() ? next_ : previous_;
        const bool otherOn = other == next_ ? nextOn : previousOn;
        // A disabled widget cannot take the focus, so the other button is brought up to date
        // first. If next has the focus and must go off while previous may be on, previous is
        // enabled and focused before next is disabled; with both off, the pager itself takes the
        // focus.
        other->setEnabled(otherOn);
        if (otherOn) {
            other->setFocus(Qt::OtherFocusReason);
        } else {
            setFocus(Qt::OtherFocusReason);
        }
    }
    previous_->setEnabled(previousOn);
    next_->setEnabled(nextOn);
}
