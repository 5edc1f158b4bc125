/*
 * Checks the music widget's options page in two ways. The first reads the page description that
 * CustomOptionsWidget gives for the widget: its view file, a colour row and no background row. The
 * second shows the page through the harness and clicks its full-cover switch twice. Each click
 * must flip the widget's showFullArtwork value, and the first must also store true in the widget's
 * components.
 */
#include "Brannox/Music/MusicWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

using Brannox::MusicWidget;

// The music widget's page as the popover makes it, used by clicks.
class TestMusicWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

private Q_SLOTS:
    void theWidgetHasItsPageWithTheColourRowOnly()
    {
        MusicWidget widget(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(widget);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("MusicWidgetOptionsView.qml"));
        QVERIFY(page->useColor);
        QVERIFY(!page->useBackground);
    }

    void theSwitchWritesTheModel()
    {
        MusicWidget widget(false);
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        const QQuickItem* background = shown->find("backgroundRow");
        // The background row passes when it is either left out of the tree or present but hidden,
        // so both ways the view may drop it are accepted.
        QVERIFY(!background || !background->isVisible());
        QVERIFY(shown->click("fullCoverSwitch"));
        // QTRY_VERIFY retries until its timeout, so the write may land after the click returns
        // rather than during it.
        QTRY_VERIFY(widget.showFullArtwork());
        QCOMPARE(widget.components().value("showFullArtwork"), QVariant(true));
        QVERIFY(shown->click("fullCoverSwitch"));
        QTRY_VERIFY(!widget.showFullArtwork());
    }
};

TIRVELLE_TEST_MAIN(TestMusicWidgetOptionsView)
#include "tst_MusicWidgetOptionsView.moc"
