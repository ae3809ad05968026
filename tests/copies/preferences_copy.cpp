// A second copy of the program's preferences handling, for the tests that run two copies on one
// preferences file. Each step prints one line to standard output when it is done.
//
//   preferences_copy <file> save <name> <count>
//       saves <count> builds "<name>-1" ... as Save Build does, each followed by an autosave of
//       the same text, and prints "saved <n>" after each; exits 1 when one was not saved.
//   preferences_copy <file> hold
//       takes the file's write lock, prints "locked" and keeps it until killed or until its
//       standard input closes.
#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>

#include "app/platform/file_preferences.h"
#include "app/platform/saved_builds_store.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[2] == QLatin1String("hold")) {
        QLockFile lock(args[1] + QStringLiteral(".lock"));
        if (!lock.lock()) return 2;
        std::puts("locked");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (args.size() != 5 || args[2] != QLatin1String("save")) {
        std::fputs("usage: preferences_copy <file> save <name> <count> | <file> hold\n", stderr);
        return 2;
    }
    FilePreferences store(args[1]);
    const int count = args[4].toInt();
    for (int n = 1; n <= count; ++n) {
        const QString record = args[3] + QLatin1Char('-') + QString::number(n);
        if (saved_builds::save(store, record.toStdString()) != saved_builds::SaveResult::saved ||
            !store.setString(QStringLiteral("savedstate"), record)) {
            return 1;
        }
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}
