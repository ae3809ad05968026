#include "app/widgets/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>

namespace keyboard_reach {

namespace {

bool isReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Presses its button on Return and Enter; with a list, also moves along it on the arrows.
class Keys : public QObject {
  public:
    Keys(QAbstractButton* button, QList<QPointer<QAbstractButton>> list)
        : QObject(button), button_(button), list_(std::move(list)) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (isReturn(key)) {
            // The button, not the dialog's default button: a dialog would press that one.
            if (button_->isEnabled()) button_->click();
            return true;
        }
        if (list_.isEmpty() || key->modifiers() != Qt::NoModifier) return false;
        int step = 0;
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
        if (step == 0) return false;
        const qsizetype at = list_.indexOf(button_);
        for (qsizetype i = at + step; i >= 0 && i < list_.size(); i += step) {
            QAbstractButton* next = list_[i];
            if (!next || !next->isVisible() || !next->isEnabled()) continue;
            // As Tab would: the style then draws the focus mark.
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            scrollIntoView(next);
            break;
        }
        // At either end the focus stays: a list does not scroll the page around it on.
        return true;
    }

  private:
    QAbstractButton* button_;
    QList<QPointer<QAbstractButton>> list_;
};

// Gives `widget` the focus whenever its window shows.
class StartFocus : public QObject {
  public:
    explicit StartFocus(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->window()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_->window() && event->type() == QEvent::Show) {
            // Whether it is marked is the focus ring's to say: opened from the keyboard, it is.
            widget_->setFocus(Qt::OtherFocusReason);
            scrollIntoView(widget_);
        }
        return false;
    }

  private:
    QWidget* widget_;
};

}  // namespace

void walkWithArrows(const QList<QAbstractButton*>& options) {
    QList<QPointer<QAbstractButton>> list;
    for (QAbstractButton* option : options) list.append(option);
    for (QAbstractButton* option : options) new Keys(option, list);
}

void pickFrom(const QList<QAbstractButton*>& options, QAbstractButton* inForce) {
    walkWithArrows(options);
    if (inForce == nullptr && !options.isEmpty()) inForce = options.first();
    if (inForce != nullptr) startFocusOn(inForce);
}

void pressOnReturn(QAbstractButton* button) {
    new Keys(button, {});
}

void startFocusOn(QWidget* widget) {
    new StartFocus(widget);
}

void scrollIntoView(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) {
            area->ensureWidgetVisible(widget);
        }
    }
}

void holdFocus(QWidget* holder, const QWidget* leaving) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && leaving != nullptr &&
        (focus == leaving || leaving->isAncestorOf(focus))) {
        holder->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace keyboard_reach
