/*
 * Checks display and space identifiers against the same derivation written separately in python3
 * with its uuid module, and checks the properties the identifiers must have. The derivation is a
 * version-5 UUID printed in upper case. A display with a serial that is not blank after trimming
 * is named by its trimmed maker, model and serial; any other display is named by its connector. A
 * space is named by its index in decimal. The two kinds use different namespaces, so a display
 * never shares an identifier with a space.
 */
#include "Tirvelle/Platform/DisplayIdentity.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Tirvelle;

namespace {

// The same derivation written again in python3, with its own uuid module as the reference.
const char* kOracle = R"(
import json, sys, uuid
DISPLAYS = uuid.UUID("b216827d-39a6-4345-93d2-89ec23856c06")
SPACES = uuid.UUID("444a1269-d35a-433b-b73b-08d062981df3")
out = []
for case in json.load(sys.stdin):
    if "index" in case:
        out.append(str(uuid.uuid5(SPACES, str(case["index"]))).upper())
        continue
    serial = case["serial"].strip()
    if serial:
        name = "edid\n" + case["maker"].strip() + "\n" + case["model"].strip() + "\n" + serial
    else:
        name = "output\n" + case["connector"]
    out.append(str(uuid.uuid5(DISPLAYS, name)).upper())
print(json.dumps(out))
)";

// One display case. The four texts are what displayUuid receives; the python side gets the same
// texts as JSON.
struct DisplayCase
{
    const char* tag;
    QString maker, model, serial, connector;
};

// identifiesDisplaysNotConnectors refers to these rows by position, so their order matters.
const QList<DisplayCase> kDisplays{
    {"edid with serial", u"DEL"_qs, u"DELL U2720Q"_qs, u"8RL0KX3"_qs, u"DP-1"_qs},
    {"same display on another connector", u"DEL"_qs, u"DELL U2720Q"_qs, u"8RL0KX3"_qs,
     u"HDMI-1"_qs},
    {"twin model, other serial", u"DEL"_qs, u"DELL U2720Q"_qs, u"8RL0KX4"_qs, u"DP-1"_qs},
    {"numeric serial", u"Samsung Electric Company"_qs, u"S24"_qs, u"16843009"_qs, u"DP-2"_qs},
    {"no serial: connector", u"DEL"_qs, u"DELL U2720Q"_qs, QString(), u"DP-1"_qs},
    {"blank serial: connector", u"GSM"_qs, u"LG"_qs, u"   "_qs, u"DP-1"_qs},
    {"virtual monitor", QString(), QString(), QString(), u"TIRVELLE-2"_qs},
    {"non-ASCII model", u"ACM"_qs, u"Écran 27\""_qs, u"A1"_qs, u"eDP-1"_qs},
};

} // namespace

class TestDisplayIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesPythonUuid5()
    {
        // cases and ours are filled in the same order, so the answer's i-th string belongs to
        // ours[i].
        QJsonArray cases;
        QStringList ours;
        for (const DisplayCase& c : kDisplays) {
            cases.append(QJsonObject{{u"maker"_qs, c.maker},
                                     {u"model"_qs, c.model},
                                     {u"serial"_qs, c.serial},
                                     {u"connector"_qs, c.connector}});
            ours.append(DisplayIdentity::displayUuid(c.maker, c.model, c.serial, c.connector));
        }
        // Index 31 checks a name of more than one digit.
        for (int index : {0, 1, 2, 3, 31}) {
            cases.append(QJsonObject{{u"index"_qs, index}});
            ours.append(DisplayIdentity::spaceUuid(index));
        }
        QString error;
        // The oracle runs as a -c program, with the cases sent as a JSON document; when the call
        // fails, answer is empty and error holds the text that QVERIFY2 reports.
        const auto answer =
            Test::askPython({u"-c"_qs, QString::fromUtf8(kOracle)}, QJsonDocument(cases), &error);
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray expected = answer->array();
        // The sizes are compared first, so the loop below cannot index past the end of the answer.
        QCOMPARE(expected.size(), ours.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            QCOMPARE(ours[i], expected[i].toString());
    }

    void identifiesDisplaysNotConnectors()
    {
        const auto id = [](qsizetype i) {
            const DisplayCase& c = kDisplays[i];
            return DisplayIdentity::displayUuid(c.maker, c.model, c.serial, c.connector);
        };
        QCOMPARE(id(0), id(1));  // a display keeps its identifier on another connector
        QVERIFY(id(0) != id(2)); // two displays of one model are told apart by serial
        // Rows 4 and 5 differ in maker and model, but one serial is empty and the other only
        // spaces, so both fall back to "DP-1" and get the same identifier.
        QCOMPARE(id(4), id(5));  // without a serial only the connector counts
        // Row 6 also has no serial, but a different connector, "TIRVELLE-2".
        QVERIFY(id(4) != id(6));
        QVERIFY(DisplayIdentity::spaceUuid(0) != DisplayIdentity::spaceUuid(1));
        QVERIFY(id(0) != DisplayIdentity::spaceUuid(0));
        // Canonical form: upper-case hex, version digit 5, and variant digit 8, 9, A or B.
        QRegularExpression canonical(
            u"^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"_qs);
        QVERIFY(canonical.match(id(0)).hasMatch());
        QVERIFY(canonical.match(DisplayIdentity::spaceUuid(2)).hasMatch());
    }
};

TIRVELLE_TEST_MAIN(TestDisplayIdentity)
#include "tst_DisplayIdentity.moc"
