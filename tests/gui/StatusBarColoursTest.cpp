/*
 * Grabs the status bar of an open window and judges its panels by the colour of their pixels.
 * look() reduces a panel to two flags, a red fill and yellow text, and the colour tests compare
 * those with the panel's text and with the answer of the network probe. The last test looks at no
 * pixels: it sends the bar a help event and reads the tool tip that follows.
 */
#include "WindowTest.h"

#include "PanelStatusBar.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

namespace {

// What a panel of the grabbed status bar looks like.
struct PanelLook {
    bool redFill = false;
    bool yellowText = false;
};

PanelLook look(vt::PanelStatusBar& bar, int panel)
{
    const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Trims the edges so that they are not counted: a panel of 100 by 20 pixels is judged on 94 by
    // 16.
    const QRect rect = bar.panelRect(panel).adjusted(2, 2, -4, -2);
    PanelLook result;
    // A filled panel is red wherever its text leaves room: most of it, even
    // when a long path runs through it to its right end.
    int red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c(image.pixel(x, y));
            red += c == QColor(Qt::red);
            // Loose limits, because smoothed text blends with its ground. Pure red has no green
            // and white has full blue, so neither passes for yellow.
            if (c.red() > 200 && c.green() > 200 && c.blue() < 100)
                result.yellowText = true;
        }
    // More than half must be exactly red: of 94 by 16 pixels, at least 753.
    result.redFill = red * 2 > rect.width() * rect.height();
    return result;
}

} // namespace

TEST_F(WindowTest, NoHeightInformationIsRedWithYellowTextWhileOnline)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-no-heights.kml"));
    ASSERT_EQ(w.StatusBar1->panelText(0), "No Height Information");
    EXPECT_FALSE(w.CheckBox4->isEnabled());

    const PanelLook first = look(*w.StatusBar1, 0);
    EXPECT_TRUE(first.redFill);
    EXPECT_TRUE(first.yellowText);
    const PanelLook path = look(*w.StatusBar1, 2);
    EXPECT_FALSE(path.redFill);
    EXPECT_FALSE(path.yellowText);
}

TEST_F(WindowTest, OnlyTheExactTextTurnsThePanelRed)
{
    TForm1& w = openWindow();
    // Differs from the warning in case alone.
    w.StatusBar1->setPanelText(0, "no height information");
    EXPECT_FALSE(look(*w.StatusBar1, 0).redFill);
    w.StatusBar1->setPanelText(0, "No Height Information");
    EXPECT_TRUE(look(*w.StatusBar1, 0).redFill);
}

TEST_F(WindowTest, OfflineBothDrawnPanelsAreRedWithYellowText)
{
    // Set before the window opens, so that its first probe is already answered with offline.
    online = false;
    TForm1& w = openWindow();
    for (int panel : {0, 2}) {
        const PanelLook offline = look(*w.StatusBar1, panel);
        EXPECT_TRUE(offline.redFill) << panel;
    }
    EXPECT_TRUE(look(*w.StatusBar1, 2).yellowText) << "N O    I N T E R N E T";

    // The path replaces the warning text, in the same colours while offline.
    openAndWait(w, fixture("window-two-tuples.kml"));
    const PanelLook path = look(*w.StatusBar1, 2);
    EXPECT_TRUE(path.redFill);
    EXPECT_TRUE(path.yellowText);
    EXPECT_FALSE(look(*w.StatusBar1, 1).redFill) << "the middle panel draws itself";
}

TEST_F(WindowTest, APanelTextTooLongForItsPanelShowsWholeInTheToolTip)
{
    TForm1& w = openWindow();
    vt::PanelStatusBar& bar = *w.StatusBar1;
    const auto toolTipOver = [&bar](int panel) {
        const QPoint at = bar.panelRect(panel).center();
        QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
        QCoreApplication::sendEvent(&bar, &help);
    };
    const QString cut = "Map tiles: offline, showing the tiles seen before <b>";
    bar.setPanelText(1, cut);
    toolTipOver(1);
    ASSERT_TRUE(QToolTip::isVisible());
    // The tag comes back as entities, so the tip shows it as typed instead of in bold.
    EXPECT_TRUE(QToolTip::text().contains("showing the tiles seen before &lt;b&gt;"));
    bar.setPanelText(1, "Lng: 8.5");
    toolTipOver(1);
    // Qt hides a tool tip after a short delay.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}
