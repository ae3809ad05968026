/*
 * Keeps pages in a QStackedWidget in which index 0 is the home page and the last index the one
 * shown. Pushing appends and popping takes from the end, while openPage falls back to a separate
 * window where no stack is found.
 */
#include "app/widgets/page_stack.h"

PageStack::PageStack(QWidget* home, QWidget* parent) : QStackedWidget(parent) {
    addWidget(home);
}

PageStack* PageStack::of(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(w)) return stack;
    }
    return nullptr;
}

void PageStack::push(QWidget* page) {
    setCurrentIndex(addWidget(page));
    page->setFocus();
    emit pushed(page);
}

bool PageStack::pop() {
    if (!canPop()) return false;
    QWidget* page = widget(count() - 1);
    // removeWidget leaves the page a child of the stack, so it must still be deleted.
    removeWidget(page);
    // Later, as the page's own back button may be what is running.
    page->deleteLater();
    setCurrentIndex(count() - 1);
    emit popped();
    return true;
}

void PageStack::popToHome() {
    while (pop()) {
    }
}

void openPage(QWidget* from, QWidget* page) {
    if (PageStack* stack = PageStack::of(from)) {
        stack->push(page);
        return;
    }
    page->setParent(from ? from->window() : nullptr, Qt::Window);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(800, 600);
    page->show();
}
