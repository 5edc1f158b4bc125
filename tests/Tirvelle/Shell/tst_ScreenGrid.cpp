/*
 * Compares ScreenGrid and GridMetrics against a Python oracle and against numbers worked out by
 * hand. initTestCase sends every case's frames, metrics and probe points to grid_oracle.py once
 * and keeps its per-case answers. matchesOracle checks each case by exact double equality: rows,
 * columns, position order, cell corners, widget frames, footprint sizes, candidate origins and
 * nearest picks. freeCellsFillTheScreenInBandOrder replays the oracle's fill sequence. The
 * remaining tests pin the first case by hand, the footprint sizes of both metric sets, an empty
 * grid and how nearest breaks ties.
 */
#include "Tirvelle/Shell/ScreenGrid.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Tirvelle;

namespace {

// One screen setup: its full and visible frames in global coordinates and the metric set the grid
// uses.
struct GridCase
{
    QString name;
    QRectF frame;
    QRectF visible;
    GridMetrics metrics;
};

// Footprints (columns x rows) of small, medium, large, xLarge and xLandscapeLarge.
const QList<QPair<int, int>> kFootprints{{1, 1}, {2, 1}, {2, 2}, {2, 4}, {4, 2}};

// Edge cases include negative origins, a visible frame of height 0, a frame of width 0 and a 100 x
// 100 screen. Indices are relied on: workedExample uses case 0 and emptyGridHasNoNearestOrigin
// uses case 7.
const QList<GridCase> kCases{
    {u"worked example, sonoma"_qs, {0, 0, 1440, 900}, {0, 70, 1440, 805}, GridMetrics::sonoma()},
    {u"worked example, tirvelle"_qs,
     {0, 0, 1440, 900},
     {0, 70, 1440, 805},
     GridMetrics::tirvelle()},
    {u"second monitor with dock, sonoma"_qs,
     {1920, 0, 1920, 1080},
     {1920, 32, 1920, 1048},
     GridMetrics::sonoma()},
    {u"second monitor, tirvelle"_qs,
     {1920, 0, 1920, 1080},
     {1920, 0, 1920, 1080},
     GridMetrics::tirvelle()},
    {u"monitor below the primary"_qs,
     {0, -1080, 1920, 1080},
     {0, -1080, 1920, 1048},
     GridMetrics::sonoma()},
    {u"portrait, odd column count"_qs,
     {-1080, 0, 1080, 1920},
     {-1080, 0, 1080, 1890},
     GridMetrics::sonoma()},
    {u"4K, tirvelle"_qs, {0, 0, 3840, 2160}, {0, 0, 3840, 2125}, GridMetrics::tirvelle()},
    {u"visible frame of height 0"_qs, {0, 0, 1440, 900}, {0, 900, 1440, 0}, GridMetrics::sonoma()},
    {u"frame of width 0"_qs, {0, 0, 0, 900}, {0, 0, 0, 900}, GridMetrics::tirvelle()},
    {u"tiny screen"_qs, {0, 0, 100, 100}, {0, 0, 100, 100}, GridMetrics::tirvelle()},
};

Screen screenOf(const GridCase& c)
{
    // Only the two frames differ between cases; the identifiers are fixed and the third string is
    // empty.
    return Screen{u"S"_qs, u"S"_qs, QString(), c.frame, c.visible};
}

QJsonArray array(const QRectF& r)
{
    // Serialised as [x, y, width, height], the order same() reads back.
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonArray array(const QPointF& p)
{
    return {p.x(), p.y()};
}

// Probes: the screen's corner and centre, off-grid points, a point outside the screen, and an
// exact tie between the first two candidates of a small widget.
QList<QPointF> probesOf(const GridCase& c)
{
    // The third probe's y is absolute rather than offset by the frame, and the fourth lies outside
    // every case's screen.
    QList<QPointF> probes{c.frame.topLeft(),
                          c.frame.center(),
                          {c.frame.x() + 200.3, 600.7},
                          {c.frame.x() - 500, -3000}};
    // The midpoint of the first two small-widget candidates is equally far from both, which tests
    // tie-breaking; it is left out when fewer than two candidates exist, as on an empty grid.
    const QList<QPointF> small = ScreenGrid(screenOf(c), c.metrics).candidateOrigins(1);
    if (small.size() > 1)
        probes.append((small[0] + small[1]) / 2);
    return probes;
}

// Exact equality: both sides evaluate the same formulas in the same order in IEEE doubles.
bool same(const QPointF& p, const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    // The length is checked first; otherwise missing elements would read as 0 through QJsonValue's
    // default.
    return a.size() == 2 && p.x() == a[0].toDouble() && p.y() == a[1].toDouble();
}

bool same(const QRectF& r, const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return a.size() == 4 && r.x() == a[0].toDouble() && r.y() == a[1].toDouble() &&
           r.width() == a[2].toDouble() && r.height() == a[3].toDouble();
}

QString text(const QJsonValue& v)
{
    // Compact JSON of an expected value, used as the failure message.
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

} // namespace

class TestScreenGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QJsonArray input;
        for (const GridCase& c : kCases) {
            QJsonArray probes;
            // Probes come from the C++ grid's own candidateOrigins, so the oracle evaluates the
            // same points, including the tie midpoint.
            for (const QPointF& p : probesOf(c))
                probes.append(array(p));
            input.append(QJsonObject{{u"frame"_qs, array(c.frame)},
                                     {u"visible"_qs, array(c.visible)},
                                     {u"cell"_qs, c.metrics.cellSize},
                                     {u"spacing"_qs, c.metrics.spacing},
                                     {u"probes"_qs, probes}});
        }
        QString error;
        // The script receives the JSON as input; a missing answer fails with the reported error,
        // which stops the remaining tests.
        const auto answer =
            Test::askPython({Test::testSourceDir("tests/Tirvelle/Shell/grid_oracle.py")},
                            QJsonDocument(input), &error);
        QVERIFY2(answer, qPrintable(error));
        m_expected = answer->array();
        // One answer object per case, in kCases order; later tests index the answers by position.
        QCOMPARE(m_expected.size(), kCases.size());
    }

    void matchesOracle_data()
    {
        QTest::addColumn<int>("index");
        // Rows are named after the cases, so a failure names the screen.
        for (int i = 0; i < kCases.size(); ++i)
            QTest::newRow(qPrintable(kCases[i].name)) << i;
    }

    void matchesOracle()
    {
        QFETCH(int, index);
        const GridCase& c = kCases[index];
        const QJsonObject expected = m_expected[index].toObject();
        const ScreenGrid grid(screenOf(c), c.metrics);

        QCOMPARE(grid.rows(), expected[u"rows"_qs].toInt());
        QCOMPARE(grid.columns(), expected[u"columns"_qs].toInt());
        // The oracle receives no band width, so the constant is pinned here; the expected position
        // order depends on it.
        QCOMPARE(ScreenGrid::bandWidth, 2);

        const QList<GridPosition> positions = grid.gridPositions();
        // The oracle's corners and frames are indexed in gridPositions order, and frames holds one
        // entry per footprint in kFootprints order.
        const QJsonArray expectedPositions = expected[u"positions"_qs].toArray();
        QCOMPARE(positions.size(), expectedPositions.size());
        for (qsizetype i = 0; i < positions.size(); ++i) {
            const QJsonArray p = expectedPositions[i].toArray();
            QCOMPARE(positions[i].row, p[0].toInt());
            QCOMPARE(positions[i].column, p[1].toInt());
            const QPointF corner = grid.gridCellOrigin(positions[i].row, positions[i].column);
            QVERIFY2(same(corner, expected[u"corners"_qs][i]),
                     qPrintable(text(expected[u"corners"_qs][i])));
            for (qsizetype s = 0; s < kFootprints.size(); ++s) {
                const QRectF frame =
                    grid.relativeWidgetFrame(positions[i].row, positions[i].column,
                                             kFootprints[s].first, kFootprints[s].second);
                QVERIFY2(same(frame, expected[u"frames"_qs][i][s]),
                         qPrintable(text(expected[u"frames"_qs][i][s])));
            }
        }

        for (qsizetype s = 0; s < kFootprints.size(); ++s) {
            const QSizeF size =
                c.metrics.footprintSize(kFootprints[s].first, kFootprints[s].second);
            QVERIFY(same(QPointF(size.width(), size.height()), expected[u"sizes"_qs][s]));
        }

        const QList<QPointF> probes = probesOf(c);
        // Candidates are requested for 1, 2 and 4 rows, the row counts the footprints use; the
        // oracle keys them by the number as a string.
        for (int rows : {1, 2, 4}) {
            const QString key = QString::number(rows);
            const QList<QPointF> candidates = grid.candidateOrigins(rows);
            const QJsonArray expectedCandidates = expected[u"candidates"_qs][key].toArray();
            QCOMPARE(candidates.size(), expectedCandidates.size());
            for (qsizetype i = 0; i < candidates.size(); ++i)
                QVERIFY2(same(candidates[i], expectedCandidates[i]),
                         qPrintable(text(expectedCandidates[i])));
            for (qsizetype p = 0; p < probes.size(); ++p) {
                const std::optional<QPointF> nearest = ScreenGrid::nearest(candidates, probes[p]);
                const QJsonValue want = expected[u"nearest"_qs][key][p];
                // A JSON null means no candidate, which must match an empty optional.
                if (want.isNull())
                    QCOMPARE(nearest, std::nullopt);
                else
                    QVERIFY2(nearest && same(*nearest, want), qPrintable(text(want)));
            }
        }
    }

    // The screen filled one widget at a time: each search sees the widgets placed before it.
    void freeCellsFillTheScreenInBandOrder()
    {
        for (qsizetype index = 0; index < kCases.size(); ++index) {
            const GridCase& c = kCases[index];
            const ScreenGrid grid(screenOf(c), c.metrics);
            for (const auto& [columns, rows] : kFootprints) {
                const QString key = u"%1x%2"_qs.arg(columns).arg(rows);
                // Keys read columns x rows, for example 2x1 for medium.
                const QJsonArray expected = m_expected[index][u"fill"_qs][key].toArray();
                const QSizeF size = c.metrics.footprintSize(columns, rows);
                QList<QRectF> occupied;
                for (const QJsonValue& want : expected) {
                    // Each expected origin is searched with the frames found so far marked as
                    // occupied, so one wrong pick fails the case at that step.
                    const QPointF found = grid.freeOrigin(columns, rows, occupied);
                    QVERIFY2(same(found, want),
                             qPrintable(c.name + u' ' + key + u' ' + text(want)));
                    occupied.append(QRectF(found, size));
                }
            }
        }
    }

    // The first case (1440 x 900 with a menu bar and a dock), worked out by hand.
    void workedExample()
    {
        const ScreenGrid grid(screenOf(kCases[0]), GridMetrics::sonoma());
        QCOMPARE(grid.rows(), 5);
        QCOMPARE(grid.columns(), 9);
        // Column 2's x is 15 + 2 × 180.2 = 375.4, one cell of 165.2 plus a gap of 15 per column,
        // while rows step by 861.85 − 681.5 = 180.35.
        QCOMPARE(grid.gridCellOrigin(0, 0), QPointF(15, 861.85));
        QCOMPARE(grid.gridCellOrigin(1, 2), QPointF(375.4, 681.5));
        // The first candidate lies one cell below row 0's corner: 861.85 − 165.2 = 696.65.
        QCOMPARE(grid.candidateOrigins(1).first(), QPointF(15, 696.65));
        // The relative frame is that candidate minus the visible frame's origin (0, 70): y becomes
        // 696.65 − 70 = 626.65.
        QCOMPARE(grid.relativeWidgetFrame(0, 0, 1, 1), QRectF(15, 626.65, 165.2, 165.2));

        const QList<GridPosition> positions = grid.gridPositions();
        // Positions run in two-column bands, rows 0 to 4 inside each band. Column 8 forms the last
        // band alone and ends at row 2, so 43 of the 45 cells are listed.
        QCOMPARE(positions.size(), 43);
        const QList<GridPosition> head{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
        QCOMPARE(positions.mid(0, 5), head);
        QCOMPARE(positions[9], (GridPosition{4, 1}));
        QCOMPARE(positions[10], (GridPosition{0, 2}));
        QCOMPARE(positions[11], (GridPosition{0, 3}));
        const QList<GridPosition> tail{{4, 6}, {4, 7}, {0, 8}, {1, 8}, {2, 8}};
        QCOMPARE(positions.mid(38), tail);
    }

    void footprintSizes_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSizeF>("sonoma");
        QTest::addColumn<QSizeF>("tirvelle");

        // Sonoma sizes are n cells of 165.2 plus n − 1 gaps of 15, for example 4 × 165.2 + 3 × 15
        // = 705.8. Tirvelle sizes use cells of 155 and gaps of 20, for example 2 × 155 + 20 = 330.
        QTest::newRow("small") << 1 << 1 << QSizeF(165.2, 165.2) << QSizeF(155, 155);
        QTest::newRow("medium") << 2 << 1 << QSizeF(345.4, 165.2) << QSizeF(330, 155);
        QTest::newRow("large") << 2 << 2 << QSizeF(345.4, 345.4) << QSizeF(330, 330);
        QTest::newRow("xLarge") << 2 << 4 << QSizeF(345.4, 705.8) << QSizeF(330, 680);
        QTest::newRow("xLandscapeLarge") << 4 << 2 << QSizeF(705.8, 345.4) << QSizeF(680, 330);
    }

    void footprintSizes()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSizeF, sonoma);
        QFETCH(QSizeF, tirvelle);
        QCOMPARE(GridMetrics::sonoma().footprintSize(columns, rows), sonoma);
        QCOMPARE(GridMetrics::tirvelle().footprintSize(columns, rows), tirvelle);
    }

    void emptyGridHasNoNearestOrigin()
    {
        // Case 7's visible height is 0, so no row fits, candidateOrigins is empty and nearest
        // returns nullopt.
        const ScreenGrid grid(screenOf(kCases[7]), GridMetrics::sonoma());
        QCOMPARE(grid.rows(), 0);
        QVERIFY(grid.gridPositions().isEmpty());
        QCOMPARE(ScreenGrid::nearest(grid.candidateOrigins(1), QPointF(10, 10)), std::nullopt);
    }

    void tieGoesToTheEarlierPosition()
    {
        // The probe is 87.5 from both x values. The first of the tied candidates wins, the later
        // duplicate does not displace it, and swapping the order below flips the answer.
        const QList<QPointF> candidates{{20, 100}, {195, 100}, {20, 100}};
        QCOMPARE(ScreenGrid::nearest(candidates, QPointF(107.5, 100)), QPointF(20, 100));
        QCOMPARE(ScreenGrid::nearest({{195, 100}, {20, 100}}, QPointF(107.5, 100)),
                 QPointF(195, 100));
    }

private:
    // Oracle answers, one object per case in kCases order, filled by initTestCase.
    QJsonArray m_expected;
};

TIRVELLE_TEST_MAIN(TestScreenGrid)
#include "tst_ScreenGrid.moc"
