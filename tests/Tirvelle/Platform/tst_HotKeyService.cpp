/*
 * Tests the shortcut service's shared behaviour through a fake: names registered with default
 * combinations, stored choices that replace or remove a default, and grabs that follow each
 * change. It also covers handlers run on key release, combinations already held by another
 * program, and one grab shared by two names. Each test installs its own UserDefaults as the
 * standard store, so stored shortcuts cannot carry from one test to the next.
 */
#include "Tirvelle/Platform/HotKeyService.h"

#include "Tirvelle/Shell/HotKeys.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/FakeHotKeyService.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using namespace Tirvelle;
using Brannox::UserDefaults;

namespace {

const QKeyCombination kAltMetaT(Qt::AltModifier | Qt::MetaModifier, Qt::Key_T);
const QKeyCombination kCtrlY(Qt::ControlModifier, Qt::Key_Y);

} // namespace

class HotKeyServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;
    // The store that was standard before init, given back in cleanup.
    UserDefaults* m_previousStore = nullptr;

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<UserDefaults>();
        // setStandard returns the store it replaces, so it can be restored afterwards.
        m_previousStore = UserDefaults::setStandard(m_store.get());
    }
    // The previous store is restored before the next init replaces m_store, so the standard
    // pointer never refers to a deleted store.
    void cleanup() { UserDefaults::setStandard(m_previousStore); }

    void theFourNamesAndTheirDefaults()
    {
        Test::FakeHotKeyService service;
        HotKeys::addNames(service);
        // Names are kept in the order they were added, and each default is grabbed in that same
        // order.
        QCOMPARE(service.names(), QStringList({"Show/Hide Widgets", "Show/Hide Dashboard",
                                               "Open Side Menu", "Add Note Widget"}));
        QCOMPARE(
            service.grabbed,
            QList<QKeyCombination>(
                {kAltMetaT, QKeyCombination(Qt::Key_F4),
                 QKeyCombination(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_W),
                 QKeyCombination(Qt::AltModifier | Qt::MetaModifier, Qt::Key_N)}));
    }

    void storedChoicesReplaceTheDefault_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<std::optional<QKeyCombination>>("expected");
        // QVariant() means nothing is written to the store, so the default applies.
        QTest::newRow("nothing stored") << QVariant() << std::optional(kAltMetaT);
        QTest::newRow("another combination")
            << QVariant(QStringLiteral("Ctrl+Y")) << std::optional(kCtrlY);
        // An empty text means the user removed the shortcut: nothing is grabbed, and the default
        // is not used.
        QTest::newRow("removed by the user")
            << QVariant(QString()) << std::optional<QKeyCombination>();
        // A later build's form: no shortcut here, and the text stays stored.
        QTest::newRow("unreadable text")
            << QVariant(QStringLiteral("Hyper+Nothing+++")) << std::optional<QKeyCombination>();
        // A value that is not text is ignored, and the default applies.
        QTest::newRow("not a text") << QVariant(42) << std::optional(kAltMetaT);
        // What the recorder refuses is not grabbed from the store either: it would take the key
        // from every program. The text stays stored.
        QTest::newRow("a plain letter")
            << QVariant(QStringLiteral("A")) << std::optional<QKeyCombination>();
        QTest::newRow("a shifted letter")
            << QVariant(QStringLiteral("Shift+A")) << std::optional<QKeyCombination>();
        QTest::newRow("a plain space")
            << QVariant(QStringLiteral("Space")) << std::optional<QKeyCombination>();
        QTest::newRow("a modifier alone")
            << QVariant(QStringLiteral("Ctrl+Shift")) << std::optional<QKeyCombination>();
        // A function key may be used alone, and a letter may be used when Super is held, so both
        // are grabbed.
        QTest::newRow("a function key")
            << QVariant(QStringLiteral("F5")) << std::optional(QKeyCombination(Qt::Key_F5));
        QTest::newRow("a letter with Super")
            << QVariant(QStringLiteral("Meta+A"))
            << std::optional(QKeyCombination(Qt::MetaModifier, Qt::Key_A));
    }
    void storedChoicesReplaceTheDefault()
    {
        QFETCH(QVariant, stored);
        QFETCH(std::optional<QKeyCombination>, expected);
        const QString key = HotKeyService::storageKey(HotKeys::showHideWidgets());
        // Only valid values are written, which keeps the key absent in the "nothing stored" row.
        if (stored.isValid())
            m_store->setObject(key, stored);
        Test::FakeHotKeyService service;
        service.addName(HotKeys::showHideWidgets(), kAltMetaT);
        QCOMPARE(service.shortcut(HotKeys::showHideWidgets()), expected);
        // The fake records each combination it grabs, so what it grabbed must be exactly the
        // resulting shortcut, or nothing at all.
        QCOMPARE(service.grabbed, expected ? QList{*expected} : QList<QKeyCombination>());
        // Reading a stored choice never rewrites or removes it, even when it is refused or cannot
        // be parsed.
        QCOMPARE(m_store->object(key), stored);
    }

    void settingAndResettingRegrabs()
    {
        Test::FakeHotKeyService service;
        service.addName(QStringLiteral("a"), kAltMetaT);
        QSignalSpy changed(&service, &HotKeyService::shortcutChanged);
        // Setting Ctrl+Y releases the default grab, grabs Ctrl+Y and stores it as the text
        // "Ctrl+Y". Setting nullopt releases it. reset grabs the default again and removes the
        // stored key. Each of the three calls emits shortcutChanged once.
        service.setShortcut(QStringLiteral("a"), kCtrlY);
        QCOMPARE(service.grabbed, QList{kCtrlY});
        QCOMPARE(m_store->object(HotKeyService::storageKey(QStringLiteral("a"))).toString(),
                 QStringLiteral("Ctrl+Y"));
        service.setShortcut(QStringLiteral("a"), std::nullopt);
        QVERIFY(service.grabbed.isEmpty());
        service.reset({QStringLiteral("a")});
        QCOMPARE(service.grabbed, QList{kAltMetaT});
        QVERIFY(!m_store->contains(HotKeyService::storageKey(QStringLiteral("a"))));
        QCOMPARE(changed.count(), 3);
    }

    void handlersRunOnTheirOwnKeysRelease()
    {
        Test::FakeHotKeyService service;
        service.addName(QStringLiteral("a"), kAltMetaT);
        service.addName(QStringLiteral("b"), kCtrlY);
        QStringList calls;
        service.onKeyUp(QStringLiteral("a"), [&] { calls << QStringLiteral("a1"); });
        service.onKeyUp(QStringLiteral("a"), [&] { calls << QStringLiteral("a2"); });
        service.onKeyUp(QStringLiteral("b"), [&] { calls << QStringLiteral("b"); });
        // Releasing a combination runs only the handlers of the name bound to it, in the order
        // they were added.
        service.release(kAltMetaT);
        QCOMPARE(calls, QStringList({"a1", "a2"}));
        // After a keyboard mapping change, the handlers are still bound, and releasing Ctrl+Y runs
        // the handler for "b".
        service.changeKeyboardMapping();
        service.release(kCtrlY);
        QCOMPARE(calls, QStringList({"a1", "a2", "b"}));
    }

    void aCombinationAnotherProgramHoldsIsTaken()
    {
        Test::FakeHotKeyService service;
        // The fake reports Alt+Meta+T as held by another program, so adding "a" grabs nothing and
        // marks it taken. Moving it to Ctrl+Y clears the mark. takenChanged fires once for each of
        // the two changes.
        service.taken = {kAltMetaT};
        QSignalSpy taken(&service, &HotKeyService::takenChanged);
        service.addName(QStringLiteral("a"), kAltMetaT);
        QVERIFY(service.isTaken(QStringLiteral("a")));
        QVERIFY(service.grabbed.isEmpty());
        service.setShortcut(QStringLiteral("a"), kCtrlY);
        QVERIFY(!service.isTaken(QStringLiteral("a")));
        QCOMPARE(taken.count(), 2);
    }

    void twoNamesShareOneGrab()
    {
        Test::FakeHotKeyService service;
        service.addName(QStringLiteral("a"), kAltMetaT);
        // A second name with the same combination adds no grab; when "a" moves to Ctrl+Y, the
        // Alt+Meta+T grab stays because "b" still uses it.
        service.addName(QStringLiteral("b"), kAltMetaT);
        QCOMPARE(service.grabbed, QList{kAltMetaT});
        service.setShortcut(QStringLiteral("a"), kCtrlY);
        QCOMPARE(service.grabbed, QList({kAltMetaT, kCtrlY}));
    }
};

TIRVELLE_TEST_MAIN(HotKeyServiceTest)
#include "tst_HotKeyService.moc"
