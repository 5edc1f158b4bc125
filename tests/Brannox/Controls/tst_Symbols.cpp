/*
 * Checks the symbol table against the fonts. The families named by Fonts and Symbols must be
 * installed, and each name in Symbols::names must map to a codepoint that the symbol font file
 * really has. An unknown or differently cased name must give neither codepoint nor glyph. A
 * SymbolImage must paint dark pixels on a white scene.
 */
#include "Brannox/Controls/Fonts.h"
#include "Brannox/Controls/Symbols.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QFontDatabase>
#include <QRawFont>

using Brannox::Symbols;

// Every symbol name of the table has a glyph in the installed symbol font, and the fonts the
// views name are installed.
class SymbolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontsAreInstalled()
    {
        // Each of the three family names must appear in the font database's list exactly as
        // spelled.
        const QStringList families = QFontDatabase::families();
        for (const QString& family :
             {Brannox::Fonts::system(), Brannox::Fonts::emoji(), Symbols::fontFamily()})
            QVERIFY2(families.contains(family), qPrintable(family + " is not installed"));
    }

    void everySymbolHasAGlyph()
    {
        // The package's own font file, not whatever fontconfig might substitute.
        const QRawFont font(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/"
                           "MaterialIcons-Regular.ttf"),
            24);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), Symbols::fontFamily());
        const QStringList names = Symbols::names();
        // Requiring one known name means an empty table cannot pass the loop below with nothing
        // checked.
        QVERIFY(names.contains(QStringLiteral("music.note")));
        for (const QString& name : names) {
            const std::optional<char32_t> code = Symbols::codepoint(name);
            QVERIFY2(code && font.supportsCharacter(uint(*code)), qPrintable(name));
            // The glyph text must be exactly that one codepoint. Compared as UCS-4, a codepoint
            // above the Basic Multilingual Plane still counts as one element.
            QCOMPARE(Symbols::glyph(name).toUcs4(), QList<uint>{uint(*code)});
        }
    }

    void unknownNameHasNoGlyph()
    {
        QVERIFY(!Symbols::codepoint(u"no.such.symbol"));
        QVERIFY(Symbols::glyph(QStringLiteral("no.such.symbol")).isEmpty());
        // Names are matched case by case: 'Music.note' differs from 'music.note' only in its first
        // letter and has no codepoint.
        QVERIFY(!Symbols::codepoint(u"Music.note"));
    }

    // A symbol draws something in the software scene graph.
    void symbolImageDraws()
    {
        Tirvelle::Test::QmlScene scene("Rectangle { width: 60; height: 60; color: 'white'\n"
                                       " SymbolImage { anchors.centerIn: parent; name: "
                                       "'music.note'; size: 40; color: 'black' } }");
        QVERIFY(scene.isReady());
        const QImage picture = scene.window().grabWindow();
        int dark = 0;
        // Counts pixels darker than grey level 100 among the 3600 of the 60 x 60 window. More than
        // 100 of them shows that the black glyph was painted over the white fill.
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        }
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    }
};

TIRVELLE_TEST_MAIN(SymbolsTest)
#include "tst_Symbols.moc"
