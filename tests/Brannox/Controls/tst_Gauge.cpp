#include "Brannox/Controls/Gauge.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/Python.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <limits>

using Brannox::Gauge;
using Tirvelle::Test::QmlScene;

namespace {

// A 100-point gauge with a 12-point line at (10, 10) on white: red value ring, blue track.
const QByteArray scene = "Rectangle { width: 120; height: 120; color: 'white'\n"
                         " GaugeView { objectName: 'view'; x: 10; y: 10; width: 100;"
                         "  height: 100; lineWidth: 12; foregroundColor: '#ff0000';"
                         "  backgroundColor: '#0000ff'; value: %1 } }";

QmlScene* makeScene(qreal value)
{
    return new QmlScene(QByteArray(scene).replace("%1", QByteArray::number(value)), {120, 120});
}

Gauge* gaugeOf(const QmlScene& scene)
{
    return scene.find<Gauge>(QStringLiteral("gauge"));
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
}

// A point on the stroke's centre line, `degrees` clockwise from twelve o'clock.
QPoint onRing(qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees - 90);
    return QPoint(qRound(60 + 44 * std::cos(radians)), qRound(60 + 44 * std::sin(radians)));
}

// Context switches so far of the threads of Qt's thread pool, which the raster engine splits
// large translucent fills over; none there, none counted.
qint64 pooledThreadSwitches()
{
    qint64 switches = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly) || !name.readAll().startsWith("Thread (pooled)"))
            continue;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                switches += line.split(':').value(1).trimmed().toLongLong();
        }
    }
    return switches;
}

int pooledThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
            ++count;
    }
    return count;
}

int redPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += isRed(picture.pixel(x, y));
    }
    return count;
}

} // namespace

// The ring gauge as the widget views draw it, on the software scene graph: where the ring
// starts and which way it grows, pinned against a picture PIL draws from the same geometry;
// values outside 0 to 1; the value animation.
class GaugeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    // First, in a process whose pool has not started: drawing a translucent track (the
    // countdown's and the statistics' rings) starts none of the raster engine's pooled threads,
    // which would then idle for 30 s in every process with a ring. The track's pixels are the
    // translucent colour's, to within rounding.
    void aTranslucentTrackStartsNoPool()
    {
        QCOMPARE(pooledThreads(), 0);
        QmlScene scene("Rectangle { width: 120; height: 120; color: 'white'\n"
                       " GaugeView { x: 10; y: 10; width: 100; height: 100; lineWidth: 12;"
                       "  foregroundColor: '#ff0000'; backgroundColor: '#400000ff';"
                       "  animationDuration: 0; value: 0.1 } }",
                       {120, 120});
        QVERIFY(scene.isReady());
        const QImage picture = scene.window().grabWindow();
        QCOMPARE(pooledThreads(), 0);
        // The track's middle at nine o'clock: a quarter of blue over white.
        const QRgb track = picture.pixel(10 + 6, 60);
        QVERIFY2(std::abs(qRed(track) - 191) <= 2 && std::abs(qBlue(track) - 255) <= 1,
                 qPrintable(QString::number(track, 16)));
    }

    void matchesReference_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::newRow("0") << 0.0;
        QTest::newRow("0.25") << 0.25;
        QTest::newRow("1") << 1.0;
    }

    void matchesReference()
    {
        QFETCH(qreal, value);
        std::unique_ptr<QmlScene> scene(makeScene(value));
        QVERIFY(scene->isReady());
        QCOMPARE(gaugeOf(*scene)->strokeEnd(), value);
        const QImage picture = scene->window().grabWindow().convertToFormat(QImage::Format_RGB32);

        const QString file = m_folder.filePath(QStringLiteral("reference-%1.png").arg(value));
        const QString script = Tirvelle::Test::testSourceDir("tests/Brannox/Controls") +
                               QStringLiteral("/gauge-reference.py");
        const QString output = Tirvelle::Test::runPython(
            QStringLiteral("import runpy, sys; sys.argv = sys.argv[1:]; "
                           "runpy.run_path(sys.argv[0], run_name='__main__')"),
            {script, file, "120", "10", "10", "100", "12", QString::number(value)});
        QVERIFY2(!output.startsWith(QLatin1String("python3 failed")), qPrintable(output));
        const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(reference.size(), picture.size());

        // Edges are smoothed differently; a pixel counts as different when a channel is off
        // by more than half its range.
        int different = 0;
        qint64 total = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = picture.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                const int difference =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                total += difference;
                different += difference > 128;
            }
        }
        const qreal mean = qreal(total) / (picture.width() * picture.height());
        QVERIFY2(
            different <= 8 && mean < 3.0,
            qPrintable(
                QStringLiteral("%1 pixels differ, mean difference %2").arg(different).arg(mean)));
    }

    // The quarter runs from twelve to three o'clock.
    void quarterRunsClockwiseFromTwelve()
    {
        std::unique_ptr<QmlScene> scene(makeScene(0.25));
        QVERIFY(scene->isReady());
        const QImage picture = scene->window().grabWindow();
        QVERIFY(isRed(picture.pixel(onRing(10))));
        QVERIFY(isRed(picture.pixel(onRing(45))));
        QVERIFY(isRed(picture.pixel(onRing(80))));
        QVERIFY(isBlue(picture.pixel(onRing(135))));
        QVERIFY(isBlue(picture.pixel(onRing(270))));
        QVERIFY(isBlue(picture.pixel(onRing(330))));
    }

    // Not a finite number counts as 0 (a timer without a total hands over infinity); the rest
    // is kept inside 0 to 1 when drawn.
    void valuesOutsideTheRange_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<qreal>("stored");
        QTest::addColumn<qreal>("drawn");
        QTest::newRow("infinity") << std::numeric_limits<qreal>::infinity() << 0.0 << 0.0;
        QTest::newRow("minus infinity") << -std::numeric_limits<qreal>::infinity() << 0.0 << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<qreal>::quiet_NaN() << 0.0 << 0.0;
        QTest::newRow("above 1") << 1.7 << 1.7 << 1.0;
        QTest::newRow("below 0") << -0.5 << -0.5 << 0.0;
    }

    void valuesOutsideTheRange()
    {
        QFETCH(qreal, value);
        QFETCH(qreal, stored);
        QFETCH(qreal, drawn);
        std::unique_ptr<QmlScene> scene(makeScene(0.5));
        QVERIFY(scene->isReady());
        Gauge* gauge = gaugeOf(*scene);
        gauge->setValue(value);
        QCOMPARE(gauge->value(), stored);
        QTRY_COMPARE(gauge->strokeEnd(), drawn);
        const QImage picture = scene->window().grabWindow();
        if (drawn == 0) {
            QCOMPARE(redPixels(picture), 0);
        } else {
            QVERIFY(isRed(picture.pixel(onRing(180))));
            QVERIFY(isRed(picture.pixel(onRing(350))));
        }
    }

    // A change runs for a second from where the arc is drawn; a change of size ends it at once.
    void valueAnimation()
    {
        std::unique_ptr<QmlScene> scene(makeScene(0));
        QVERIFY(scene->isReady());
        Gauge* gauge = gaugeOf(*scene);
        QCOMPARE(gauge->animationDuration(), 1.0);
        QSignalSpy steps(gauge, &Gauge::strokeEndChanged);
        gauge->setValue(0.8);
        QTRY_VERIFY(gauge->strokeEnd() > 0.1);
        QVERIFY(gauge->strokeEnd() < 0.8);
        QTRY_COMPARE(gauge->strokeEnd(), 0.8);
        QVERIFY(steps.count() > 3);

        steps.clear();
        gauge->setValue(0.8);
        QTest::qWait(50);
        QCOMPARE(steps.count(), 0);

        gauge->setValue(0.2);
        QTRY_VERIFY(gauge->strokeEnd() < 0.75);
        scene->find(QStringLiteral("view"))->setWidth(90);
        QCOMPARE(gauge->strokeEnd(), 0.2);
    }

    // A change moves the arc in even steps of about a pixel (the ring's centre line is
    // pi x 88 points long), at most 60 in its second; less than a pixel is drawn at once.
    void valueStepsByPixels_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::addColumn<int>("steps");
        QTest::newRow("half a pixel") << 0.5 << 0.502 << 1;
        QTest::newRow("2.8 pixels") << 0.5 << 0.51 << 3;
        QTest::newRow("2.8 pixels back") << 0.51 << 0.5 << 3;
        QTest::newRow("221 pixels") << 0.0 << 0.8 << 60;
    }

    void valueStepsByPixels()
    {
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        QFETCH(int, steps);
        using namespace std::chrono_literals;
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        std::unique_ptr<QmlScene> scene(makeScene(from));
        QVERIFY(scene->isReady());
        Gauge* gauge = gaugeOf(*scene);
        QList<qreal> drawn;
        connect(gauge, &Gauge::strokeEndChanged, this, [&] { drawn << gauge->strokeEnd(); });
        gauge->setValue(to);
        if (steps == 1)
            QCOMPARE(drawn, QList<qreal>{to});
        clock.advance(1s);
        QCOMPARE(drawn.size(), steps);
        QCOMPARE(drawn.last(), to);
        for (int i = 1; i < steps; ++i)
            QVERIFY(qAbs(drawn[i] - drawn[i - 1] - (to - from) / steps) < 1e-9);
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // The track is copied from an image made once: a new colour or line width shows at once.
    void trackFollowsItsColourAndLine()
    {
        std::unique_ptr<QmlScene> scene(makeScene(0.25));
        QVERIFY(scene->isReady());
        QVERIFY(isBlue(scene->window().grabWindow().pixel(onRing(270))));
        QObject* view = scene->find(QStringLiteral("view"));
        view->setProperty("backgroundColor", QColor(0, 255, 0));
        QImage picture = scene->window().grabWindow();
        QCOMPARE(picture.pixel(onRing(270)), qRgb(0, 255, 0));
        QVERIFY(isRed(picture.pixel(onRing(45))));
        // A 4-point line: its centre line at 48 from the centre, nothing left at 40.
        view->setProperty("lineWidth", 4);
        picture = scene->window().grabWindow();
        QCOMPARE(picture.pixel(60 - 48, 60), qRgb(0, 255, 0));
        QCOMPARE(picture.pixel(60 - 40, 60), qRgb(255, 255, 255));
    }

    // A translucent track, as the countdown's and the statistics' rings have, repainted with
    // every new value: no repaint wakes the thread pool's threads (eight of them at each
    // repaint when the track was filled anew).
    void repaintsWakeNoPooledThread()
    {
        QmlScene scene("Rectangle { width: 120; height: 120; color: 'white'\n"
                       " GaugeView { x: 10; y: 10; width: 100; height: 100; lineWidth: 12;"
                       "  foregroundColor: '#ff0000'; backgroundColor: '#400000ff';"
                       "  animationDuration: 0; value: 0.1 } }",
                       {120, 120});
        QVERIFY(scene.isReady());
        Gauge* gauge = gaugeOf(scene);
        scene.window().grabWindow();
        const qint64 before = pooledThreadSwitches();
        for (int step = 2; step <= 10; ++step) {
            gauge->setValue(step / 10.0);
            QCOMPARE(gauge->strokeEnd(), step / 10.0);
            scene.window().grabWindow();
        }
        QCOMPARE(pooledThreadSwitches(), before);
    }

    // Narrower than high: circles of diameter width - line width, centred vertically.
    void narrowGaugeIsCentred()
    {
        QmlScene scene("Rectangle { width: 120; height: 200; color: 'white'\n"
                       " Gauge { x: 10; y: 0; width: 100; height: 200; lineWidth: 10;"
                       "  ringColor: '#ff0000'; backgroundColor: '#0000ff'; value: 0 } }",
                       {120, 200});
        QVERIFY(scene.isReady());
        const QImage picture = scene.window().grabWindow();
        // The track's centre line has diameter 90 around (60, 100).
        QVERIFY(isBlue(picture.pixel(60, 100 - 45)));
        QVERIFY(isBlue(picture.pixel(60, 100 + 45)));
        QVERIFY(isBlue(picture.pixel(15, 100)));
        QVERIFY(!isBlue(picture.pixel(60, 40)));
    }
};

TIRVELLE_TEST_MAIN(GaugeTest)
#include "tst_Gauge.moc"
