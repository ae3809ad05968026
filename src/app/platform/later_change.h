// Which of two changes of one stored value is the later, by the wall clock: the time of a change
// is kept beside the value it made, so that a copy of the program writes its value only over an
// older one.
#pragma once

#include <QDateTime>
#include <optional>

// Whether the change stored at `storedMs` (ms since the epoch; nothing when the store holds no
// time, as in files written before times were kept) is later than the change made at
// `changedAtMs`. A stored time ahead of the clock (`nowMs`) is not: the clock was set back since
// it was stored, and a time no change can reach again would keep every later value out.
inline bool laterChangeStored(std::optional<qint64> storedMs, qint64 changedAtMs,
                              qint64 nowMs = QDateTime::currentMSecsSinceEpoch()) {
    return storedMs && *storedMs > changedAtMs && *storedMs <= nowMs;
}
