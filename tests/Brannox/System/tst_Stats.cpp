/*
 * Tests the system statistics code from parsing up to the sampler. Processor tick parsing from
 * /proc/stat is checked, and so are the shares computed from successive samples. Memory and volume
 * capacity become a percentage and a rounded-up byte text. A pid/%CPU/%MEM listing becomes running
 * programs, and the /proc backend reads files under a given root and runs a listing program. The
 * later tests drive Stats through a FakeSystemStatistics and a ManualClock installed with
 * SharedClockScope, so advancing the clock is what triggers each sample, and the fake's
 * processorReads and listings counters show how often each source was read. Stats samples only
 * while a handle from use() is alive, and it lists programs only while some use asks for
 * figuresAndPrograms.
 */
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Platform/ProcSystemStatistics.h"
#include "Brannox/System/ByteCountText.h"
#include "Brannox/System/ProcessorLoad.h"
#include "Brannox/System/RunningAppsModel.h"
#include "Brannox/System/Stats.h"
#include "tests/Support/FakeSystemStatistics.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using Brannox::ByteCountText;
using Brannox::ProcessorLoad;
using Brannox::RunningApp;
using Brannox::Stats;
using Brannox::Usage;
using Tirvelle::Test::FakeSystemStatistics;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

// Lets QList<Ticks> be a QTest data column in processorShares_data.
Q_DECLARE_METATYPE(QList<Brannox::ProcessorLoad::Ticks>)

namespace {

// Builds /proc/stat text with the five given counters on the aggregate "cpu" line and zeros after
// them. The cpu0 and intr lines that follow check that only the aggregate line is read.
QByteArray statText(quint64 user, quint64 nice, quint64 system, quint64 idle, quint64 iowait = 0)
{
    return QStringLiteral("cpu  %1 %2 %3 %4 %5 0 0 0 0 0\ncpu0 1 2 3 4 5 0 0 0 0 0\nintr 1\n")
        .arg(user)
        .arg(nice)
        .arg(system)
        .arg(idle)
        .arg(iowait)
        .toLatin1();
}

// Builds /proc/meminfo text in kB. MemFree and Buffers carry fixed values, so a result that
// wrongly depends on them instead of MemAvailable would show up.
QByteArray meminfo(quint64 totalKiB, quint64 availableKiB)
{
    return QStringLiteral("MemTotal:       %1 kB\nMemFree:         1000 kB\n"
                          "MemAvailable:   %2 kB\nBuffers:          100 kB\n")
        .arg(totalKiB)
        .arg(availableKiB)
        .toLatin1();
}

} // namespace

class StatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first "cpu" line: system takes interrupts and stolen time, idle takes I/O wait.
    void processorTicks()
    {
        const QByteArray stat = "cpu  100 5 30 800 20 3 2 1 7 0\ncpu0 50 2 15 400 10 1 1 0 0 0\n";
        // Fields are user, nice, system, idle, iowait, irq, softirq, steal, guest and guest_nice,
        // and Ticks holds user, system, idle and nice. So system is 30+3+2+1 = 36, idle is 800+20
        // = 820 and nice is 5; guest 7 is left out.
        QCOMPARE(ProcessorLoad::parse(stat), (ProcessorLoad::Ticks{100, 36, 820, 5}));
        // Four fields are enough: user 1, nice 2, system 3 and idle 4 give {1, 3, 4, 2}.
        QCOMPARE(ProcessorLoad::parse("cpu  1 2 3 4\n"), (ProcessorLoad::Ticks{1, 3, 4, 2}));
        // Fewer than four counters, a non-number, or no aggregate "cpu" line gives nothing.
        QCOMPARE(ProcessorLoad::parse("cpu  1 2 3\n"), std::nullopt);
        QCOMPARE(ProcessorLoad::parse("cpu  1 2 x 4\n"), std::nullopt);
        QCOMPARE(ProcessorLoad::parse("cpu0 1 2 3 4\n"), std::nullopt);
    }

    // Samples in a row: the shares since the previous one, truncated; nothing to show when no
    // tick passed (two samples at once) or a counter went back.
    void processorShares_data()
    {
        QTest::addColumn<QList<ProcessorLoad::Ticks>>("samples");
        QTest::addColumn<QList<int>>("idle");
        using T = ProcessorLoad::Ticks;
        // Ticks here are user, system, idle and nice. With no previous sample the counters
        // themselves are used, so idle 50 of 100 is 50.
        QTest::newRow("first sample measures since boot")
            << QList<T>{{25, 25, 50, 0}} << QList<int>{50};
        // The deltas 10, 3, 30 and 2 total 45, and idle 30/45 = 66.7 truncates to 66.
        QTest::newRow("between samples")
            << QList<T>{{25, 25, 50, 0}, {35, 28, 80, 2}} << QList<int>{50, 66};
        QTest::newRow("no tick passed")
            << QList<T>{{25, 25, 50, 0}, {25, 25, 50, 0}} << QList<int>{50, -1};
        // User drops from 25 to 3, so there are no shares. The dropped sample still becomes the
        // baseline, and the next one, with deltas 10, 0, 10 and 0, gives idle 50.
        QTest::newRow("a counter went back, then on from there")
            << QList<T>{{25, 25, 50, 0}, {3, 25, 60, 0}, {13, 25, 70, 0}} << QList<int>{50, -1, 50};
        // A zero total gives no shares.
        QTest::newRow("all at zero") << QList<T>{{0, 0, 0, 0}} << QList<int>{-1};
    }
    void processorShares()
    {
        QFETCH(QList<ProcessorLoad::Ticks>, samples);
        QFETCH(QList<int>, idle);
        ProcessorLoad load;
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const auto shares = load.sample(samples[i]);
            // -1 stands for "no shares" in the expected list.
            QCOMPARE(shares ? shares->idle : -1, idle[i]);
        }
    }

    void processorSharesEach()
    {
        ProcessorLoad load;
        // Each 333 of 1000 is 33.3 and truncates to 33, and nice 1 gives 0. Truncation leaves the
        // sum at 99 and nothing is redistributed.
        QCOMPARE(load.sample({333, 333, 333, 1}), (ProcessorLoad::Shares{33, 33, 33, 0}));
    }

    // Used = MemTotal - MemAvailable; the percentage rounded up; amounts in multiples of 1024.
    void memory_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("description");
        // quint64(4.8 * 1048576) truncates to 5033164, so 11744052 of 16777216 kB are used. That
        // is just over 70%, rounded up to 71. 11.2 GiB shows as 12GB.
        QTest::newRow("16 GiB, 11.2 GiB used")
            << meminfo(16 * 1048576, quint64(4.8 * 1048576)) << 71 << "12GB/16GB";
        // 10001 of 1000000 kB used is 1.0001%, rounded up to 2. 10001 kB is 9.77 MiB, shown as
        // 10MB, and 1000000 kB is 976.6 MiB, shown as 977MB.
        QTest::newRow("just above a whole percent")
            << meminfo(1000000, 989999) << 2 << "10MB/977MB";
        // 7.75 of 15.5 GiB used is exactly 50, and both amounts round up to whole GB.
        QTest::newRow("15.5 GiB total") << meminfo(16252928, 8126464) << 50 << "8GB/16GB";
        QTest::newRow("all free") << meminfo(2097152, 2097152) << 0 << "0bytes/2GB";
        // MemAvailable above MemTotal counts as zero used, not as a negative share.
        QTest::newRow("available above total counts as none used")
            << meminfo(2097152, 3000000) << 0 << "0bytes/2GB";
    }
    void memory()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(int, value);
        QFETCH(QString, description);
        QCOMPARE(Stats::memoryUsage(meminfo), (Usage{value, description}));
    }

    void memoryNotMeasured_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        // A zero total, a missing MemAvailable, empty text and a non-numeric field each give no
        // usage.
        QTest::newRow("total 0") << meminfo(0, 0);
        QTest::newRow("no MemAvailable") << QByteArray("MemTotal: 1000 kB\nMemFree: 10 kB\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a number") << QByteArray("MemTotal: x kB\nMemAvailable: 1 kB\n");
    }
    void memoryNotMeasured()
    {
        QFETCH(QByteArray, meminfo);
        QCOMPARE(Stats::memoryUsage(meminfo), std::nullopt);
    }

    // As df: used = total - free, the share of used in used + available rounded up; amounts
    // in multiples of 1000. The reserved blocks (free, not available) are not in use.
    void volume_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("free");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("description");
        // 376.6e9 used of 500e9 is 75.32%, rounded up to 76, and 376.6 GB shows as 377GB.
        QTest::newRow("no reserve") << 500e9 << 123.4e9 << 123.4e9 << 76 << "377GB/500GB";
        // A machine's "/" as df -B1 showed it: 20289609728 used, 82455670784 available, 20%.
        QTest::newRow("large reserve") << 270553174016.0 << 82455670784.0
                                       << 270553174016.0 - 20289609728.0 << 20 << "21GB/271GB";
        // 200e9 used of 1000e9 used plus available is exactly 20%, so rounding up does not add
        // one.
        QTest::newRow("a whole share stays whole") << 1e12 << 800e9 << 800e9 << 20 << "200GB/1TB";
        // With nothing available, the 950e9 used is all of used plus available, giving 100%. The
        // text still counts against the 1TB total.
        QTest::newRow("only the reserve left") << 1e12 << 0.0 << 50e9 << 100 << "950GB/1TB";
        QTest::newRow("full") << 1e12 << 0.0 << 0.0 << 100 << "1TB/1TB";
        // Free equals total, so 0 is used even though available is below free.
        QTest::newRow("empty") << 1e12 << 950e9 << 1e12 << 0 << "0bytes/1TB";
    }
    void volume()
    {
        QFETCH(double, total);
        QFETCH(double, available);
        QFETCH(double, free);
        QFETCH(int, percent);
        QFETCH(QString, description);
        QCOMPARE(Stats::volumeUsage({total, available, free}), (Usage{percent, description}));
    }

    void volumeNotMeasured_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("free");
        // A zero or NaN total, a NaN free or a negative available each give no usage.
        QTest::newRow("total 0") << 0.0 << 0.0 << 0.0;
        QTest::newRow("total not a number") << qQNaN() << 0.0 << 0.0;
        QTest::newRow("free not a number") << 1e9 << 0.0 << qQNaN();
        QTest::newRow("negative available") << 1e9 << -1.0 << 0.0;
    }
    void volumeNotMeasured()
    {
        QFETCH(double, total);
        QFETCH(double, available);
        QFETCH(double, free);
        QCOMPARE(Stats::volumeUsage({total, available, free}), std::nullopt);
    }

    void byteCounts_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << 999.0 << 1000.0 << "999bytes";
        // Amounts are rounded to the unit's decimals first and then up to a whole number. 1.499 KB
        // rounds to 1, 1.04 MB to 1.0 and so to 1, and 1.06 MB to 1.1 and so to 2.
        QTest::newRow("KB has no decimals") << 1499.0 << 1000.0 << "1KB";
        QTest::newRow("MB rounded to its one decimal, then up") << 1.04e6 << 1000.0 << "1MB";
        QTest::newRow("MB") << 1.06e6 << 1000.0 << "2MB";
        // 16.004 GB rounds to 16.00 and stays 16, while 16.006 GB rounds to 16.01 and goes up to
        // 17.
        QTest::newRow("GB has two") << 16.004e9 << 1000.0 << "16GB";
        QTest::newRow("GB just over two decimals") << 16.006e9 << 1000.0 << "17GB";
        // With base 1024, the same unit names stand for binary multiples.
        QTest::newRow("GiB") << 16.0 * 1073741824 << 1024.0 << "16GB";
        // A count that is infinite or negative gives an empty text.
        QTest::newRow("not finite") << qInf() << 1024.0 << "";
        QTest::newRow("negative") << -1.0 << 1024.0 << "";
    }
    void byteCounts()
    {
        QFETCH(double, bytes);
        QFETCH(double, base);
        QFETCH(QString, text);
        QCOMPARE(ByteCountText::roundedUp(bytes, base), text);
    }

    // Rows after the heading with exactly three numeric columns; shares rounded up; a program
    // without a row keeps 0 and 0.
    void processListing()
    {
        const QByteArray listing = "    PID %CPU %MEM\n"
                                   "      1  0.0  0.1\n"
                                   "    200 12.1  3.0\n"
                                   "    300  5.0\n"
                                   "    400  1.0  2.0  3.0\n"
                                   "    500  abc  1.0\n"
                                   "   +600  0.5  1e1\n"
                                   "    700 1,5  1.0\n";
        const QList<Stats::Entry> entries = Stats::parseListing(listing);
        // The kept rows are pids 1, 200 and +600. The two-column, four-column, "abc" and "1,5"
        // rows are dropped.
        QCOMPARE(entries.size(), 3);
        // The +600 row's "1e1" reads as 10, so a leading sign and an exponent are accepted.
        QCOMPARE(entries[2].ram, 10.0);
        const QList<RunningApp> apps = Stats::runningApps(
            entries, {{1, "init"}, {200, "busy"}, {600, "plus"}, {800, "new"}, {300, "short"}});
        // Programs come out in the order given, each with its row's shares rounded up: 12.1
        // becomes 13, 0.5 becomes 1 and 0.1 becomes 1. Pid 800 has no row and pid 300's row was
        // dropped, so both get 0 and 0.
        QCOMPARE(apps, (QList<RunningApp>{{1, "init", {}, 0, 1},
                                          {200, "busy", {}, 13, 3},
                                          {600, "plus", {}, 1, 10},
                                          {800, "new", {}, 0, 0},
                                          {300, "short", {}, 0, 0}}));
        // A heading alone, or empty text, gives no entries.
        QVERIFY(Stats::parseListing("    PID %CPU %MEM").isEmpty());
        QVERIFY(Stats::parseListing("").isEmpty());
    }

    // The Linux backend on a made-up /proc: its texts read as they are.
    void procBackendReadsItsRoot()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Creates the parent folders, then writes the file. Returns true only when the file opened
        // and every byte was written.
        const auto write = [&root](const QString& name, const QByteArray& text) {
            QDir().mkpath(QFileInfo(root.filePath(name)).path());
            QFile file(root.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        QVERIFY(write("stat", "cpu  1 2 3 4\n"));
        QVERIFY(write("meminfo", meminfo(100, 50)));
        Brannox::ProcSystemStatistics system(root.path());
        // The backend returns the files' bytes unparsed.
        QCOMPARE(system.processorTimes(), QByteArray("cpu  1 2 3 4\n"));
        QCOMPARE(system.memoryInfo(), meminfo(100, 50));
        // Offscreen there is no desktop, so no applications (tests/desktop has them).
        QVERIFY(system.applications().isEmpty());
        // A capacity is reported for the start volume, with a positive total.
        QVERIFY(system.startVolumeCapacity());
        QVERIFY(system.startVolumeCapacity()->total > 0);
    }

    // The listing runs the program with its argument list, no shell; a failure gives nothing.
    void procBackendListing_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("output");
        // The script prints its argument count and first three arguments. The expected line shows
        // the backend passes exactly -A, -o and pid,pcpu,pmem, each as one argument.
        QTest::newRow("arguments as given") << QByteArray("#!/bin/sh\necho \"$#|$1|$2|$3\"\n")
                                            << QByteArray("3|-A|-o|pid,pcpu,pmem\n");
        // A non-zero exit gives no output even though the script printed a line. "none" is what
        // value_or below turns that empty result into.
        QTest::newRow("failure") << QByteArray("#!/bin/sh\necho partial\nexit 1\n")
                                 << QByteArray("none");
        // No file is written, so the program path does not exist.
        QTest::newRow("no program") << QByteArray() << QByteArray("none");
    }
    void procBackendListing()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        const QString program = dir.filePath("ps");
        if (!script.isEmpty()) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Brannox::ProcSystemStatistics system(QStringLiteral("/proc"), program);
        // The outer optional records that the callback ran; the inner one holds the listing's
        // output, or nothing on failure.
        std::optional<std::optional<QByteArray>> result;
        // listProcesses returns whether a listing was started; the result arrives later through
        // the callback.
        QVERIFY(system.listProcesses([&result](std::optional<QByteArray> out) { result = out; }));
        // One at a time (a missing program may fail at once).
        if (!script.isEmpty())
            QVERIFY(!system.listProcesses([](std::optional<QByteArray>) {}));
        // The callback runs from the event loop, so QTRY_VERIFY spins the loop until the listing
        // ends.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->value_or("none"), output);
        // Once a listing has finished, a new one can start.
        QVERIFY(system.listProcesses([](std::optional<QByteArray>) {}));
    }

    void appsModelSortsByProcessorStably()
    {
        Brannox::RunningAppsModel model;
        // The processor shares are 5, 9, 5 and 0, so b comes first, and a and c, equal at 5, keep
        // their given order.
        model.setApps(
            {{1, "a", {}, 5, 0}, {2, "b", {}, 9, 0}, {3, "c", {}, 5, 0}, {4, "d", {}, 0, 0}});
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.data(model.index(row), Brannox::RunningAppsModel::NameRole).toString();
        QCOMPARE(names, (QStringList{"b", "a", "c", "d"}));
    }

    // One sampler: it samples at once when first used, then on each figure's own interval,
    // announces only changes, and stops when the last use goes.
    void samplesOnlyWhileUsed()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        system.stat = statText(10, 0, 10, 80);
        system.meminfo = meminfo(2097152, 1048576);
        system.volume = {{1e9, 0.25e9, 0.25e9}};
        system.runningApplications = {{42, "sleep"}};
        system.listing = "PID %CPU %MEM\n42 0.0 0.1\n";
        Stats stats(&system);
        QSignalSpy cpu(&stats, &Stats::cpuLoadingChanged);

        // The first use samples at once. Ticks 10, 10 and 80 since boot give 20% load, 1 GiB of 2
        // GiB is 50, 0.75e9 used of 1e9 is 75, and one listing gives sleep 0% and 0.1% rounded up
        // to 1.
        auto first = stats.use(Stats::Shows::figuresAndPrograms);
        QCOMPARE(stats.cpuLoading(), 20);
        QCOMPARE(stats.ramUsage(), (Usage{50, "1GB/2GB"}));
        QCOMPARE(stats.hdUsage(), (Usage{75, "750MB/1GB"}));
        QCOMPARE(stats.apps(), (QList<RunningApp>{{42, "sleep", {}, 0, 1}}));
        QCOMPARE(system.processorReads, 1);
        QCOMPARE(system.listings, 1);

        // A second use joins the running sampler and does not sample again.
        auto second = stats.use();
        QCOMPARE(system.processorReads, 1);
        system.stat = statText(20, 0, 20, 160);
        // The processor is read every 1.5 s. Deltas 10, 10 and 80 give 20 again, and an unchanged
        // value emits no second cpuLoadingChanged.
        clock.advance(1500ms);
        QCOMPARE(system.processorReads, 2);
        QCOMPARE(stats.cpuLoading(), 20);
        QCOMPARE(cpu.count(), 1);
        system.stat = statText(120, 0, 20, 160);
        // Another 13.5 s makes 15 s, ten more reads. The read at 3 s sees deltas 100, 0 and 0 for
        // 100%, later reads see no ticks and keep that value, and the 15 s listing interval adds
        // one listing.
        clock.advance(13500ms);
        QCOMPARE(system.processorReads, 11);
        QCOMPARE(stats.cpuLoading(), 100);
        QCOMPARE(system.listings, 2);

        // Dropping the last handle stops sampling, so no reads follow.
        first.reset();
        second.reset();
        QVERIFY(!stats.isSampling());
        clock.advance(60s);
        QCOMPARE(system.processorReads, 11);
        QCOMPARE(system.listings, 2);
    }

    // The programs are listed only while a use shows them: at once when the first such use
    // comes, then every 15 s, and not after it went, while the figures go on.
    void programsListedOnlyWhileShown()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        system.stat = statText(10, 0, 10, 80);
        system.runningApplications = {{42, "sleep"}};
        system.listing = "PID %CPU %MEM\n42 0.0 0.1\n";
        Stats stats(&system);
        // A figures-only use never lists programs, even over two listing intervals.
        auto figures = stats.use();
        clock.advance(30s);
        QCOMPARE(system.listings, 0);
        QVERIFY(!stats.isListingPrograms());

        // The first use that shows programs lists them at once.
        auto programs = stats.use(Stats::Shows::figuresAndPrograms);
        QCOMPARE(system.listings, 1);
        QCOMPARE(stats.apps().size(), 1);
        // A second such use does not list again. Over 30 s the 15 s interval adds two listings.
        auto morePrograms = stats.use(Stats::Shows::figuresAndPrograms);
        QCOMPARE(system.listings, 1);
        clock.advance(30s);
        QCOMPARE(system.listings, 3);

        programs.reset();
        morePrograms.reset();
        QVERIFY(!stats.isListingPrograms());
        QVERIFY(stats.isSampling());
        const int reads = system.processorReads;
        clock.advance(30s);
        QCOMPARE(system.listings, 3);
        // Without program uses the figures go on: 30 s at 1.5 s is 20 processor reads, and no
        // listings are added.
        QCOMPARE(system.processorReads - reads, 20);
    }

    // Two samples with no tick between them keep the figure instead of showing 100.
    void noTicksKeepTheLoad()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        system.stat = statText(10, 0, 10, 80);
        Stats stats(&system);
        auto use = stats.use();
        QCOMPARE(stats.cpuLoading(), 20);
        // The stat is unchanged, so no tick passed, and the load stays 20 instead of becoming 100.
        stats.updateCPULoading();
        QCOMPARE(stats.cpuLoading(), 20);
    }

    // What cannot be read leaves the figures as they were.
    void failuresKeepTheFigures()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        system.meminfo = meminfo(2097152, 1048576);
        system.volume = {{1e9, 0.25e9, 0.25e9}};
        system.listing = "PID %CPU %MEM\n1 0 0\n";
        system.runningApplications = {{1, "one"}};
        Stats stats(&system);
        auto use = stats.use(Stats::Shows::figuresAndPrograms);
        // From here the memory total is 0, the volume is empty, the listing fails and no
        // applications are reported.
        system.meminfo = meminfo(0, 0);
        system.volume = {{0, 0, 0}};
        system.listing.reset();
        system.runningApplications = {};
        clock.advance(15s);
        // No unreadable figure replaced the last good one.
        QCOMPARE(stats.ramUsage(), (Usage{50, "1GB/2GB"}));
        QCOMPARE(stats.hdUsage(), (Usage{75, "750MB/1GB"}));
        QCOMPARE(stats.apps().size(), 1);
        // A listing with non-text bytes, while no applications are reported, leaves the program
        // list as it was.
        system.listing = QByteArray("PID %CPU %MEM\n1 0 0\n\xff\xfe\n");
        clock.advance(15s);
        QCOMPARE(stats.apps().size(), 1);
    }

    void sandboxedStartsNoListing()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        system.meminfo = meminfo(2097152, 1048576);
        // The sandbox flag is shared. It is cleared before the checks, because a failing QCOMPARE
        // returns early and would otherwise leave the flag set for later tests.
        Brannox::WidgetsContext::shared().setSandboxed(true);
        Stats stats(&system);
        auto use = stats.use(Stats::Shows::figuresAndPrograms);
        clock.advance(30s);
        Brannox::WidgetsContext::shared().setSandboxed(false);
        // When sandboxed, no listing starts even with a program use, while memory is still read.
        QCOMPARE(system.listings, 0);
        QCOMPARE(stats.ramUsage().value, 50);
    }

    // A listing still under way when the next is due is not started twice.
    void oneListingAtATime()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        FakeSystemStatistics system;
        // The fake keeps its listing pending until finishListing() is called.
        system.holdsListing = true;
        system.listing = "PID %CPU %MEM\n7 1 1\n";
        system.runningApplications = {{7, "seven"}};
        Stats stats(&system);
        auto use = stats.use(Stats::Shows::figuresAndPrograms);
        // Two 15 s intervals pass while the first listing is pending, and neither starts another.
        clock.advance(30s);
        QCOMPARE(system.listings, 1);
        system.finishListing();
        // Finishing the pending listing delivers its one program.
        QCOMPARE(stats.apps().size(), 1);
    }
};

TIRVELLE_TEST_MAIN(StatsTest)
#include "tst_Stats.moc"
