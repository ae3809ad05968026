#include "app/widgets/app_wide_filter.h"

namespace {

// The application's filters in Qt's order, the last installed first. Deleted ones read as null
// until they are dropped.
std::vector<QPointer<QObject>>& filters() {
    static std::vector<QPointer<QObject>> list;
    return list;
}

void dropDeleted() {
    std::erase_if(filters(), [](const QPointer<QObject>& filter) { return filter.isNull(); });
}

void forget(QObject* filter) {
    std::erase_if(filters(), [&](const QPointer<QObject>& f) { return f == filter; });
}

}  // namespace

void AppWideFilters::install(QObject* filter) {
    if (!filter || !qApp) return;
    dropDeleted();
    forget(filter);
    qApp->installEventFilter(filter);
    // Qt refuses a filter that lives in another thread (and says so): only one it took is listed.
    if (filter->thread() != qApp->thread()) return;
    filters().insert(filters().begin(), filter);
}

void AppWideFilters::remove(QObject* filter) {
    if (!filter) return;
    forget(filter);
    if (qApp) qApp->removeEventFilter(filter);
}

std::vector<QObject*> AppWideFilters::installed() {
    dropDeleted();
    std::vector<QObject*> list;
    list.reserve(filters().size());
    for (const QPointer<QObject>& filter : filters()) list.push_back(filter.data());
    return list;
}
