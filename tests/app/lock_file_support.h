// Lock files as copies of the program leave them, for the tests of the preferences file's lock.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QSysInfo>

// The pid of no process: pids stay below the system's maximum.
inline qint64 endedPid() {
    QFile max(QStringLiteral("/proc/sys/kernel/pid_max"));
    return max.open(QIODevice::ReadOnly) ? max.readAll().trimmed().toLongLong() : 4194304;
}

// Makes the file at `path` look last changed `secondsAgo` before now.
inline void age(const QString& path, int secondsAgo) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
}

// A lock file holding `content`, last changed `secondsAgo` before now.
inline void makeLockFile(const QString& path, const QByteArray& content, int secondsAgo) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();  // written first: the write would make it new again
    age(path, secondsAgo);
}

// The lock file's content as a copy of the program writes it: its pid, its name and the host.
inline QByteArray lockOf(qint64 pid, const QByteArray& name = "suldane") {
    return QByteArray::number(pid) + '\n' + name + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n';
}
