#include "app/widgets/page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/app_bar.h"
#include "app/widgets/page_stack.h"

Page::Page(const QString& title, QWidget* parent)
    : QWidget(parent),
      appBar_(new AppBar(this)),
      title_(new QLabel),
      column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    QFont font = title_->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Medium);
    title_->setFont(font);
    title_->setAlignment(Qt::AlignCenter);
    appBar_->setTitleWidget(title_);
    appBar_->setBackButtonVisible(true);
    column_->addWidget(appBar_);
    column_->addStretch(1);
    connect(appBar_, &AppBar::backRequested, this, &Page::close);
    setTitle(title);
}

void Page::setBody(QWidget* body) {
    delete body_;
    body_ = body;
    // Index 1 is the stretch that stands in for a missing body.
    QLayoutItem* filler = column_->count() > 1 ? column_->itemAt(1) : nullptr;
    if (filler && filler->spacerItem()) delete column_->takeAt(1);
    column_->insertWidget(1, body, 1);
}

void Page::setTitle(const QString& title) {
    title_->setText(title);
    setWindowTitle(title);
    // The bar places its title across its whole height; a size of the label's own would leave
    // it at the bar's top edge.
    title_->updateGeometry();
}

QString Page::title() const {
    return title_->text();
}

void Page::close() {
    PageStack* stack = PageStack::of(this);
    if (stack && stack->top() == this) {
        stack->pop();
    } else {
        QWidget::close();
    }
}
