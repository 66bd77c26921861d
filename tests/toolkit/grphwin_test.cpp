// Framed windows: their size, their title-bar parts, the size states and
// the captions of the size buttons, what moving and resizing repaint, the
// close button, and the focus hand-over of the window panel.
#include "toolkit/grphwin.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "toolkit/cornsize.h"
#include "toolkit/labelbox.h"
#include "toolkit/shift.h"
#include "toolkit/winpan.h"
#include "win_fixture.h"

namespace {

using namespace winfix;

class Recorder : public Handler {
public:
    void handleEvent(const Event& e) override
    {
        types.push_back(e.getType());
        if (e.getType() == WIN_DEL)
            sources.push_back(static_cast<const ControlEvent&>(e).getSource());
    }
    std::vector<int> types;
    std::vector<View*> sources;
};

int caption(Button* b)
{
    return b->getLabel()->getString()[0];
}

class GrphWinTest : public WindowTest {};

TEST_F(GrphWinTest, IsNeverCreatedSmallerThanTheMinimum)
{
    GrphWin* w = open(Point(10, 10), 80, 60);
    EXPECT_EQ(w->width(), GRPHWIN_MINWIDTH);
    EXPECT_EQ(w->height(), GRPHWIN_MINHEIGHT);
    EXPECT_EQ(show(w->getStoreArea()), show(Rect(10, 10, 110, 110)));
}

TEST_F(GrphWinTest, NewWindowGoesOnTopActive)
{
    GrphWin* a = open(Point(10, 10), 200, 150);
    GrphWin* b = open(Point(50, 50), 200, 150);
    EXPECT_EQ(theWinMgr.getTopWindow(), b);
    EXPECT_EQ(b->isActive(), 1);
    EXPECT_EQ(a->isActive(), 0);
}

TEST_F(GrphWinTest, FlagsChooseTheTitleBarParts)
{
    GrphWin* bare = open(Point(10, 10), 200, 150, 0);
    bare->initialiseList();
    EXPECT_EQ(bare->getNext(), nullptr);

    GrphWin* full = open(Point(10, 10), 200, 150, 1);
    const std::vector<const std::type_info*> expected = {
        &typeid(DeleteButton), &typeid(Left1Button), &typeid(Left2Button),
        &typeid(labelBox),     &typeid(CornerSizer), &typeid(shift)};
    std::vector<const std::type_info*> found;
    full->initialiseList();
    while (View* v = full->getNext())
        found.push_back(&typeid(*v));
    ASSERT_EQ(found.size(), expected.size());
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_EQ(*found[k], *expected[k]) << "child " << k;
    EXPECT_EQ(show(full->getDeleteButton()->getArea()), show(Rect(5, 5, 23, 23)));
    EXPECT_EQ(show(full->getLeft1Button()->getArea()), show(Rect(177, 5, 195, 23)));
    EXPECT_EQ(show(full->getLeft2Button()->getArea()), show(Rect(158, 5, 176, 23)));
    EXPECT_EQ(show(full->getCornerSizer()->getArea()), show(Rect(176, 126, 200, 150)));
}

// Each step presses one size button and names the state, rectangle,
// captions and resize-corner style that follow.
struct SizeStep {
    int button; // 1: the right-hand button, 2: the one left of it
    WWS state;
    Rect area;
    int left1, left2;
    STYLE sizer;
    bool tab; // a tab key was posted to cycle the windows
};

TEST_F(GrphWinTest, SizeButtonsWalkTheSizeStates)
{
    const Rect normal(50, 40, 350, 240), full(0, 0, 639, 479), small(50, 40, 150, 68);
    const std::vector<std::vector<SizeStep>> walks = {
        {{2, EXPANDED, full, 7, 9, NONE, false}, {2, NORMAL, normal, 7, 8, CORNER_SIZER_A, false}},
        {{1, MINIMIZED, small, 8, 9, NONE, true}, {2, NORMAL, normal, 7, 8, CORNER_SIZER_A, false}},
        {{1, MINIMIZED, small, 8, 9, NONE, true},
         {1, EXPANDED, full, 7, 9, NONE, false},
         {1, MINIMIZED, small, 8, 9, NONE, true},
         {2, NORMAL, normal, 7, 8, CORNER_SIZER_A, false}},
        {{2, EXPANDED, full, 7, 9, NONE, false},
         {1, MINIMIZED, small, 8, 9, NONE, true},
         {1, EXPANDED, full, 7, 9, NONE, false},
         {2, NORMAL, normal, 7, 8, CORNER_SIZER_A, false}},
    };
    for (size_t n = 0; n < walks.size(); n++) {
        GrphWin* w = open(Point(50, 40), 300, 200);
        for (size_t k = 0; k < walks[n].size(); k++) {
            const SizeStep& s = walks[n][k];
            pressButton(w, s.button == 1 ? static_cast<Button*>(w->getLeft1Button())
                                         : static_cast<Button*>(w->getLeft2Button()));
            const std::string where = "walk " + std::to_string(n) + " step " + std::to_string(k);
            EXPECT_EQ(w->getSizeState(), s.state) << where;
            EXPECT_EQ(show(w->getArea()), show(s.area)) << where;
            EXPECT_EQ(caption(w->getLeft1Button()), s.left1) << where;
            EXPECT_EQ(caption(w->getLeft2Button()), s.left2) << where;
            EXPECT_EQ(w->getCornerSizer()->getActiveStyle(), s.sizer) << where;
            EXPECT_EQ(drainGUIKeys(), s.tab ? std::vector<int>{TAB} : std::vector<int>{}) << where;
            EXPECT_EQ(show(w->getStoreArea()), show(normal)) << where;
        }
    }
}

// Minimised or maximised, a window's normal rectangle is the one a restore
// gives back; placing it makes it NORMAL there, with the captions and the
// corner of that state, from whichever state it was in.
TEST_F(GrphWinTest, PlacingMakesAnyWindowNormalAtThePlace)
{
    const Rect normal(50, 40, 350, 240), placed(20, 30, 270, 210);
    for (int button : {0, 1, 2}) {
        GrphWin* w = open(Point(50, 40), 300, 200);
        if (button == 1)
            pressButton(w, w->getLeft1Button());
        if (button == 2)
            pressButton(w, w->getLeft2Button());
        drainGUIKeys();
        const std::string where = "button " + std::to_string(button);
        EXPECT_EQ(show(w->normalArea()), show(normal)) << where;
        w->placeNormal(Point(20, 30), 250, 180);
        EXPECT_EQ(w->getSizeState(), NORMAL) << where;
        EXPECT_EQ(show(w->getArea()), show(placed)) << where;
        EXPECT_EQ(show(w->normalArea()), show(placed)) << where;
        EXPECT_EQ(caption(w->getLeft1Button()), 7) << where;
        EXPECT_EQ(caption(w->getLeft2Button()), 8) << where;
        EXPECT_EQ(w->getCornerSizer()->getActiveStyle(), CORNER_SIZER_A) << where;
        pressButton(w, w->getLeft2Button());
        pressButton(w, w->getLeft2Button());
        EXPECT_EQ(show(w->getArea()), show(placed)) << where << ": maximised and restored";
    }
}

// The title-bar parts follow the window's new width.
TEST_F(GrphWinTest, TitleBarFollowsTheWidth)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    w->resize(400, 250);
    EXPECT_EQ(show(w->getLeft1Button()->getArea()), show(Rect(377, 5, 395, 23)));
    EXPECT_EQ(show(w->getLeft2Button()->getArea()), show(Rect(358, 5, 376, 23)));
    EXPECT_EQ(show(w->getDeleteButton()->getArea()), show(Rect(5, 5, 23, 23)));
    EXPECT_EQ(show(w->getCornerSizer()->getArea()), show(Rect(376, 226, 400, 250)));
    w->move(Point(10, 10));
    EXPECT_EQ(show(w->getLeft1Button()->getArea()), show(Rect(377, 5, 395, 23)));
}

// Maximising and restoring, or minimising and restoring, gives back the
// very screen there was, window and desktop alike.
TEST_F(GrphWinTest, RestoringShowsTheScreenAsItWas)
{
    open(Point(20, 20), 200, 150, 0);
    GrphWin* w = open(Point(150, 100), 300, 200);
    theWinMgr.repaint(fullScreen());
    const auto before = snapshot();
    for (int first : {2, 1}) {
        pressButton(w, first == 2 ? static_cast<Button*>(w->getLeft2Button())
                                  : static_cast<Button*>(w->getLeft1Button()));
        EXPECT_FALSE(changes(before).empty());
        drainGUIKeys();
        pressButton(w, w->getLeft2Button());
        EXPECT_TRUE(changes(before).empty()) << "after button " << first;
    }
}

TEST_F(GrphWinTest, ResizingSmallerRepaintsOnlyTheUncoveredStrip)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    clearScreen(13);
    w->resize(200, 150);
    const Rect O(50, 40, 350, 240), N(50, 40, 250, 190);
    EXPECT_EQ(countColour(O, 5), area(O) - area(N));
    EXPECT_EQ(countColour(fullScreen(), 13), area(fullScreen()) - area(O));
}

TEST_F(GrphWinTest, ResizingLargerRepaintsOnlyTheWindow)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    clearScreen(13);
    w->resize(400, 300);
    const Rect N(50, 40, 450, 340);
    EXPECT_EQ(countColour(fullScreen(), 13), area(fullScreen()) - area(N));
    EXPECT_EQ(countColour(N, 13), 0);
}

TEST_F(GrphWinTest, ResizingToTheSameSizeDoesNothing)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    clearScreen(13);
    w->resize(300, 200);
    EXPECT_EQ(countColour(fullScreen(), 13), area(fullScreen()));
}

// Moving by (+10, +5) repaints the 5-pixel band above the new place and
// the 10-pixel band left of it; in every direction the uncovered part of
// the old rectangle, and only that, shows the desktop.
TEST_F(GrphWinTest, MovingRepaintsWhatTheWindowUncovered)
{
    const Point moves[] = {Point(10, 5), Point(-10, 5), Point(-10, -5), Point(10, -5),
                           Point(250, 0)};
    for (Point d : moves) {
        GrphWin* w = open(Point(100, 100), 200, 150);
        const Rect O = w->getArea(), N = O + d;
        clearScreen(13);
        w->move(Point(N.left, N.top));
        const Rect overlap = O & N;
        const int uncovered = area(O) - area(overlap);
        const std::string where = "moved by " + std::to_string(d.x) + ", " + std::to_string(d.y);
        EXPECT_EQ(show(w->getArea()), show(N)) << where;
        EXPECT_EQ(countColour(fullScreen(), 5), uncovered) << where;
        EXPECT_EQ(countColour(fullScreen(), 13), area(fullScreen()) - area(N) - uncovered) << where;
        theWinMgr.deleteWindow(w);
        opened.pop_back();
    }
}

// A window moved or resized below another (a model loaded puts its
// windows where the file says, whatever lies above them) paints itself only
// where it shows: the window above keeps its pixels.
TEST_F(GrphWinTest, AWindowBelowAnotherPaintsOnlyWhereItShows)
{
    const struct {
        const char* what;
        Point moveTo;
        int width, height;
    } cases[] = {{"moved", Point(60, 50), 300, 200},
                 {"resized larger", Point(50, 40), 400, 300},
                 {"resized smaller", Point(50, 40), 200, 150}};
    for (const auto& c : cases) {
        GrphWin* below = open(Point(50, 40), 300, 200);
        GrphWin* above = open(Point(150, 100), 120, 100);
        std::vector<unsigned char> before = snapshot();
        below->move(c.moveTo);
        below->resize(c.width, c.height);
        int changedUnder = 0;
        for (Point p : winfix::changes(before))
            changedUnder += above->getArea().Contains(p);
        EXPECT_EQ(changedUnder, 0) << c.what;
        const Rect N = below->getArea();
        EXPECT_EQ(screenPixel(N.left, N.bottom), 0)
            << c.what << ": the frame's corner at its new place";
        for (GrphWin* w : {above, below})
            theWinMgr.deleteWindow(w);
        opened.clear();
    }
}

TEST_F(GrphWinTest, MovingByTenAndFiveRepaintsTheTwoBands)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    clearScreen(13);
    w->move(Point(60, 45));
    EXPECT_EQ(countColour(Rect(50, 40, 350, 44), 5), 301 * 5);
    EXPECT_EQ(countColour(Rect(50, 45, 59, 240), 5), 10 * 196);
}

TEST_F(GrphWinTest, CloseButtonOnlyTellsTheNextHandler)
{
    GrphWin* alone = open(Point(50, 40), 300, 200);
    pressButton(alone, alone->getDeleteButton());
    EXPECT_GT(theWinMgr.stackPosition(alone), 0);
    EXPECT_TRUE(theEventGenerator.isGUIQueueEmpty());

    Recorder next;
    GrphWin* told = open(Point(50, 40), 300, 200, 1, &next);
    pressButton(told, told->getDeleteButton());
    ASSERT_EQ(next.types, std::vector<int>{WIN_DEL});
    EXPECT_EQ(next.sources[0], told);
    EXPECT_GT(theWinMgr.stackPosition(told), 0);
}

// A press on a button of a window that stays on top (tab with no other
// window, a request to raise it) is still a click when released.
TEST_F(GrphWinTest, APressGoesOnWhileTheWindowStaysOnTop)
{
    Recorder next;
    GrphWin* alone = open(Point(50, 40), 300, 200, 1, &next);
    const Point on = alone->getDeleteButton()->origin() + alone->origin() + Point(9, 9);
    const Event* interruptions[] = {new KbdEvent(TAB, 0), new WinActEvent(alone)};
    for (const Event* e : interruptions) {
        mouse(on, CLICKED);
        theWinMgr.handleEvent(*e);
        mouse(on, RELEASED);
        delete e;
    }
    EXPECT_EQ(next.types, (std::vector<int>{WIN_DEL, WIN_DEL}));
}

// A window panel that notes every mouse event it gets.
class MouseLog : public winPanel {
public:
    explicit MouseLog(View* p) : winPanel(p) {}
    void handleEvent(const Event& e) override
    {
        if (e.getType() != MOUSE_EVENT)
            return;
        const MouseEvent& m = static_cast<const MouseEvent&>(e);
        transitions.push_back(m.getButtonState());
        positions.push_back(m.getPosition());
    }
    std::vector<int> transitions;
    std::vector<Point> positions;
};

// A size button's release resizes and repaints the window, which walks the
// window's children while they are still being given that release; the
// children after the button get it all the same, once, where it happened.
TEST_F(GrphWinTest, ChildrenAfterASizeButtonStillGetItsRelease)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    MouseLog* log = new MouseLog(w);
    w->addView(log);
    for (int button : {2, 2, 1, 2, 1, 1, 2}) {
        Button* b = button == 1 ? static_cast<Button*>(w->getLeft1Button())
                                : static_cast<Button*>(w->getLeft2Button());
        const Point p = b->origin() + Point(9, 9);
        const WWS before = w->getSizeState();
        log->transitions.clear();
        log->positions.clear();
        clickAt(*w, p);
        drainGUIKeys();
        const std::string where =
            "button " + std::to_string(button) + " from state " + std::to_string(before);
        EXPECT_NE(w->getSizeState(), before) << where;
        EXPECT_EQ(log->transitions, std::vector<int>{RELEASED}) << where;
        ASSERT_EQ(log->positions.size(), 1u) << where;
        EXPECT_EQ(log->positions[0], p - Point(4, 24)) << where;
    }
}

// A button report from anywhere else goes on to the window's children.
TEST_F(GrphWinTest, OtherButtonReportsReachTheChildren)
{
    class Child : public View {
    public:
        explicit Child(View* p) : View(p) {}
        void handleEvent(const Event& e) override { seen.push_back(e.getType()); }
        std::vector<int> seen;
    };
    GrphWin* w = open(Point(50, 40), 300, 200, 0);
    Child* c = new Child(w);
    w->addView(c);
    View other;
    w->handleEvent(ButtonEvent(&other));
    EXPECT_EQ(c->seen, std::vector<int>{BUTTON_EVENT});
}

TEST_F(GrphWinTest, InactiveWindowIsFramedInGrey)
{
    GrphWin* a = open(Point(50, 40), 300, 200);
    a->paintAllArea();
    EXPECT_EQ(screenPixel(50, 100), 0);      // outer ring of the frame, left edge
    EXPECT_EQ(screenPixel(60, 100), 7);      // panel colour
    EXPECT_EQ(screenPixel(100, 10 + 40), 9); // drag strip, light blue while active
    open(Point(400, 300), 200, 150);
    EXPECT_EQ(a->isActive(), 0);
    EXPECT_EQ(screenPixel(100, 50), 7); // the strip turns grey
    EXPECT_EQ(a->getTextColor(), 15);
    EXPECT_EQ(a->getPanelColor(), 7);
}

// The maximised or minimised window's corner takes no clicks, so what lies
// under it gets them.
TEST_F(GrphWinTest, CornerIgnoresTheMouseUnlessNormal)
{
    GrphWin* w = open(Point(50, 40), 300, 200);
    CornerSizer* c = w->getCornerSizer();
    EXPECT_EQ(c->receivesClics(), 1);
    pressButton(w, w->getLeft2Button());
    EXPECT_EQ(c->receivesClics(), 0);
    const Point corner = c->origin() + Point(10, 10);
    w->handleEvent(MouseEvent(corner, 1, CLICKED));
    w->handleEvent(MouseEvent(corner - Point(100, 100), 1, IDLE));
    EXPECT_EQ(c->getStage(), 0);
    w->handleEvent(MouseEvent(corner - Point(100, 100), 0, RELEASED));
    EXPECT_EQ(show(w->getArea()), show(Rect(0, 0, 639, 479)));
}

// A text-field stand-in that takes keys and records them.
class Field : public View {
public:
    explicit Field(View* parent) : View(parent) {}
    int receivesChar() override { return 1; }
    void handleEvent(const Event& e) override
    {
        if (e.getType() == KBD_EVENT)
            keys++;
    }
    int keys = 0;
};

class PanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        win = open(Point(50, 40), 300, 200, 0);
        pan = new winPanel(win);
        win->addView(pan);
        for (Field*& f : fields) {
            f = new Field(pan);
            pan->addView(f);
        }
    }
    std::vector<Field*> order()
    {
        std::vector<Field*> out;
        pan->initialiseList();
        while (View* v = pan->getNext())
            out.push_back(static_cast<Field*>(v));
        return out;
    }
    // The field that the next key reaches.
    Field* focus()
    {
        std::vector<int> before;
        for (Field* f : fields)
            before.push_back(f->keys);
        win->handleEvent(KbdEvent('a', 0));
        for (size_t k = 0; k < 3; k++)
            if (fields[k]->keys != before[k])
                return fields[k];
        return nullptr;
    }

    GrphWin* win = nullptr;
    winPanel* pan = nullptr;
    Field* fields[3] = {};
};

TEST_F(PanelTest, LiesInsideTheFrameBelowTheTitle)
{
    EXPECT_EQ(show(pan->getArea()), show(Rect(4, 24, 296, 196)));
    win->resize(400, 300);
    EXPECT_EQ(show(pan->getArea()), show(Rect(4, 24, 396, 296)));
    win->move(Point(0, 0));
    EXPECT_EQ(show(pan->getArea()), show(Rect(4, 24, 396, 296)));
}

TEST_F(PanelTest, ConfirmingAFieldHandsTheKeysOn)
{
    Field *f1 = fields[0], *f2 = fields[1], *f3 = fields[2];
    EXPECT_EQ(focus(), f3);
    win->handleEvent(textBoxCtrEvent(f3, "x"));
    EXPECT_EQ(order(), (std::vector<Field*>{f3, f1, f2}));
    EXPECT_EQ(focus(), f2);
}

TEST_F(PanelTest, ClickingAFieldTakesTheKeysAndKeepsTheCycle)
{
    Field *f1 = fields[0], *f2 = fields[1], *f3 = fields[2];
    win->handleEvent(textBoxClicEvent(f1));
    EXPECT_EQ(order(), (std::vector<Field*>{f2, f3, f1}));
    EXPECT_EQ(focus(), f1);
}

TEST_F(PanelTest, ReportsFromStrangersChangeNothing)
{
    View stranger;
    win->handleEvent(textBoxCtrEvent(&stranger, "x"));
    win->handleEvent(textBoxClicEvent(&stranger));
    EXPECT_EQ(order(), (std::vector<Field*>{fields[0], fields[1], fields[2]}));
}

} // namespace
