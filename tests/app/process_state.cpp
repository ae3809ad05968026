#include "process_state.h"

#include <QtCore/private/qobject_p.h>
#include <QAbstractAnimation>
#include <QApplication>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "app/startup_loads.h"
#include "app/theme/app_style.h"
#include "app/theme/theme_switcher.h"
#include "core/util/deferred.h"

namespace process_state {

namespace {

bool blendRunning() {
    for (auto* blend : theme::ThemeSwitcher::instance().findChildren<QAbstractAnimation*>()) {
        if (blend->state() == QAbstractAnimation::Running) return true;
    }
    return false;
}

bool taskPosterInstalled() {
    // The hook can only be read by swapping it: put straight back, nothing posted in between.
    util::TaskPoster poster = util::setTaskPoster({});
    const bool installed = bool(poster);
    util::setTaskPoster(std::move(poster));
    return installed;
}

QString buttonsText(Qt::MouseButtons buttons) {
    return QString::number(buttons.toInt(), 16);
}

bool hasFilter(const Snapshot& snapshot, const QObject* filter) {
    return std::any_of(snapshot.filters.begin(), snapshot.filters.end(),
                       [&](const Snapshot::Filter& f) { return f.object == filter; });
}

}  // namespace

std::vector<QObject*> applicationFilters() {
    std::vector<QObject*> filters;
    // Qt offers no public way to list an object's event filters; a helper left installed by one
    // test changes what every later test sees, so the tests read Qt's own list.
    const QObjectPrivate* d = QObjectPrivate::get(QCoreApplication::instance());
    if (!d->extraData) return filters;
    for (const QPointer<QObject>& filter : d->extraData->eventFilters) {
        if (filter) filters.push_back(filter.data());
    }
    return filters;
}

Snapshot Snapshot::take() {
    Snapshot s;
    const QStyle* style = QApplication::style();
    s.styleClass = QString::fromLatin1(style->metaObject()->className());
    s.styleName = style->name();
    s.palette = QApplication::palette();
    s.font = QApplication::font();
    s.styleSheet = qApp->styleSheet();
    s.sheets = theme::ThemedSheets::instance().theme();
    s.themeBlending = blendRunning();
    s.applicationName = QCoreApplication::applicationName();
    s.organizationName = QCoreApplication::organizationName();
    for (QObject* filter : applicationFilters()) {
        s.filters.push_back(
            {filter, filter, QString::fromLatin1(filter->metaObject()->className())});
    }
    s.pixmapCacheKilobytes = QPixmapCache::cacheLimit();
    s.taskPoster = taskPosterInstalled();
    s.mouseButtons = QGuiApplication::mouseButtons();
    return s;
}

QStringList differences(const Snapshot& before, const Snapshot& now) {
    QStringList found;
    const auto differ = [&](bool same, const QString& what, const QString& was, const QString& is) {
        if (!same) found << QStringLiteral("%1: was %2, is %3").arg(what, was, is);
    };
    // A style sheet wraps the style in one of Qt's own, which hides the style beneath: the
    // sheet is compared on its own.
    const auto wrapped = [](const Snapshot& s) {
        return s.styleClass == QLatin1String("QStyleSheetStyle");
    };
    differ(wrapped(before) || wrapped(now) ||
               (before.styleClass == now.styleClass && before.styleName == now.styleName),
           QStringLiteral("style"), before.styleClass + u' ' + before.styleName,
           now.styleClass + u' ' + now.styleName);
    differ(before.palette == now.palette, QStringLiteral("palette"),
           before.palette.color(QPalette::Window).name(),
           now.palette.color(QPalette::Window).name());
    differ(before.font == now.font, QStringLiteral("font"), before.font.toString(),
           now.font.toString());
    differ(before.styleSheet == now.styleSheet, QStringLiteral("style sheet"),
           QString::number(before.styleSheet.size()) + QStringLiteral(" characters"),
           QString::number(now.styleSheet.size()) + QStringLiteral(" characters"));
    differ(before.sheets == now.sheets, QStringLiteral("themed sheets"),
           before.sheets ? QStringLiteral("applied") : QStringLiteral("none"),
           now.sheets ? QStringLiteral("applied") : QStringLiteral("none"));
    differ(!now.themeBlending, QStringLiteral("theme blend"), QStringLiteral("at rest"),
           QStringLiteral("still running"));
    differ(before.applicationName == now.applicationName, QStringLiteral("application name"),
           before.applicationName, now.applicationName);
    differ(before.organizationName == now.organizationName, QStringLiteral("organization name"),
           before.organizationName, now.organizationName);
    for (const Snapshot::Filter& filter : now.filters) {
        if (!hasFilter(before, filter.object)) {
            found << QStringLiteral("application-wide filter left installed: ") + filter.className;
        }
    }
    for (const Snapshot::Filter& filter : before.filters) {
        if (!hasFilter(now, filter.object)) {
            found << QStringLiteral("application-wide filter taken away: ") + filter.className;
        }
    }
    differ(before.pixmapCacheKilobytes == now.pixmapCacheKilobytes,
           QStringLiteral("pixmap cache limit"), QString::number(before.pixmapCacheKilobytes),
           QString::number(now.pixmapCacheKilobytes));
    differ(before.taskPoster == now.taskPoster, QStringLiteral("task poster"),
           before.taskPoster ? QStringLiteral("installed") : QStringLiteral("none"),
           now.taskPoster ? QStringLiteral("installed") : QStringLiteral("none"));
    differ(before.mouseButtons == now.mouseButtons, QStringLiteral("mouse buttons held"),
           buttonsText(before.mouseButtons), buttonsText(now.mouseButtons));
    return found;
}

void restore(const Snapshot& before) {
    for (auto* blend : theme::ThemeSwitcher::instance().findChildren<QAbstractAnimation*>()) {
        blend->stop();
    }
    qApp->setStyleSheet(before.styleSheet);
    const Snapshot now = Snapshot::take();
    if (now.styleClass != before.styleClass || now.styleName != before.styleName) {
        if (before.styleClass == QLatin1String(AppStyle::staticMetaObject.className())) {
            QApplication::setStyle(new AppStyle);
        } else {
            QApplication::setStyle(QStyleFactory::create(before.styleName));
        }
    }
    QApplication::setPalette(before.palette);
    QApplication::setFont(before.font);
    if (before.sheets) {
        theme::ThemedSheets::instance().apply(*before.sheets);
    } else {
        theme::ThemedSheets::instance().stop();
    }
    QCoreApplication::setApplicationName(before.applicationName);
    QCoreApplication::setOrganizationName(before.organizationName);
    for (QObject* filter : applicationFilters()) {
        if (hasFilter(before, filter)) continue;
        qApp->removeEventFilter(filter);
        if (filter->parent() == qApp) delete filter;
    }
    QPixmapCache::setCacheLimit(before.pixmapCacheKilobytes);
    if (now.taskPoster && !before.taskPoster) util::setTaskPoster({});
    if (!now.taskPoster && before.taskPoster) installEventLoopTaskPoster();
    if (before.mouseButtons != now.mouseButtons) {
        // Letting a button go through a window of its own puts the application's record of
        // the pointer back, so that enter and leave events come again.
        QWidget window;
        window.resize(10, 10);
        window.show();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (now.mouseButtons.testFlag(button) && !before.mouseButtons.testFlag(button)) {
                QTest::mouseRelease(window.windowHandle(), button);
            }
        }
    }
}

}  // namespace process_state
