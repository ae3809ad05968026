// One event filter of a kind over the whole application, made on the first install and gone on
// remove, so that tests can take away what the program's start put in place.
#pragma once

#include <QApplication>
#include <QPointer>

template <class Filter>
class AppWideFilter {
  public:
    // Makes the filter and installs it on the application, unless it is there already.
    static void install() {
        QPointer<Filter>& filter = installed();
        if (filter || !qApp) return;
        filter = new Filter(qApp);
        qApp->installEventFilter(filter);
    }
    // Deletes the installed filter, if any; Qt takes it off the application as it goes.
    static void remove() { delete installed(); }
    // The filter installed now, or null.
    static Filter* current() { return installed(); }

  private:
    static QPointer<Filter>& installed() {
        static QPointer<Filter> filter;
        return filter;
    }
};
