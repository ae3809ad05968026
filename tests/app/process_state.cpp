#include "process_state.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/keyboard/keyboard.h"
#include "app/startup_loads.h"
#include "app/theme/app_style.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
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

std::string buildRecordNow() {
    return helper::exportdata(program::state(), variables).dump();
}

// The members in which two records of the build differ, one "name: was, is" each.
QStringList buildDifferences(const std::string& before, const std::string& now) {
    QStringList found;
    const auto was = nlohmann::ordered_json::parse(before, nullptr, false);
    const auto is = nlohmann::ordered_json::parse(now, nullptr, false);
    if (!was.is_object() || !is.is_object()) return {QStringLiteral("build record unreadable")};
    for (const auto& [key, value] : is.items()) {
        const auto old = was.find(key);
        const std::string oldText = old == was.end() ? "absent" : old->dump();
        if (old == was.end() || *old != value) {
            found << QStringLiteral("build member %1: was %2, is %3")
                         .arg(QString::fromStdString(key), QString::fromStdString(oldText),
                              QString::fromStdString(value.dump()));
        }
    }
    return found;
}

bool hasFilter(const Snapshot& snapshot, const QObject* filter) {
    return std::any_of(snapshot.filters.begin(), snapshot.filters.end(),
                       [&](const Snapshot::Filter& f) { return f.object == filter; });
}

}  // namespace

Look Look::take() {
    Look look;
    const QStyle* style = QApplication::style();
    look.styleClass = QString::fromLatin1(style->metaObject()->className());
    look.styleName = style->name();
    look.palette = QApplication::palette();
    look.font = QApplication::font();
    look.styleSheet = qApp->styleSheet();
    look.sheets = theme::ThemedSheets::instance().theme();
    return look;
}

void Look::restore() const {
    for (auto* blend : theme::ThemeSwitcher::instance().findChildren<QAbstractAnimation*>()) {
        blend->stop();
    }
    qApp->setStyleSheet(styleSheet);
    const Look now = take();
    if (now.styleClass != styleClass || now.styleName != styleName) {
        if (styleClass == QLatin1String(AppStyle::staticMetaObject.className())) {
            QApplication::setStyle(new AppStyle);
        } else {
            QApplication::setStyle(QStyleFactory::create(styleName));
        }
    }
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    if (sheets) {
        theme::ThemedSheets::instance().apply(*sheets);
    } else {
        theme::ThemedSheets::instance().stop();
    }
}

Snapshot Snapshot::take() {
    Snapshot s;
    s.look = Look::take();
    s.themeBlending = blendRunning();
    s.applicationName = QCoreApplication::applicationName();
    s.organizationName = QCoreApplication::organizationName();
    for (QObject* filter : AppWideFilters::installed()) {
        s.filters.push_back(
            {filter, filter, QString::fromLatin1(filter->metaObject()->className())});
    }
    s.pixmapCacheKilobytes = QPixmapCache::cacheLimit();
    s.taskPoster = taskPosterInstalled();
    s.mouseButtons = QGuiApplication::mouseButtons();
    s.keyboardRules = keyboard::rulesInstalled();
    s.buildRecord = buildRecordNow();
    return s;
}

QStringList differences(const Snapshot& before, const Snapshot& now) {
    QStringList found;
    const auto differ = [&](bool same, const QString& what, const QString& was, const QString& is) {
        if (!same) found << QStringLiteral("%1: was %2, is %3").arg(what, was, is);
    };
    const Look& was = before.look;
    const Look& is = now.look;
    // A style sheet wraps the style in one of Qt's own, which hides the style beneath: the
    // sheet is compared on its own.
    const auto wrapped = [](const Look& look) {
        return look.styleClass == QLatin1String("QStyleSheetStyle");
    };
    differ(wrapped(was) || wrapped(is) ||
               (was.styleClass == is.styleClass && was.styleName == is.styleName),
           QStringLiteral("style"), was.styleClass + u' ' + was.styleName,
           is.styleClass + u' ' + is.styleName);
    differ(was.palette == is.palette, QStringLiteral("palette"),
           was.palette.color(QPalette::Window).name(), is.palette.color(QPalette::Window).name());
    differ(was.font == is.font, QStringLiteral("font"), was.font.toString(), is.font.toString());
    differ(was.styleSheet == is.styleSheet, QStringLiteral("style sheet"),
           QString::number(was.styleSheet.size()) + QStringLiteral(" characters"),
           QString::number(is.styleSheet.size()) + QStringLiteral(" characters"));
    differ(was.sheets == is.sheets, QStringLiteral("themed sheets"),
           was.sheets ? QStringLiteral("applied") : QStringLiteral("none"),
           is.sheets ? QStringLiteral("applied") : QStringLiteral("none"));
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
    if (before.buildRecord != now.buildRecord) {
        found << buildDifferences(before.buildRecord, now.buildRecord);
    }
    return found;
}

void restore(const Snapshot& before) {
    const Snapshot now = Snapshot::take();
    before.look.restore();
    QCoreApplication::setApplicationName(before.applicationName);
    QCoreApplication::setOrganizationName(before.organizationName);
    for (QObject* filter : AppWideFilters::installed()) {
        if (hasFilter(before, filter)) continue;
        AppWideFilters::remove(filter);
        if (filter->parent() == qApp) delete filter;
    }
    // The keyboard rules' filters, taken away, are told as such above; they come back new.
    if (before.keyboardRules && !now.keyboardRules) keyboard::installRules();
    if (!before.keyboardRules && now.keyboardRules) keyboard::removeRules();
    if (before.buildRecord != now.buildRecord) {
        // The record was the build's own, so the reader takes it; the catalogs it names were
        // loaded by the test that changed the build.
        // The theme is the look's, given back above; it is left as it is.
        const ThemeSwitchAside themeLeft;
        try {
            applyBuildRecordText(before.buildRecord, program::state(), variables,
                                 program::inputs());
        } catch (const std::runtime_error&) {
            // The change is reported already; the tests after it start from what is left.
        }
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

ThemeSwitchAside::ThemeSwitchAside()
    : kept_(std::exchange(program::inputs().switchTheme, nullptr)) {}

ThemeSwitchAside::~ThemeSwitchAside() {
    program::inputs().switchTheme = std::move(kept_);
}

}  // namespace process_state
