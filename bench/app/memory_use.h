// What a benchmark reads of the process's memory to report growth over many interactions.
#pragma once

#include <malloc.h>

#include <QByteArray>
#include <QFile>

// VmRSS of this process in KiB, from /proc/self/status; -1 when it cannot be read.
inline double residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return -1;
}

// Bytes malloc has handed out and not been given back, in KiB.
inline double heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}
