#include "tests/Support/TestMain.h"

#include "Brannox/Weather/TemperatureType.h"

using namespace Brannox;

class TemperatureTypeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValuesUseTheOrdinalIndicator()
    {
        QCOMPARE(toRaw(TemperatureType::celsius).toUtf8(), QByteArray("\xC2\xBA"
                                                                      "C"));
        QCOMPARE(toRaw(TemperatureType::fahrenheit).toUtf8(), QByteArray("\xC2\xBA"
                                                                         "F"));
        QCOMPARE(toRaw(TemperatureType::celsius).size(), 2);
        const auto cases = allCases<TemperatureType>();
        QCOMPARE(cases.size(), 2u);
        QCOMPARE(cases[0], TemperatureType::celsius);
        QCOMPARE(cases[1], TemperatureType::fahrenheit);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<TemperatureType>>("expected");
        QTest::newRow("celsius") << QString::fromUtf8("\xC2\xBA"
                                                      "C")
                                 << std::optional(TemperatureType::celsius);
        QTest::newRow("fahrenheit") << QString::fromUtf8("\xC2\xBA"
                                                         "F")
                                    << std::optional(TemperatureType::fahrenheit);
        QTest::newRow("degree sign") << QString::fromUtf8("\xC2\xB0"
                                                          "C")
                                     << std::optional<TemperatureType>();
        QTest::newRow("letter only") << "C" << std::optional<TemperatureType>();
        QTest::newRow("lower case") << QString::fromUtf8("\xC2\xBA"
                                                         "c")
                                    << std::optional<TemperatureType>();
    }

    void reading()
    {
        QFETCH(QString, text);
        QTEST(fromRaw<TemperatureType>(text), "expected");
    }
};

TIRVELLE_TEST_MAIN(TemperatureTypeTest)
#include "tst_TemperatureType.moc"
