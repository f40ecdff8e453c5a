/*
 * Tests the about box's pointer-following pictures and its link. The fixture shows the box at a
 * fixed place. pictureAt swaps the CursorPos hook for a fixed point, runs one timer tick by hand
 * and reports which of the nine Images is left visible. The tests put the pointer around the
 * reference rectangle, whose corner origin() takes from the frame's top-left plus Images[0]'s
 * offset, and expect the region to choose the picture, from 1 above-left to 9 below-right.
 * TearDown sets a hook that returns a null point, so ticks after a test do not follow that test's
 * pointer.
 */
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

#include "client/ABOUT.h"
#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "tests/client_main/ClientWindows.h"

namespace {

class AboutBoxTest : public ClientWindowTest {
protected:
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        // A fixed position keeps origin() and every screen point derived from it the same from
        // test to test.
        AboutBox->move(400, 300);
        AboutBox->show();
    }
    void TearDown() override
    {
        AboutBox->CursorPos = [] { return QPoint(); };
        ClientWindowTest::TearDown();
    }

    // The one picture visible after a tick with the pointer at `pointer`; 0 when not exactly one.
    int pictureAt(QPoint pointer)
    {
        // The lambda holds its own copy of `pointer`, so the hook keeps returning it after this
        // call, until TearDown or a test replaces it.
        AboutBox->CursorPos = [pointer] { return pointer; };
        AboutBox->Timer1Timer();
        int shown = 0;
        for (int i = 0; i < 9; ++i) {
            if (AboutBox->Images[i]->isHidden())
                continue;
            // A second visible picture makes the answer 0, so a tick that leaves two shown fails
            // the expectation instead of passing on the first one found.
            if (shown)
                return 0;
            shown = i + 1;
        }
        return shown;
    }

    // The reference rectangle's top-left corner on the screen.
    QPoint origin() const { return AboutBox->frameGeometry().topLeft() + AboutBox->Images[0]->pos(); }
};

TEST_F(AboutBoxTest, ThePointersRegionChoosesThePicture)
{
    const QPoint o = origin();
    // Traced: offsets 0 to 99 from the corner stay in picture 5 and 100 moves to the next column
    // or row, so the middle region is 100 pixels wide and high.
    EXPECT_EQ(pictureAt(o - QPoint(500, 500)), 1);
    EXPECT_EQ(pictureAt(o + QPoint(50, 50)), 5);
    EXPECT_EQ(pictureAt(o + QPoint(0, 0)), 5);
    EXPECT_EQ(pictureAt(o + QPoint(99, 99)), 5);
    EXPECT_EQ(pictureAt(o + QPoint(100, 50)), 6);  // x = x0 + w is already the right column
    EXPECT_EQ(pictureAt(o + QPoint(-1, 100)), 7);
    EXPECT_EQ(pictureAt(o + QPoint(1000, 1000)), 9);
}

TEST_F(AboutBoxTest, ThePanelOffsetIsNotPartOfTheRectangle)
{
    // The lower part of the drawn picture lies below the rectangle, which leaves out the panel's offset.
    const QPoint lowerPart = AboutBox->Images[4]->mapToGlobal(QPoint(50, 96));
    // Guards the premise: a point above the rectangle's bottom edge would give 8 without testing
    // the offset at all.
    ASSERT_GE(lowerPart.y(), origin().y() + 100);
    EXPECT_EQ(pictureAt(lowerPart), 8);
}

TEST_F(AboutBoxTest, TheTimerKeepsChoosingWhileTheBoxIsHidden)
{
    ASSERT_EQ(pictureAt(origin() - QPoint(500, 500)), 1);
    AboutBox->hide();
    const QPoint belowRight = origin() + QPoint(1000, 1000);
    AboutBox->CursorPos = [belowRight] { return belowRight; };
    // The real timer, not a hand-run tick, must choose picture 9 here; isVisibleTo(Panel1) is used
    // because isVisible is false for every child of a hidden window.
    ASSERT_TRUE(waitUntil([] { return AboutBox->Images[8]->isVisibleTo(AboutBox->Panel1); }));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(AboutBox->Images[i]->isVisibleTo(AboutBox->Panel1)) << "Image" << i + 1;
}

TEST_F(AboutBoxTest, ALeftClickOnTheLinkOpensTheProgramPage)
{
    auto release = [](Qt::MouseButton button, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonRelease, at, AboutBox->Comments->mapToGlobal(at), button, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(AboutBox->Comments, &event);
    };
    // Neither a right-button release nor a left release outside the label may open a page.
    release(Qt::RightButton, QPoint(10, 10));
    release(Qt::LeftButton, QPoint(-10, 10));  // pressed on the link, released beside it
    EXPECT_TRUE(dialogs.opened.empty());
    release(Qt::LeftButton, QPoint(10, 10));
    ASSERT_EQ(dialogs.opened.size(), 1u);
    // Only the scheme, path and id are pinned; any host passes.
    EXPECT_TRUE(QRegularExpression("^https://[^/]+/product\\.php\\?id=73$")
                    .match(QString::fromStdString(dialogs.opened[0]))
                    .hasMatch())
        << dialogs.opened[0];
}

}  // namespace
