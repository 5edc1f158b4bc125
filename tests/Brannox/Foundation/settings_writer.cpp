// Test helper. "settings_writer FILE" writes generation after generation of two settings that
// must agree, until it is killed, and prints one line once the first generation is on disk.
// "settings_writer FILE quit" changes a setting as the application quits and never destroys
// the store, so only the write on quit can save it. "settings_writer FILE change" sets "k" to 2,
// saves, and prints what it read before and whether the save went through.
#include "Brannox/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (argc > 2 && QByteArrayView(argv[2]) == "change") {
        Brannox::UserDefaults store(QString::fromLocal8Bit(argv[1]));
        const QVariant before = store.object("k");
        store.setObject("k", 2);
        std::printf("read %s, saved %s\n", before.isValid() ? "k" : "nothing",
                    store.flush() ? "yes" : "no");
        return 0;
    }
    if (argc > 2) {
        auto* leaked = new Brannox::UserDefaults(QString::fromLocal8Bit(argv[1]));
        QTimer::singleShot(0, &app, [leaked] {
            leaked->setObject("k", 1);
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    Brannox::UserDefaults store(QString::fromLocal8Bit(argv[1]));
    qint64 counter = store.object("counter").toLongLong();
    for (bool first = true;; first = false) {
        ++counter;
        store.setObject("counter", counter);
        store.setObject("payload", QString::number(counter).repeated(20000));
        if (!store.flush())
            return 1;
        if (first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
