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
        part->setFixedSize(boxWidth / 3, 40);
        parts->addWidget(part);
    }
    connect(previous_, &QPushButton::clicked, this, [this] { setPage(model_.page - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setPage(model_.page + 1); });
    refresh();
}

void Pager::setPage(int page) {
    if (page == model_.page) return;
    model_.page = page;
    refresh();
    emit pageChanged(page);
}

void Pager::setPageCount(int count) {
    model_.pageCount = count < 1 ? 1 : count;
    refresh();
}

void Pager::refresh() {
    label_->setText(QString::fromStdString(model_.text()));
    previous_->setEnabled(model_.previousEnabled());
    next_->setEnabled(model_.nextEnabled());
}
