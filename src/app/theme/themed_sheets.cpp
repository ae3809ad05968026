#include "app/theme/themed_sheets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"

namespace theme {

namespace {

// The tool tip rule a widget was last given, so that the next theme's replaces it.
constexpr char kToolTipRuleProperty[] = "themeToolTipRule";

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Whether resolving `widget`'s palette against the new one gives it what a new polish would.
// Not where a sheet that styles it (its own or an ancestor's) names a palette role: those rules
// were resolved when it was polished. Nor where its font no longer follows its parent's where
// its own settings leave it open: a polish takes the parent's font again.
bool paletteResolveSuffices(const QWidget* widget) {
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (up->styleSheet().contains(QLatin1String("palette("))) return false;
    }
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow()) return true;
    const QFont own = widget->font();
    return own.resolve(parent->font()) == own;
}

// Whether `bar` belongs to a scroll area that keeps it off.
bool turnedOff(const QScrollBar* bar) {
    const QWidget* container = bar->parentWidget();
    const auto* area =
        container ? qobject_cast<const QAbstractScrollArea*>(container->parentWidget()) : nullptr;
    if (!area) return false;
    const Qt::ScrollBarPolicy policy = bar->orientation() == Qt::Vertical
                                           ? area->verticalScrollBarPolicy()
                                           : area->horizontalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOff;
}

}  // namespace

QString scrollBarSheetFor(const ColorTheme& theme) {
    QColor handle = toColor(theme.onSurface);
    handle.setAlphaF(0.28f);
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
               "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }"
               "QScrollBar::handle { background: %1; border-radius: 3px; margin: 2px; }"
               "QScrollBar::handle:vertical { min-height: 32px; }"
               "QScrollBar::handle:horizontal { min-width: 32px; }"
               "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(rgba(handle), rgba(toColor(theme.primary)));
}

QString toolTipSheetFor(const ColorTheme& theme) {
    QColor tooltip = toColor(theme.onSurface);
    tooltip.setAlphaF(0.9f);
    return QStringLiteral("QToolTip { color: %1; background: %2; border: none; padding: 4px 8px; }")
        .arg(rgba(toColor(theme.surface)), rgba(tooltip));
}

ThemedSheets& ThemedSheets::instance() {
    // Lives as long as the program, like the theme switcher that feeds it.
    static ThemedSheets* sheets = new ThemedSheets;
    return *sheets;
}

void ThemedSheets::apply(const ColorTheme& theme) {
    scrollBarSheet_ = scrollBarSheetFor(theme);
    toolTipSheet_ = toolTipSheetFor(theme);
    if (!theme_) AppWideFilters::install(this);
    theme_ = theme;
    const QWidgetList all = QApplication::allWidgets();
    // A widget styled by a sheet (its own or an ancestor's) holds the palette it had when it was
    // polished. Each takes the new palette on the next turn, one by one (see refreshPalettes): a
    // sheet set again would restyle its whole tree at once, and the panels that rebuild on the
    // same change (a character switch) would have their old widgets restyled just before they go.
    // Parents go before their children, as a sheet set on the tree would take them.
    std::vector<std::pair<int, QWidget*>> styled;
    for (QWidget* widget : all) {
        if (!widget->testAttribute(Qt::WA_StyleSheet)) continue;
        // A scroll bar is drawn by the theme's sheet alone, which it takes below or when it is
        // next shown.
        if (qobject_cast<QScrollBar*>(widget)) continue;
        int depth = 0;
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) ++depth;
        styled.emplace_back(depth, widget);
    }
    std::stable_sort(styled.begin(), styled.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, widget] : styled) stale_.emplace_back(widget);
    if (!stale_.empty() && !refreshPending_) {
        refreshPending_ = true;
        QTimer::singleShot(0, this, &ThemedSheets::refreshPalettes);
    }
    // Hidden bars wait for their Show event: a theme change restyles only what is seen.
    for (QWidget* widget : all) {
        auto* bar = qobject_cast<QScrollBar*>(widget);
        if (bar && bar->isVisible()) style(bar);
    }
}

void ThemedSheets::refreshPalettes() {
    refreshPending_ = false;
    const std::vector<QPointer<QWidget>> stale = std::exchange(stale_, {});
    for (const QPointer<QWidget>& widget : stale) {
        if (!widget || !widget->testAttribute(Qt::WA_StyleSheet)) continue;
        if (paletteResolveSuffices(widget)) {
            // Qt leaves widgets styled by sheets out of the application palette's propagation;
            // resolved against the new palette, the sheet's own colours stay and the rest come
            // from the theme. A polish would work the widget's rules, font and sizes out anew.
            QEvent changed(QEvent::ApplicationPaletteChange);
            QCoreApplication::sendEvent(widget, &changed);
            continue;
        }
        QStyle* style = widget->style();
        style->unpolish(widget);
        style->polish(widget);
        // As after a sheet set anew: cached sizes and looks taken from the style are dropped.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &changed);
    }
}

void ThemedSheets::stop() {
    if (std::exchange(theme_, std::nullopt)) AppWideFilters::remove(this);
}

QString ThemedSheets::sheetFor(const QScrollBar* bar) const {
    for (const QWidget* up = bar; up; up = up->parentWidget()) {
        const QVariant rules = up->property(kScrollBarRulesProperty);
        if (rules.isValid()) return scrollBarSheet_ + rules.toString();
    }
    return scrollBarSheet_;
}

void ThemedSheets::style(QScrollBar* bar) const {
    const QString sheet = sheetFor(bar);
    if (bar->styleSheet() != sheet) bar->setStyleSheet(sheet);
}

void ThemedSheets::styleToolTipOf(QWidget* widget) const {
    // The tip label takes its rules from the widget it is shown for; the widget's own rules stay.
    const QString own = widget->styleSheet();
    const QString previous = widget->property(kToolTipRuleProperty).toString();
    QString base = own;
    if (!previous.isEmpty() && base.endsWith(previous)) base.chop(previous.size());
    if (base + toolTipSheet_ == own) return;
    widget->setProperty(kToolTipRuleProperty, toolTipSheet_);
    widget->setStyleSheet(base + toolTipSheet_);
}

bool ThemedSheets::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            // A bar its scroll area never shows takes no part in the area's sizes; parsing the
            // theme's sheet for it would be wasted, and a Show event styles it if it ever shows.
            if (auto* bar = qobject_cast<QScrollBar*>(watched); bar && !turnedOff(bar)) style(bar);
            break;
        case QEvent::Show:
            if (auto* bar = qobject_cast<QScrollBar*>(watched)) style(bar);
            break;
        case QEvent::DynamicPropertyChange:
            // A scroll area may ask for its own rules after its bars were first styled.
            if (watched->isWidgetType() &&
                static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                    kScrollBarRulesProperty) {
                // A bar not yet polished is styled at its polish, and one kept off when it is
                // shown.
                for (QScrollBar* bar : watched->findChildren<QScrollBar*>()) {
                    if (bar->testAttribute(Qt::WA_WState_Polished) && !turnedOff(bar)) style(bar);
                }
            }
            break;
        case QEvent::ToolTip:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (!widget->toolTip().isEmpty()) styleToolTipOf(widget);
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace theme
