/*
 * Looks pixmaps up in a hash of iterators into a list ordered by use.
 */
#include "app/widgets/recent_pixmaps.h"

QPixmap RecentPixmaps::get(const QString& key, const std::function<QPixmap()>& make) {
    if (const auto found = index_.constFind(key); found != index_.constEnd()) {
        // Splicing moves the node without copying, and the iterator in the index stays valid.
        entries_.splice(entries_.begin(), entries_, *found);
        return entries_.front().second;
    }
    QPixmap made = make();
    if (capacity_ == 0) return made;
    if (entries_.size() >= capacity_) {
        index_.remove(entries_.back().first);
        entries_.pop_back();
    }
    entries_.emplace_front(key, made);
    index_.insert(key, entries_.begin());
    return made;
}
