// A few drawn pixmaps kept by key for painting again, so that a cache of what was drawn for every
// size or colour ever seen cannot grow without end.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <cstddef>
#include <functional>
#include <list>
#include <utility>

// Holds at most `capacity` pixmaps; the one used longest ago goes first.
class RecentPixmaps {
  public:
    explicit RecentPixmaps(std::size_t capacity) : capacity_(capacity) {}
    RecentPixmaps(const RecentPixmaps&) = delete;
    RecentPixmaps& operator=(const RecentPixmaps&) = delete;

    // The pixmap kept under `key`, or the one `make` draws, which is then kept under it. The key
    // must name everything the drawing depends on.
    QPixmap get(const QString& key, const std::function<QPixmap()>& make);

    // How many pixmaps are kept now.
    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

  private:
    using Entries = std::list<std::pair<QString, QPixmap>>;

    std::size_t capacity_;
    // Most recently used first.
    Entries entries_;
    QHash<QString, Entries::iterator> index_;
};
