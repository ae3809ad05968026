// Walking a window with the keyboard as a player does: the stops Tab reaches and whether each
// shows that it has the focus.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <string>

#include "app/keyboard/focus_ring.h"
#include "app/widgets/tab_bar.h"
#include "shell_test_support.h"

namespace shell_test {

// Whether the focus ring is shown around the whole of `widget`.
inline bool ringAround(const QWidget* widget) {
    const QWidget* ring = focus_ring::shownRing();
    if (ring == nullptr || ring->parentWidget() != widget->window()) return false;
    return ring->geometry().contains(
        QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
}

// The widgets Tab stops on from the focus until it comes round again, in order, once each;
// `atStop` sees each while it has the focus, before Tab moves on.
inline QList<QWidget*> tabRound(const std::function<void(QWidget*)>& atStop = {},
                                int mostStops = 200) {
    QList<QWidget*> stops;
    for (int i = 0; i < mostStops; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || stops.contains(focus)) break;
        stops << focus;
        if (atStop) atStop(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return stops;
}

// The widgets `key` (Tab or Shift+Tab) moves the focus to from the focus now, in order, once
// each, until one comes round again; the events of each step are through before `atStop` sees
// its stop (numbered from 1) while it has the focus.
inline QList<QWidget*> keyRound(Qt::Key key, const std::function<void(QWidget*, int)>& atStop,
                                int mostStops = 300) {
    QList<QWidget*> seen;
    for (int step = 1; step <= mostStops; ++step) {
        QWidget* from = QApplication::focusWidget();
        if (from == nullptr) {
            ADD_FAILURE() << "nothing has the focus before step " << step;
            break;
        }
        QTest::keyClick(from, key);
        settle();
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            ADD_FAILURE() << "nothing has the focus after step " << step;
            break;
        }
        if (seen.contains(focus)) break;
        seen << focus;
        atStop(focus, step);
    }
    return seen;
}

// Whether `widget`, which has the focus, is drawn otherwise without it: its focus mark shows.
inline bool marksFocus(QWidget* widget) {
    const QImage focused = widget->grab().toImage();
    widget->clearFocus();
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    return focused != unfocused;
}

// The controls of `window` a player can use: shown, enabled buttons, fields, sliders and
// drop-downs.
inline QList<QWidget*> controlsOf(const QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QComboBox*>(widget);
        // A scroll bar belongs to its scroll area, which the wheel and the focus move.
        if (!control || widget->inherits("QScrollBar")) continue;
        if (widget->isVisibleTo(window) && widget->isEnabled()) controls << widget;
    }
    return controls;
}

// Whether `stop` does something when it has the focus: a control the keys act on, a text they
// edit, select, follow a link in or scroll, or a scroll area whose content scrolls, which the keys
// scroll. `why` names what it is otherwise.
inline bool acts(const QWidget* stop, std::string* why) {
    if (qobject_cast<const QAbstractButton*>(stop) || qobject_cast<const QLineEdit*>(stop) ||
        qobject_cast<const QAbstractSlider*>(stop) || qobject_cast<const QComboBox*>(stop) ||
        qobject_cast<const QAbstractSpinBox*>(stop) || qobject_cast<const TabBar*>(stop) ||
        qobject_cast<const QAbstractItemView*>(stop)) {
        return true;
    }
    if (const auto* label = qobject_cast<const QLabel*>(stop)) {
        if (label->textInteractionFlags() &
            (Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard)) {
            return true;
        }
    }
    const auto* text = qobject_cast<const QTextEdit*>(stop);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(stop);
    if (text || plain) {
        const bool readOnly = text ? text->isReadOnly() : plain->isReadOnly();
        const Qt::TextInteractionFlags flags =
            text ? text->textInteractionFlags() : plain->textInteractionFlags();
        const QTextDocument* document = text ? text->document() : plain->document();
        const auto* view = static_cast<const QAbstractScrollArea*>(stop);
        if (!readOnly || (flags & Qt::TextSelectableByKeyboard) ||
            ((flags & Qt::LinksAccessibleByKeyboard) &&
             document->toHtml().contains(QStringLiteral("href="))) ||
            view->verticalScrollBar()->maximum() > 0) {
            return true;
        }
        *why = "a read-only text that shows whole";
        return false;
    }
    if (const auto* area = qobject_cast<const QScrollArea*>(stop)) {
        if (area->verticalScrollBar()->maximum() > 0 ||
            area->horizontalScrollBar()->maximum() > 0) {
            return true;
        }
        *why = "a scroll area whose content shows whole";
        return false;
    }
    *why = "nothing the keys act on";
    return false;
}

// A short name of `widget` for failure messages.
inline std::string nameOf(const QWidget* widget) {
    if (widget == nullptr) return "nothing";
    return std::string(widget->metaObject()->className()) + " " +
           widget->objectName().toStdString();
}

}  // namespace shell_test
