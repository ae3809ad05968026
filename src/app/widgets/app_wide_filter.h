// The event filters over the whole application, all installed and taken off through here. Qt
// offers no public way to list an object's event filters, and a filter left on the application
// changes what every later window sees (a test's, say): the list of what is installed is kept
// here, where it can be asked.
#pragma once

#include <QApplication>
#include <QPointer>
#include <vector>

class AppWideFilters {
  public:
    // Installs `filter` on the application, where it sees each event before the filters
    // installed earlier; one installed already moves to the front, as Qt moves it. Does
    // nothing without an application.
    static void install(QObject* filter);
    // Takes `filter` off the application, if it is there.
    static void remove(QObject* filter);
    // The filters on the application now, in the order they see an event (the last installed
    // first); a deleted filter is off the list, as Qt takes it off the application.
    static std::vector<QObject*> installed();
};

// One event filter of a kind over the whole application, made on the first install and gone on
// remove, so that tests can take away what the program's start put in place.
template <class Filter>
class AppWideFilter {
  public:
    // Makes the filter and installs it on the application, unless it is there already.
    static void install() {
        QPointer<Filter>& filter = installed();
        if (filter || !qApp) return;
        filter = new Filter(qApp);
        AppWideFilters::install(filter);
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
