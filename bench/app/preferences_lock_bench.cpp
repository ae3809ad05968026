// How long the theme write of a character switch holds the window's thread, for each state of the
// preferences file's lock ("preferences.json.lock"): free, an empty lock file left by a copy
// killed before it wrote its id, a folder of that name, the lock of a process that has ended,
// and a lock a live process holds. The lock of the ended process is five seconds old; the empty
// one a minute, as one with no id is held for QLockFile's stale time (a copy writes its id just
// after making it). The store is the program's
// own (preferences() on a throw-away configuration folder); each iteration writes a new theme
// number, as each switch does, and the stale states are made again before it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/platform/file_preferences.h"
#include "app/platform/save_status.h"
#include "bench_setup.h"

namespace {

enum LockState { kFree, kEmptyFile, kFolder, kEndedProcess, kLiveProcess };

std::unique_ptr<QTemporaryDir> home;

QString lockPath() {
    return static_cast<FilePreferences&>(preferences()).path() + QStringLiteral(".lock");
}

// A lock file as a copy writes it: its pid, its name and the host.
QByteArray lockText(pid_t pid) {
    return QByteArray::number(qint64(pid)) + "\nsuldane\n" +
           QSysInfo::machineHostName().toLocal8Bit() + '\n';
}

void makeFile(const QByteArray& content, int secondsAgo) {
    QFile file(lockPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(content);
    file.close();  // written first: the write would make it new again
    if (!file.open(QIODevice::ReadWrite)) return;
    file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                     QFileDevice::FileModificationTime);
}

// A child that takes the lock as a copy does (made, locked, its id written) and keeps it.
pid_t startHolder() {
    const QByteArray path = QFile::encodeName(lockPath());
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(1);
        const QByteArray text = lockText(getpid());
        if (::write(fd, text.constData(), size_t(text.size())) != text.size()) _exit(1);
        for (;;) pause();
    }
    // The holder's lock is in place once its file holds its id.
    for (int i = 0; i < 5000; ++i) {
        QFile file(QFile::decodeName(path));
        if (file.open(QIODevice::ReadOnly) && file.readAll().startsWith(QByteArray::number(child)))
            break;
        usleep(1000);
    }
    return child;
}

pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void prepare(LockState state) {
    switch (state) {
        case kFree:
        case kLiveProcess:
            return;
        case kEmptyFile:
            makeFile({}, 60);
            return;
        case kFolder:
            QDir().mkpath(lockPath());
            return;
        case kEndedProcess:
            makeFile(lockText(endedProcess()), 5);
            return;
    }
}

void BM_CharacterSwitchThemeWrite(benchmark::State& state) {
    const auto lockState = LockState(state.range(0));
    home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", home->path().toLocal8Bit());
    setPreferences(nullptr);  // the next preferences() is the program's file store, in `home`
    Preferences& store = preferences();
    store.setInt(QStringLiteral("theme"), 0);
    const pid_t holder = lockState == kLiveProcess ? startHolder() : 0;
    qint64 number = 0;
    int failed = 0;
    for (auto _ : state) {
        if (lockState != kLiveProcess && lockState != kFree) {
            state.PauseTiming();
            QFile::remove(lockPath());
            prepare(lockState);
            state.ResumeTiming();
        }
        if (!store.setInt(QStringLiteral("theme"), ++number)) ++failed;
    }
    if (holder > 0) {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
    QCoreApplication::processEvents();
    state.counters["not_written"] = failed;
    state.counters["reported_failing"] = SaveStatus::instance().failure() ? 1 : 0;
    setPreferences(nullptr);
    QDir(lockPath()).removeRecursively();
    home.reset();
}
BENCHMARK(BM_CharacterSwitchThemeWrite)
    ->ArgName("lock")
    ->DenseRange(kFree, kLiveProcess)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { setPreferences(nullptr); });
}
