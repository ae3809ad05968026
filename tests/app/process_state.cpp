#include "process_state.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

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

// A member of the variables, and whether it is a result of the calculation pass.
struct VariablesMember {
    std::string_view name;
    bool result;
    std::variant<bool Variables::*, std::int64_t Variables::*, double Variables::*,
                 std::string Variables::*>
        member;
};

// Every member of the variables, in the order of their declaration.
constexpr VariablesMember kVariablesMembers[] = {
#define SULDANE_VARIABLE(name, result) {#name, result, &Variables::name},
#include "variables_members.inc"
#undef SULDANE_VARIABLE
};

// Whether the record names the member already: it carries the team and manual inputs.
bool carriedByRecord(std::string_view name) {
    const auto carried = teamAndManualInputs();
    return std::any_of(carried.begin(), carried.end(),
                       [&](const VariableField& field) { return field.name == name; });
}

// The inputs of the variables the record does not carry: the ones the check names itself.
const std::vector<const VariablesMember*>& namedInputs() {
    static const std::vector<const VariablesMember*> inputs = [] {
        std::vector<const VariablesMember*> found;
        for (const VariablesMember& member : kVariablesMembers) {
            if (!member.result && !carriedByRecord(member.name)) found.push_back(&member);
        }
        return found;
    }();
    return inputs;
}

// Equal values; a number that is no number is the same as another.
template <typename T>
bool same(const T& was, const T& is) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(was) && std::isnan(is)) return true;
    }
    return was == is;
}

QString valueText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString valueText(std::int64_t value) {
    return QString::number(value);
}
QString valueText(double value) {
    // The shortest text that reads back as the same number: 1 and 0.1, not 0.10000000000000001.
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, written.ptr - text);
}
QString valueText(const std::string& value) {
    return u'"' + QString::fromStdString(value) + u'"';
}

QString buffsText(const std::vector<Buff>& buffs) {
    QStringList ids;
    for (const Buff& buff : buffs) ids << QString::fromStdString(buff.id);
    return u'[' + ids.join(QStringLiteral(", ")) + u']';
}

// What the build's theme switch is: none, the one the program's theme switcher puts in place,
// or another.
QString switchText(const std::function<void(std::int64_t)>& themeSwitch) {
    if (!themeSwitch) return QStringLiteral("none");
    if (const auto* own = themeSwitch.target<theme::ThemeSwitch>()) {
        return own->switcher == &theme::ThemeSwitcher::instance()
                   ? QStringLiteral("the program's theme switcher")
                   : QStringLiteral("another theme switcher");
    }
    return QStringLiteral("another function");
}

// Whether two theme switches are the same switch. Functions of any other kind are told apart by
// their kind only: what they hold cannot be compared.
bool sameSwitch(const std::function<void(std::int64_t)>& was,
                const std::function<void(std::int64_t)>& is) {
    if (!was || !is) return !was && !is;
    if (was.target_type() != is.target_type()) return false;
    const auto* own = was.target<theme::ThemeSwitch>();
    return own == nullptr || own->switcher == is.target<theme::ThemeSwitch>()->switcher;
}

bool sameBuffs(const std::vector<Buff>& was, const std::vector<Buff>& is) {
    return std::equal(was.begin(), was.end(), is.begin(), is.end(),
                      [](const Buff& a, const Buff& b) { return a.toString() == b.toString(); });
}

// The members in which two records of the build differ, one "name: was, is" each.
QStringList recordDifferences(const std::string& before, const std::string& now) {
    QStringList found;
    const auto was = nlohmann::ordered_json::parse(before, nullptr, false);
    const auto is = nlohmann::ordered_json::parse(now, nullptr, false);
    if (!was.is_object() || !is.is_object()) return {QStringLiteral("build record unreadable")};
    const auto member = [&](const std::string& key, const std::string& oldText,
                            const std::string& newText) {
        found << QStringLiteral("build member %1: was %2, is %3")
                     .arg(QString::fromStdString(key), QString::fromStdString(oldText),
                          QString::fromStdString(newText));
    };
    for (const auto& [key, value] : is.items()) {
        const auto old = was.find(key);
        if (old == was.end()) {
            member(key, "absent", value.dump());
        } else if (*old != value) {
            member(key, old->dump(), value.dump());
        }
    }
    for (const auto& [key, value] : was.items()) {
        if (!is.contains(key)) member(key, value.dump(), "absent");
    }
    if (found.isEmpty()) {
        // The members read the same, but the text does not (a zero written "-0.0", say): the
        // build still differs, and is shown where its text does.
        const auto at = std::mismatch(before.begin(), before.end(), now.begin(), now.end());
        const auto from = std::size_t(at.first - before.begin());
        const std::size_t start = from < 20 ? 0 : from - 20;
        found << QStringLiteral(
                     "build record differs in its text: was \"...%1...\", is \"...%2...\"")
                     .arg(QString::fromStdString(before.substr(std::min(start, before.size()), 50)),
                          QString::fromStdString(now.substr(std::min(start, now.size()), 50)));
    }
    return found;
}

// What differs in the build beyond its record, one readable line per member. The count of buff
// changes is not among them (see buffUpdatesDifference), nor are the calculation's results: they
// follow from the build, and a character's results stay from the last pass that reached them, which
// no player sees once another character is shown.
QStringList buildDifferences(const Build& was, const Build& is) {
    // Texts are made only for what differs: this runs after every test.
    QStringList found;
    const auto tell = [&](const QString& what, const QString& old, const QString& now) {
        found << QStringLiteral("%1: was %2, is %3").arg(what, old, now);
    };
    const auto name = [](std::string_view text) {
        return QLatin1String(text.data(), qsizetype(text.size()));
    };
    if (was.dmgScale != is.dmgScale) {
        tell(QStringLiteral("build dmgScale"), valueText(was.dmgScale), valueText(is.dmgScale));
    }
    if (was.statScale != is.statScale) {
        tell(QStringLiteral("build statScale"), valueText(was.statScale), valueText(is.statScale));
    }
    if (!sameBuffs(was.buffs, is.buffs)) {
        tell(QStringLiteral("build buffs"), buffsText(was.buffs), buffsText(is.buffs));
    }
    for (ArtifactType type : allArtifactTypes()) {
        const ArtifactAttribute& old = was.artifacts.at(std::size_t(type));
        const ArtifactAttribute& now = is.artifacts.at(std::size_t(type));
        if (old.attrOn == now.attrOn && old.attrValue == now.attrValue) continue;
        const QString piece = name(info(type).name) + u' ';
        for (ArtifactAttr attr : allArtifactAttrs()) {
            // The record has the switch and the value in use of the sub-stats it knows; the
            // value kept while switched off, and any other attribute, only the build has.
            const bool inRecord = !info(attr).buildKey.empty();
            if (!inRecord && old.isAttrOn(attr) != now.isAttrOn(attr)) {
                tell(QStringLiteral("build sub-stat switch ") + piece + name(info(attr).name),
                     valueText(old.isAttrOn(attr)), valueText(now.isAttrOn(attr)));
            }
            const double oldValue = old.attrValue.find(attr).value_or(0.0);
            const double newValue = now.attrValue.find(attr).value_or(0.0);
            const bool shownByRecord =
                inRecord && !same(old.getAttrValue(attr), now.getAttrValue(attr));
            if (!shownByRecord && !same(oldValue, newValue)) {
                tell(QStringLiteral("build sub-stat value kept ") + piece + name(info(attr).name),
                     valueText(oldValue), valueText(newValue));
            }
        }
    }
    for (const VariablesMember* member : namedInputs()) {
        std::visit(
            [&](auto field) {
                if (same(was.variables.*field, is.variables.*field)) return;
                tell(QStringLiteral("variables.") + name(member->name),
                     valueText(was.variables.*field), valueText(is.variables.*field));
            },
            member->member);
    }
    const auto fields = buildInputFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (was.fieldTexts.at(i) == is.fieldTexts.at(i)) continue;
        tell(QStringLiteral("build text field ") + name(fields[i].name),
             valueText(was.fieldTexts.at(i)), valueText(is.fieldTexts.at(i)));
    }
    if (!sameSwitch(was.switchTheme, is.switchTheme)) {
        tell(QStringLiteral("build's theme switch"), switchText(was.switchTheme),
             switchText(is.switchTheme));
    }
    // The registry is read at start; the tests read it when they first need it, so a registry
    // filled where it was empty is as the program's start leaves it.
    if (!was.registeredBuffs.empty() && !sameBuffs(was.registeredBuffs, is.registeredBuffs)) {
        tell(QStringLiteral("buff registry"), buffsText(was.registeredBuffs),
             buffsText(is.registeredBuffs));
    }
    return found;
}

// The count of buff changes where it differs. A change counted changes no build: a tap on a chip
// that only shows a fact counts one, as every buff chip's tap does.
QStringList buffUpdatesDifference(const Build& was, const Build& is) {
    if (was.buffUpdates == is.buffUpdates) return {};
    return {QStringLiteral("build buffUpdates: was %1, is %2")
                .arg(valueText(was.buffUpdates), valueText(is.buffUpdates))};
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

WholeBuild WholeBuild::take() {
    return {buildRecordNow(), Build::take()};
}

Build Build::take() {
    const GlobalState& state = program::state();
    Build build;
    build.dmgScale = state.dmgScale();
    build.statScale = state.statScale();
    build.buffUpdates = state.buffUpdates();
    build.buffs = state.buffs();
    for (ArtifactType type : allArtifactTypes()) {
        build.artifacts.push_back(state.getArtifactAttribute(type));
    }
    build.variables = ::variables;
    const BuildInputs& inputs = program::inputs();
    for (const BuildInputField& field : buildInputFields()) {
        build.fieldTexts.push_back((inputs.*field.controller).text());
    }
    build.switchTheme = inputs.switchTheme;
    for (const Buff* buff : BuffPool::all()) build.registeredBuffs.push_back(*buff);
    return build;
}

void WholeBuild::restore() const {
    const WholeBuild now = take();
    const bool recordDiffers = record != now.record;
    if (!recordDiffers && buildDifferences(rest, now.rest).isEmpty() &&
        buffUpdatesDifference(rest, now.rest).isEmpty()) {
        return;
    }
    GlobalState& state = program::state();
    BuildInputs& inputs = program::inputs();
    if (recordDiffers) {
        // The record was the build's own, so the reader takes it; the catalogs it names were
        // loaded by the test that changed the build.
        // The theme is the look's, given back above; it is left as it is.
        const ThemeSwitchAside themeLeft;
        try {
            applyBuildRecordText(record, state, variables, inputs);
        } catch (const std::runtime_error&) {
            // The change is reported already; what the record could not give back, the steps
            // below do.
        }
    }
    const Build& was = rest;
    if (!was.registeredBuffs.empty() && !sameBuffs(was.registeredBuffs, now.rest.registeredBuffs)) {
        BuffPool::resetForTests();
        for (const Buff& buff : was.registeredBuffs) BuffPool::registerBuff(buff);
    }
    for (ArtifactType type : allArtifactTypes()) {
        state.getArtifactAttribute(type) = was.artifacts.at(std::size_t(type));
    }
    if (!sameBuffs(was.buffs, state.buffs())) {
        while (!state.buffs().empty()) state.removeBuff(Buff(state.buffs().front()));
        for (const Buff& buff : was.buffs) state.addBuff(buff);
    }
    if (state.dmgScale() != was.dmgScale) state.setDmgScale(was.dmgScale);
    if (state.statScale() != was.statScale) state.setStatScale(was.statScale);
    const auto fields = buildInputFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        TextController& field = inputs.*fields[i].controller;
        if (field.text() != was.fieldTexts.at(i)) field.setText(was.fieldTexts.at(i));
    }
    inputs.switchTheme = was.switchTheme;
    state.restoreBuffUpdates(was.buffUpdates);
    variables = was.variables;
    // The calculation runs over the build given back, for what it keeps in the build itself;
    // the results go back as they were after it, even where they were the results of no pass.
    try {
        state.notifyListeners();
    } catch (const std::exception&) {
        // Catalogs a test emptied fail the pass; the tests after it load them again.
    }
    variables = was.variables;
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
    s.build = WholeBuild::take();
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
    found << differences(before.build, now.build)
          << buffUpdatesDifference(before.build.rest, now.build.rest);
    return found;
}

QStringList differences(const WholeBuild& before, const WholeBuild& now) {
    QStringList found;
    if (before.record != now.record) found << recordDifferences(before.record, now.record);
    found << buildDifferences(before.rest, now.rest);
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
    before.build.restore();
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
