// The window manager: the stack, click-to-raise with the swap flag, tab
// cycling, escape, closing and the painter's repaint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/platform.h"
#include "screen_util.h"
#include "toolkit/event.h"
#include "toolkit/winmgr.h"
#include "view_probe.h"

namespace {

// A top-level window that says when it is destroyed.
class TestWindow : public Probe {
public:
    // The window has no parent. A null counter, the default, means its destruction is not
    // recorded.
    TestWindow(Rect r, int colour, int* destroyed = nullptr)
        : Probe(nullptr, r, colour), destroyed(destroyed)
    {}
    ~TestWindow() override
    {
        if (destroyed)
            ++*destroyed;
    }

private:
    int* destroyed;
};

// Empties the shared GUI queue and returns what it held, oldest first. An event that is not a key
// is kept as its negated type, so a comparison with a list of expected keys fails on it instead of
// missing it.
std::vector<int> queuedKeys()
{
    std::vector<int> keys;
    while (!theEventGenerator.isGUIQueueEmpty()) {
        // The queue hands over ownership, so each event is freed at the end of its turn.
        std::unique_ptr<Event> e(theEventGenerator.getNextGUIEvent());
        keys.push_back(e->getType() == KBD_EVENT ? static_cast<KbdEvent&>(*e).val()
                                                 : -e->getType());
    }
    return keys;
}

// P (bottom), Q, S (top), overlapping from the top left to the bottom right.
class Stack : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the windows exist when they are added.
    // Windows go in from bottom to top. Adding one repaints the previous top as inactive, so the
    // paint and event records are cleared last and each test counts from zero.
    Stack()
    {
        queuedKeys();
        clearScreen(0);
        mgr.addWindow(P);
        mgr.addWindow(Q);
        mgr.addWindow(S);
        for (Probe* w : {P, Q, S}) {
            w->paints.clear();
            w->seen.clear();
        }
    }
    ~Stack() override { queuedKeys(); }

    // Rebuilds the stack from bottom to top out of stackPosition, which counts from 1 and gives 0
    // for a window that is not in the stack. With P raised the positions are Q 1, S 2, P 3, giving
    // {Q, S, P}. There are three slots, so call it only while P, Q and S are the whole stack;
    // tests that add or close a window ask for positions directly.
    std::vector<Probe*> order()
    {
        std::vector<Probe*> windows(3, nullptr);
        for (Probe* w : {P, Q, S})
            if (int k = mgr.stackPosition(w))
                windows[k - 1] = w;
        return windows;
    }

    // The point is in screen coordinates. The event goes straight to the manager and not through
    // the queue, so its effects are complete on return.
    void click(Point p, ButtonState t = CLICKED, int button = 1)
    {
        MouseEvent e(p, button, t);
        mgr.handleEvent(e);
    }

    // Each test has its own manager, hence a fresh stack and swap flag. The screen and the GUI
    // queue are still shared between tests.
    WinMgr mgr;
    int destroyed = 0;
    // The rectangles give every overlap the tests need: (60, 70) lies in P alone, (120, 120) in P
    // and Q, (200, 200) in all three and (350, 280) in S alone.
    TestWindow* P = new TestWindow(Rect(50, 50, 250, 200), 1, &destroyed);
    TestWindow* Q = new TestWindow(Rect(100, 100, 300, 250), 2, &destroyed);
    TestWindow* S = new TestWindow(Rect(150, 150, 400, 300), 3, &destroyed);
};

} // namespace

TEST_F(Stack, OnlyTheTopWindowIsActive)
{
    EXPECT_EQ(order(), (std::vector<Probe*>{P, Q, S}));
    EXPECT_EQ(mgr.getTopWindow(), S);
    EXPECT_EQ(P->isActive() + Q->isActive(), 0);
    EXPECT_EQ(S->isActive(), 1);
    EXPECT_EQ(mgr.getSwap(), 1);
}

TEST_F(Stack, AddingAWindowRepaintsTheOneItCovers)
{
    TestWindow* N = new TestWindow(Rect(0, 0, 120, 120), 4);
    mgr.addWindow(N);
    EXPECT_EQ(S->isActive(), 0);
    // N ends at (120, 120) and S starts at (150, 150), so they do not overlap. S is painted
    // because it stops being the active window.
    EXPECT_EQ(S->paints.size(), 1u);
    EXPECT_EQ(N->isActive(), 1);
    EXPECT_TRUE(N->paints.empty()) << "its creator paints it once it is complete";
    EXPECT_EQ(mgr.getTopWindow(), N);
}

TEST_F(Stack, AClickInALowerWindowRaisesItAndActsOnIt)
{
    click(Point(60, 70));
    EXPECT_EQ(order(), (std::vector<Probe*>{Q, S, P}));
    EXPECT_EQ(S->isActive(), 0);
    EXPECT_EQ(P->isActive(), 1);
    EXPECT_EQ(S->paints.size(), 1u) << "the old top is repainted inactive";
    EXPECT_EQ(P->paints.size(), 1u);
    ASSERT_EQ(P->seen.size(), 1u);
    // Windows see positions relative to their own origin: (60, 70) less P's corner (50, 50).
    EXPECT_EQ(P->seen[0].position, Point(10, 20));
    EXPECT_EQ(P->seen[0].transition, CLICKED);
    EXPECT_TRUE(Q->seen.empty());
    EXPECT_TRUE(S->seen.empty());
    // Raising a window puts this key in the queue and does not deliver it at once, which is why P
    // has seen only the click.
    EXPECT_EQ(queuedKeys(), (std::vector<int>{LEFTARROW}));
    EXPECT_EQ(screenPixel(160, 160), 1) << "P now shows over S";
}

TEST_F(Stack, TheClickGoesToTheHighestWindowUnderThePointer)
{
    click(Point(120, 120)); // in P and Q, not in S
    // Only the raised window moves; P and S keep their order relative to each other.
    EXPECT_EQ(order(), (std::vector<Probe*>{P, S, Q}));
    EXPECT_EQ(Q->seen.size(), 1u);
    EXPECT_TRUE(P->seen.empty());
}

TEST_F(Stack, WithoutSwapAClickOutsideTheTopIsDropped)
{
    mgr.setSwap(0);
    click(Point(60, 70));
    EXPECT_EQ(order(), (std::vector<Probe*>{P, Q, S}));
    for (Probe* w : {P, Q, S}) {
        EXPECT_TRUE(w->seen.empty());
        EXPECT_TRUE(w->paints.empty());
    }
    EXPECT_TRUE(queuedKeys().empty());
    mgr.setSwap(7);
    EXPECT_EQ(mgr.getSwap(), 0) << "values other than 0 and 1 are ignored";
}

// The flag counts the modal windows open: each setSwap(0) is paired with a
// setSwap(1), in any order, and an unpaired release changes nothing.
TEST_F(Stack, SwitchingReturnsWhenTheLastModalWindowCloses)
{
    // The number of open modal windows after each step runs 0, 1, 2, 1, 2, 1, 0, 0, 1, 0, and the
    // flag is 1 only at zero. The unpaired releases at the start and near the end must not be
    // saved up: if the count went below zero, the next setSwap(0) would leave switching on.
    struct Step {
        int call;
        int flag;
    } steps[] = {{1, 1}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 0}, {1, 1}};
    for (const Step& s : steps) {
        mgr.setSwap(s.call);
        EXPECT_EQ(mgr.getSwap(), s.flag) << "after setSwap(" << s.call << ")";
    }
    mgr.setSwap(0);
    mgr.setSwap(0);
    mgr.setSwap(1);
    click(Point(60, 70));
    EXPECT_EQ(order(), (std::vector<Probe*>{P, Q, S})) << "one modal window is still open";
    mgr.setSwap(1);
    click(Point(60, 70));
    EXPECT_NE(order(), (std::vector<Probe*>{P, Q, S}));
}

TEST_F(Stack, AClickOnTheDesktopIsDropped)
{
    // The point is right of S, whose edge is at 400, and switching is allowed here, so the click
    // is dropped for want of a window and not because of the flag.
    click(Point(600, 20));
    EXPECT_EQ(order(), (std::vector<Probe*>{P, Q, S}));
    for (Probe* w : {P, Q, S})
        EXPECT_TRUE(w->seen.empty());
}

TEST_F(Stack, MovesAndReleasesAlwaysGoToTheTop)
{
    click(Point(200, 200));
    click(Point(500, 400), IDLE);
    click(Point(60, 70), RELEASED, 0); // over P, which stays below
    ASSERT_EQ(S->seen.size(), 3u);
    // S starts at (150, 150), so (500, 400) becomes (350, 250) and (60, 70) becomes (-90, -80).
    // Positions are not clipped to the window; a handler has to cope with negative ones and ones
    // past its edges.
    EXPECT_EQ(S->seen[1].position, Point(350, 250));
    EXPECT_EQ(S->seen[1].transition, IDLE);
    EXPECT_EQ(S->seen[2].position, Point(-90, -80));
    EXPECT_EQ(S->seen[2].transition, RELEASED);
    EXPECT_EQ(order(), (std::vector<Probe*>{P, Q, S}));
    EXPECT_TRUE(P->seen.empty());
}

TEST_F(Stack, TabCyclesTheBottomWindowToTheTop)
{
    KbdEvent tab(9, 0);
    mgr.handleEvent(tab);
    EXPECT_EQ(order(), (std::vector<Probe*>{Q, S, P}));
    EXPECT_EQ(S->isActive(), 0);
    EXPECT_EQ(P->isActive(), 1);
    EXPECT_EQ(S->paints.size(), 1u);
    EXPECT_EQ(P->paints.size(), 1u);
    for (Probe* w : {P, Q, S})
        EXPECT_TRUE(w->seen.empty()) << "the tab goes no further";

    // P is on top after the first tab, so with switching blocked it is P that receives the second
    // one, and the order stays.
    mgr.setSwap(0);
    mgr.handleEvent(tab);
    EXPECT_EQ(order(), (std::vector<Probe*>{Q, S, P}));
    ASSERT_EQ(P->seen.size(), 1u) << "blocked, the tab reaches the top window like any key";
    EXPECT_EQ(P->seen[0].key, TAB);
}

TEST_F(Stack, KeysAndOtherEventsGoToTheTop)
{
    // A character of 0 with the code 0x50 reaches the window as DOWNARROW.
    KbdEvent key(0, 0x50);
    ButtonEvent b(nullptr);
    mgr.handleEvent(key);
    mgr.handleEvent(b);
    ASSERT_EQ(S->seen.size(), 2u);
    EXPECT_EQ(S->seen[0].key, DOWNARROW);
    EXPECT_EQ(S->seen[1].type, BUTTON_EVENT);
    EXPECT_TRUE(P->seen.empty());
}

TEST_F(Stack, ClosingTheTopRepaintsWhatItCovered)
{
    WinDelEvent del(S);
    mgr.handleEvent(del);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(mgr.stackPosition(S), 0);
    EXPECT_EQ(mgr.getTopWindow(), Q);
    EXPECT_EQ(Q->isActive(), 1);
    // Three points tell the layers apart: (350, 280) was in S alone, while (200, 200) and S's
    // corner (150, 150) lie in both P and Q, where the higher Q has to win.
    EXPECT_EQ(screenPixel(350, 280), 5) << "the desktop shows where S was alone";
    EXPECT_EQ(screenPixel(200, 200), 2) << "Q shows where it lay under S";
    EXPECT_EQ(screenPixel(150, 150), 2);

    // The same event is sent again although S has been destroyed. The count staying at 1 shows
    // that the manager finds no such window in its stack and deletes nothing twice.
    mgr.handleEvent(del);
    EXPECT_EQ(destroyed, 1) << "a late close request does nothing";
    EXPECT_EQ(mgr.getTopWindow(), Q);
}

TEST_F(Stack, ClosingALowerWindowKeepsTheOrder)
{
    WinDelEvent del(P);
    mgr.handleEvent(del);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(mgr.stackPosition(Q), 1);
    EXPECT_EQ(mgr.stackPosition(S), 2);
    EXPECT_EQ(S->isActive(), 1);
    EXPECT_EQ(screenPixel(60, 60), 5);
    // The point is inside the area P gave up, so it is repainted too. Painting has to run from
    // bottom to top there, or Q would end up over S.
    EXPECT_EQ(screenPixel(200, 200), 3) << "S stays on top of Q where P was";
}

TEST_F(Stack, ActivateRaisesTheWindowAndQueuesALeftArrow)
{
    WinActEvent act(Q);
    mgr.handleEvent(act);
    EXPECT_EQ(order(), (std::vector<Probe*>{P, S, Q}));
    EXPECT_EQ(S->isActive(), 0);
    EXPECT_EQ(Q->isActive(), 1);
    EXPECT_EQ(S->paints.size(), 1u);
    EXPECT_EQ(Q->paints.size(), 1u);
    EXPECT_EQ(queuedKeys(), (std::vector<int>{LEFTARROW}));

    int gone = 0;
    // The manager never takes this window over, so the test deletes it itself.
    TestWindow* stranger = new TestWindow(Rect(0, 0, 5, 5), 4, &gone);
    WinActEvent none(stranger);
    mgr.handleEvent(none);
    EXPECT_EQ(mgr.getTopWindow(), Q) << "a window not in the stack is not raised";
    EXPECT_EQ(Q->isActive(), 1);
    delete stranger;
}

TEST_F(Stack, RepaintPaintsOnlyWhatMeetsTheRegion)
{
    clearScreen(0);
    Rect region(60, 60, 90, 90); // inside P only
    mgr.repaint(region);
    EXPECT_EQ(P->paints.size(), 1u);
    EXPECT_TRUE(Q->paints.empty());
    EXPECT_TRUE(S->paints.empty());
    // The screen was cleared to 0, so the two counts together prove that P, though larger than the
    // region, painted exactly the region and no pixel beyond it.
    EXPECT_EQ(countColour(region, 1), area(region));
    EXPECT_EQ(countColour(fullScreen(), 0), area(fullScreen()) - area(region))
        << "nothing outside the region";

    clearScreen(0);
    Rect across(0, 0, 639, 479);
    mgr.repaint(across);
    EXPECT_EQ(screenPixel(10, 10), 5) << "desktop";
    EXPECT_EQ(screenPixel(60, 60), 1);
    EXPECT_EQ(screenPixel(120, 120), 2) << "Q over P";
    EXPECT_EQ(screenPixel(200, 200), 3) << "S over both";
}

TEST_F(Stack, RepaintOfAnEmptyRegionPaintsNothing)
{
    clearScreen(0);
    // The right edge is less than the left, which makes the region empty even though its corners
    // lie among the windows.
    mgr.repaint(Rect(100, 100, 99, 200));
    for (Probe* w : {P, Q, S})
        EXPECT_TRUE(w->paints.empty());
    EXPECT_EQ(countColour(fullScreen(), 0), area(fullScreen()));
    theMouse.show();
}

TEST_F(Stack, VisibilityOfAPointOfALowerWindow)
{
    // The answer is 1 when no window higher in the stack covers the point. A window that is not in
    // the stack gets 0 wherever the point is, even inside its own rectangle as in the last check.
    EXPECT_EQ(mgr.setNonActiveWinPoint(P, Point(160, 160)), 0) << "covered by S";
    EXPECT_EQ(mgr.setNonActiveWinPoint(P, Point(60, 60)), 1);
    EXPECT_EQ(mgr.setNonActiveWinPoint(Q, Point(120, 120)), 1) << "P lies below Q";
    EXPECT_EQ(mgr.setNonActiveWinPoint(S, Point(200, 200)), 1);
    EXPECT_EQ(mgr.setNonActiveWinPoint(S, Point(-5, -5)), 1) << "the top window always";
    TestWindow stranger(Rect(0, 0, 5, 5), 4);
    EXPECT_EQ(mgr.setNonActiveWinPoint(&stranger, Point(600, 400)), 0);
    WinMgr empty;
    EXPECT_EQ(empty.setNonActiveWinPoint(&stranger, Point(1, 1)), 0);
}

TEST(WinMgr, EmptyStackIgnoresEverything)
{
    WinMgr mgr;
    MouseEvent m(Point(5, 5), 1, CLICKED);
    // Escape is left out on purpose of this list, since it ends the program even when the stack is
    // empty.
    KbdEvent tab(9, 0), key('a', 0);
    WinDelEvent del(nullptr);
    mgr.handleEvent(m);
    mgr.handleEvent(tab);
    mgr.handleEvent(key);
    mgr.handleEvent(del);
    EXPECT_EQ(mgr.getTopWindow(), nullptr);
}

namespace {

// Runs at exit, when the test body can no longer look at the screen. It writes to stderr because
// that is the output a death test matches against its pattern.
void reportDesktop()
{
    int desktop = countColour(fullScreen(), 5) == area(fullScreen());
    std::fprintf(stderr, desktop ? "screen is desktop\n" : "screen is not desktop\n");
}

} // namespace

TEST(WinMgrDeathTest, EscapeFillsTheScreenAndEndsWithStatusOne)
{
    // The block runs in a child process, so the exit and the cleared screen do not touch the other
    // tests. The swap flag is 0 to show that a modal window does not hold Escape back. Clearing to
    // 0 makes sure that a desktop seen at exit was painted by Escape, and the report is registered
    // first because handleEvent does not return.
    EXPECT_EXIT(
        {
            WinMgr* mgr = new WinMgr;
            mgr->addWindow(new TestWindow(Rect(10, 10, 200, 200), 2));
            mgr->setSwap(0);
            clearScreen(0);
            std::atexit(reportDesktop);
            KbdEvent esc(27, 0);
            mgr->handleEvent(esc);
        },
        ::testing::ExitedWithCode(1), "screen is desktop");
}

namespace {

// A guard that answers as told and counts the questions.
class CountingGuard : public ExitGuard {
public:
    explicit CountingGuard(int a) : answer(a) {}
    // The comma counts the question first and then yields the answer: 0 refuses the exit, 1 allows
    // it.
    int mayExit() override { return ++asked, answer; }
    int answer;
    int asked = 0;
};

} // namespace

// The guard is asked before Escape ends the program; its 0 keeps the
// program and its screen as they were, and every Escape asks again.
TEST(WinMgrExitGuard, EscapeEndsNothingWhileTheGuardSaysNotNow)
{
    WinMgr mgr;
    mgr.addWindow(new TestWindow(Rect(10, 10, 200, 200), 2));
    CountingGuard guard(0);
    mgr.setExitGuard(&guard);
    EXPECT_EQ(mgr.getExitGuard(), &guard);
    clearScreen(0);
    // This runs in the test process itself, so an Escape that got past the guard would end the
    // whole test program here.
    mgr.handleEvent(KbdEvent(27, 0));
    mgr.handleEvent(KbdEvent(27, 0));
    EXPECT_EQ(guard.asked, 2);
    EXPECT_EQ(countColour(fullScreen(), 5), 0);
}

TEST(WinMgrDeathTest, EscapeEndsWithTheStatusSetOnceTheGuardAgrees)
{
    struct Case {
        int status;
    } cases[] = {{1}, {0}, {3}};
    // For status 1 setExitStatus is not called, so that case checks the default; 0 and 3 check a
    // status that was set.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                WinMgr* mgr = new WinMgr;
                CountingGuard* guard = new CountingGuard(1);
                mgr->setExitGuard(guard);
                if (c.status != 1)
                    mgr->setExitStatus(c.status);
                clearScreen(0);
                std::atexit(reportDesktop);
                mgr->handleEvent(KbdEvent(27, 0));
            },
            ::testing::ExitedWithCode(c.status), "screen is desktop")
            << c.status;
}

// Once the input script has run out no answer can come: the guard is not
// asked and Escape ends the program.
TEST(WinMgrDeathTest, EscapeAfterTheScriptHasRunOutEndsWithoutAsking)
{
    // The passes let the one-line script run to its end before Escape arrives. The guard would
    // refuse, so if it were asked, handleEvent would return and the child would leave with status
    // 7 instead of 1.
    EXPECT_EXIT(
        {
            ASSERT_TRUE(platform_load_script("wait 1\n", "t"));
            for (int k = 0; k < 5; ++k)
                platform_pass();
            WinMgr* mgr = new WinMgr;
            mgr->setExitGuard(new CountingGuard(0));
            std::atexit(reportDesktop);
            mgr->handleEvent(KbdEvent(27, 0));
            std::fprintf(stderr, "still running\n");
            std::exit(7);
        },
        ::testing::ExitedWithCode(1), "screen is desktop");
}
