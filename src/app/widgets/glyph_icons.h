// Simple line icons drawn in code, in the colour of the text that goes with them, so that they
// follow the theme and stay sharp at any scale.
#pragma once

#include <QColor>
#include <QIcon>

enum class Glyph {
    bell,
    web,
    film,
    trophy,
    toolCase,
    language,
    appShortcut,
    phone,
    widgets,
    help,
    share,
    list,
    paste,
    save,
    link,
    copy,
    download,
    search,
    chevronLeft,
    chevronRight,
    trash,
    verified,
    gear,
    videoCollection,
    settingsApplications,
    badge,
    restart,
    insights,
    magicWand,
    pieChart,
    editAttributes,
    stackedBarChart,
    accountBox,
    featuredList,
    menu,
    close,
};

// The icon of `glyph` drawn with `color`.
QIcon glyphIcon(Glyph glyph, const QColor& color);
