// Views: coordinates relative to the parent, routing of events down the
// tree, clipped painting, frame styles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen_util.h"
#include "toolkit/view.h"
#include "view_probe.h"

namespace {

// A window at (100, 100, 300, 200) with a child at (10, 10, 50, 30) in it.
class ViewTree : public ::testing::Test {
protected:
    // Only views given the shared log write to it, so a test that wants another view in the log
    // sets its name and order too. The two names are the strings the order tests compare.
    ViewTree()
    {
        window->name = "window";
        child->name = "child";
        window->order = child->order = &order;
    }

    // The point counts from v's own top-left corner, not from the screen: (20, 15) sent to the
    // window at (100, 100) reaches the child at (10, 10) as (10, 5).
    void send(View* v, Point p, ButtonState t, int button = 1)
    {
        MouseEvent e(p, button, t);
        v->handleEvent(e);
    }

    // Declared before the views so that it is destroyed after them; they keep a pointer to it.
    std::vector<std::string> order;
    // The last argument is the colour a probe fills itself with, so the paint tests can tell from
    // a pixel which view drew it.
    std::unique_ptr<Probe> window = std::make_unique<Probe>(nullptr, Rect(100, 100, 300, 200), 1);
    // The parent passed in links the child into the window's list, with no addView call. It needs
    // window to be built already, so the two members must stay in this order. The tests delete
    // only those children they have first taken out of a list.
    Probe* child = new Probe(window.get(), Rect(10, 10, 50, 30), 2);
};

} // namespace

// Checks both directions. Going up, each parent's corner is added: the grandchild's corner is 100
// + 10 + 1 = 111 across and 100 + 10 + 2 = 112 down. Going down with an event, each child's corner
// is subtracted again.
TEST_F(ViewTree, CoordinatesClimbTheTree)
{
    Rect r = child->getArea();
    child->areaS(&r);
    EXPECT_EQ(r, Rect(110, 110, 150, 130));
    Probe* grandchild = new Probe(child, Rect(1, 2, 3, 4));
    Point p(0, 0);
    grandchild->mouseScreenCord(&p);
    EXPECT_EQ(p, Point(111, 112));
    EXPECT_EQ(child->getParent(), window.get());

    send(window.get(), Point(20, 15), CLICKED);
    ASSERT_EQ(child->seen.size(), 1u);
    EXPECT_EQ(child->seen[0].position, Point(10, 5));
    EXPECT_EQ(child->seen[0].transition, CLICKED);
}

TEST_F(ViewTree, ClicksGoToTheFirstChildThatTakesThem)
{
    Probe* under = new Probe(window.get(), Rect(0, 0, 100, 100), 3);
    Probe* label = new Probe(window.get(), Rect(0, 0, 100, 100), 4);
    // A probe with clics at 0 refuses clicks, though it still gets the other mouse events, as the
    // next test shows.
    label->clics = 0;
    // List order: child, under, label. A click inside all three goes to the
    // first that takes clicks.
    send(window.get(), Point(20, 15), CLICKED);
    EXPECT_EQ(child->seen.size(), 1u);
    EXPECT_TRUE(under->seen.empty());
    EXPECT_TRUE(label->seen.empty());

    // Outside the first child, the label refuses and the one under it gets it.
    send(window.get(), Point(80, 80), CLICKED);
    EXPECT_EQ(under->seen.size(), 1u);
    EXPECT_TRUE(label->seen.empty());

    // Outside every child the click is dropped.
    send(window.get(), Point(150, 90), CLICKED);
    // (150, 90) is inside the window, which is 200 by 100, but beyond the right edge of each
    // child. The sum therefore stays at the two clicks delivered above, one to child and one to
    // under.
    EXPECT_EQ(child->seen.size() + under->seen.size() + label->seen.size(), 2u);
}

// Moves and releases are passed on without a hit test, so a view can notice the mouse leaving it.
// The positions are still translated and may turn negative: x = -30 becomes -30 - 10 = -40 for the
// child and -30 - 100 = -130 for the second view.
TEST_F(ViewTree, OtherMouseEventsGoToEveryChildWherever)
{
    Probe* second = new Probe(window.get(), Rect(100, 50, 150, 90), 3);
    second->clics = 0;
    send(window.get(), Point(-30, 500), IDLE, 1);
    send(window.get(), Point(20, 15), RELEASED, 0);
    for (Probe* p : {child, second})
        ASSERT_EQ(p->seen.size(), 2u);
    EXPECT_EQ(child->seen[0].position, Point(-40, 490));
    EXPECT_EQ(second->seen[0].position, Point(-130, 450));
    EXPECT_EQ(second->seen[1].transition, RELEASED);
    EXPECT_EQ(second->seen[1].button, 0);
}

// Each kind of event has its own flag in the child, and the search runs from the tail of the list.
// The view named last has no flag set and is passed over, so the key stops at f2 and f1 gets
// nothing.
TEST_F(ViewTree, KeysAndTextReportsGoToTheLastChildThatTakesThem)
{
    Probe* f1 = new Probe(window.get(), Rect(0, 40, 10, 50));
    Probe* f2 = new Probe(window.get(), Rect(0, 60, 10, 70));
    Probe* last = new Probe(window.get(), Rect(0, 80, 10, 90));
    f1->chars = f2->chars = 1;
    f1->textCtr = f1->textClic = 1;
    KbdEvent key('x', 0);
    window->handleEvent(key);
    EXPECT_EQ(f2->seen.size(), 1u);
    EXPECT_EQ(f2->seen[0].key, 'x');
    EXPECT_TRUE(f1->seen.empty());
    EXPECT_TRUE(last->seen.empty());
    EXPECT_TRUE(child->seen.empty());

    // The source of a report does not decide where it goes. Both come from f2, but f1 is the one
    // with the flags for text reports and so receives them.
    textBoxCtrEvent ctr(f2, "t");
    textBoxClicEvent clic(f2);
    window->handleEvent(ctr);
    window->handleEvent(clic);
    ASSERT_EQ(f1->seen.size(), 2u);
    EXPECT_EQ(f1->seen[0].type, TEXT_BOX_CTR);
    EXPECT_EQ(f1->seen[1].type, TEXT_BOX_CLIC);

    // The same key is sent again with both flags cleared; the count of 1 in f2 is the earlier
    // delivery.
    f1->chars = f2->chars = 0;
    window->handleEvent(key);
    EXPECT_EQ(f2->seen.size(), 1u) << "no child takes keys: the key is dropped";
}

// The window logs the event itself before passing it on. The list holds child and then second, so
// walking it from the tail gives second before child, the reverse of the way mouse moves travel.
TEST_F(ViewTree, OtherEventsReachEveryChildFromTailToHead)
{
    Probe* second = new Probe(window.get(), Rect(0, 0, 5, 5));
    second->name = "second";
    second->order = &order;
    ButtonEvent b(child);
    window->handleEvent(b);
    EXPECT_EQ(order, (std::vector<std::string>{"window", "second", "child"}));
}

namespace {

// A child that, the first time an event reaches it, does something to its
// parent's tree: repaints the window (as a button's receiver may), takes its
// siblings out, or adds a child (as a list being refilled does).
enum TreeChange { REPAINT_PARENT, TAKE_OUT_SIBLINGS, ADD_CHILD };

class Meddler : public Probe {
public:
    Meddler(View* parent, TreeChange change) : Probe(parent, Rect(60, 10, 70, 20)), change(change)
    {}
    void handleEvent(const Event& e) override
    {
        // Logged before the tree is touched, so the log shows the event's arrival ahead of
        // whatever the change causes.
        Probe::handleEvent(e);
        // The old value of done is tested, so the first event passes and later ones stop here. A
        // second round would look up siblings that have already been deleted.
        if (done++)
            return;
        if (change == REPAINT_PARENT)
            parentView->paintAllArea();
        // The new probe gets no log, so the test says nothing about whether the event also reaches
        // it; it checks the views that were there before.
        if (change == ADD_CHILD)
            new Probe(parentView, Rect(0, 0, 5, 5));
        // findView makes the view it finds the current one, and remove takes that one out, so the
        // two calls must stay together. The removed view belongs to the caller, who deletes it
        // while the parent is still in the middle of its delivery.
        if (change == TAKE_OUT_SIBLINGS)
            for (View* v : siblings)
                if (parentView->findView(v))
                    delete parentView->remove();
    }

    std::vector<View*> siblings; // named only

private:
    TreeChange change;
    int done = 0;
};

// REPAINT_PARENT makes the children add their "paints" entries to the same log. They are dropped
// here, so that one expected list serves all three tree changes.
std::vector<std::string> deliveries(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const std::string& s : log)
        if (s.find(" paints") == std::string::npos)
            out.push_back(s);
    return out;
}

} // namespace

// Events that go to every child still reach each child that is there, once,
// when a child's handler walks or changes the parent's child list on the
// way; a child taken out meanwhile gets nothing.
TEST(ViewRouting, ChildrenThatChangeTheTreeDoNotUpsetTheDelivery)
{
    enum Kind { MOVE, RELEASE, BUTTON };
    for (TreeChange change : {REPAINT_PARENT, TAKE_OUT_SIBLINGS, ADD_CHILD})
        for (Kind kind : {MOVE, RELEASE, BUTTON}) {
            // Declared before the window, so the log outlives the views that write to it. The
            // check reads nothing but these strings, because a and b may be deleted by then.
            std::vector<std::string> log;
            Probe window(nullptr, Rect(100, 100, 300, 200));
            Probe* a = new Probe(&window, Rect(10, 10, 20, 20));
            Meddler* m = new Meddler(&window, change);
            Probe* b = new Probe(&window, Rect(30, 10, 40, 20));
            m->siblings = {a, b};
            a->name = "a";
            m->name = "m";
            b->name = "b";
            a->order = m->order = b->order = &log;
            // Mouse events run from head to tail, the button event from tail to head. The meddler
            // sits in the middle, so one sibling has had its event when the tree changes and the
            // other is still waiting.
            std::vector<std::string> expected = {"a", "m", "b"};
            if (kind == BUTTON)
                expected = {"b", "m", "a"};
            // The sibling at the end is taken out before its turn. The first one keeps its entry,
            // since it was served before it was deleted: a move gives a, m and a button event
            // gives b, m.
            if (change == TAKE_OUT_SIBLINGS)
                expected.pop_back();
            if (kind == BUTTON)
                window.handleEvent(ButtonEvent(nullptr));
            else
                window.handleEvent(
                    MouseEvent(Point(0, 0), kind == MOVE, kind == MOVE ? IDLE : RELEASED));
            EXPECT_EQ(deliveries(log), expected) << "change " << change << ", event kind " << kind;
        }
}

// A move keeps the size: 200 by 100 at (5, 6) ends at (205, 106). A resize keeps the corner: 150
// by 80 ends at (155, 86). The children are told the parent's new point or size as it is and are
// not placed by it.
TEST_F(ViewTree, MoveResizeAndActivationReachTheChildren)
{
    window->move(Point(5, 6));
    EXPECT_EQ(window->getArea(), Rect(5, 6, 205, 106));
    ASSERT_EQ(child->moves.size(), 1u);
    EXPECT_EQ(child->moves[0], Point(5, 6)) << "the parent's point, unchanged";

    window->resize(200, 100);
    EXPECT_TRUE(child->resizes.empty()) << "same size: nobody is told";
    window->resize(150, 80);
    EXPECT_EQ(window->getArea(), Rect(5, 6, 155, 86));
    ASSERT_EQ(child->resizes.size(), 1u);
    EXPECT_EQ(child->resizes[0], Point(150, 80));

    window->activate();
    EXPECT_EQ(child->isActive(), 1);
    window->deactivate();
    EXPECT_EQ(child->isActive(), 0);
    EXPECT_EQ(window->isActive(), 0);
}

// findView counts from 1 and returns 0 for a view that is not in the list. Neither remove nor
// removeTail deletes the view, which is why it can be added again and must be deleted by the test
// at the end.
TEST_F(ViewTree, ChildListOperations)
{
    Probe* second = new Probe(window.get(), Rect());
    EXPECT_EQ(window->findView(second), 2);
    EXPECT_EQ(window->remove(), second);
    EXPECT_EQ(window->findView(second), 0);
    window->addView(second);
    EXPECT_EQ(window->removeTail(), second);
    delete second;
    // Starts the walk over from the head; getNext then returns the children in turn and a null
    // pointer after the last.
    window->initialiseList();
    EXPECT_EQ(window->getNext(), child);
    EXPECT_EQ(window->getNext(), nullptr);
}

TEST_F(ViewTree, PaintingIsClippedToTheInvalidRegion)
{
    clearScreen(0);
    // The viewport becomes the part of the window inside the region, and the area seen while
    // painting counts from the viewport's corner. Its top is therefore 100 - 150 = -50 and its
    // bottom 200 - 150 = 50.
    window->paint(Rect(100, 150, 300, 200));
    ASSERT_EQ(window->paints.size(), 1u);
    const PaintRecord& p = window->paints[0];
    EXPECT_EQ(p.area, Rect(0, -50, 200, 50))
        << "the whole rectangle, its top rows above the viewport";
    EXPECT_EQ(p.viewport.left, 100);
    EXPECT_EQ(p.viewport.top, 150);
    EXPECT_EQ(p.viewport.right, 300);
    EXPECT_EQ(p.viewport.bottom, 200);
    EXPECT_EQ(window->getArea(), Rect(100, 100, 300, 200)) << "area restored";
    // The two counts belong together: the first shows that the region is filled completely, the
    // second that no pixel outside it was touched.
    EXPECT_EQ(countColour(Rect(100, 150, 300, 200), 1), area(Rect(100, 150, 300, 200)));
    EXPECT_EQ(countColour(fullScreen(), 1), area(Rect(100, 150, 300, 200)));
    EXPECT_TRUE(child->paints.empty()) << "the child lies entirely above the region";
}

// Children are painted from the tail of the list to the head, so the first added ends on top, in
// line with clicks going to the first child. The two named ones overlap on the screen from (130,
// 120) to (150, 130).
TEST_F(ViewTree, ChildrenPaintOverTheParentFirstAddedOnTop)
{
    Probe* second = new Probe(window.get(), Rect(30, 20, 70, 40), 3);
    second->name = "second";
    second->order = &order;
    Probe* outside = new Probe(window.get(), Rect(190, 90, 260, 140), 4);
    clearScreen(0);
    window->paintAllArea();
    EXPECT_EQ(order, (std::vector<std::string>{"window paints", "second paints", "child paints"}));
    EXPECT_EQ(screenPixel(140, 125), 2) << "child over second where they overlap";
    EXPECT_EQ(screenPixel(160, 135), 3);
    EXPECT_EQ(countColour(fullScreen(), 4), area(Rect(290, 190, 300, 200)))
        << "a child is clipped to its parent";
    ASSERT_EQ(outside->paints.size(), 1u);
    EXPECT_EQ(outside->paints[0].area, Rect(0, 0, 70, 50));
}

// A child reaching out above and left of its parent is drawn at its place,
// cut off, not slid into the parent: the viewport's corner is where its
// rectangle shows.
TEST_F(ViewTree, AChildOutAboveItsParentKeepsItsPlace)
{
    // On the screen this is (90, 90, 129, 109), of which (100, 100, 129, 109) is left. The
    // fixture's child starts at row 110 and so covers none of it.
    Probe* out = new Probe(window.get(), Rect(-10, -10, 29, 9), 7);
    clearScreen(0);
    window->paint(fullScreen()); // a region larger than the window, as a repaint gives
    ASSERT_EQ(out->paints.size(), 1u);
    EXPECT_EQ(out->paints[0].area, Rect(-10, -10, 29, 9));
    EXPECT_EQ(out->paints[0].viewport.left, 100);
    EXPECT_EQ(out->paints[0].viewport.top, 100);
    EXPECT_EQ(countColour(fullScreen(), 7), area(Rect(100, 100, 129, 109)));
}

// A view that crosses the screen's edge is left out whole, not clipped as at a parent's edge: the
// moved window would reach column 800. The grandchild would fit at (610, 110, 615, 115), but it is
// skipped along with its parents.
TEST_F(ViewTree, ViewsOffTheScreenAreSkipped)
{
    Probe* grandchild = new Probe(child, Rect(0, 0, 5, 5), 6);
    window->move(Point(600, 100));
    clearScreen(0);
    window->paintAllArea();
    EXPECT_TRUE(window->paints.empty()) << "the window reaches beyond the screen";
    EXPECT_TRUE(child->paints.empty());
    EXPECT_TRUE(grandchild->paints.empty());
    EXPECT_EQ(countColour(fullScreen(), 0), area(fullScreen()));
}

namespace {

// The pixels the frame tests look at, for a frame at (10, 10, 39, 39).
struct FrameCase {
    STYLE style;
    int top, right, bottom, left; // ring 1, edge middles
    int tl, tr, br, bl;           // ring 1, corners
    int ring2, ring4, centre;     // top edge of rings 2 and 4, and the middle
    // What getFrameThikness returns after painting; KEEP means that the style leaves the earlier
    // value alone.
    int thickness;
};

// The text, panel and background colours differ from the fixed 0, 7, 8 and 15 in the table, so a
// wrong pixel shows where its colour came from. KEEP is likewise a thickness that no style sets.
constexpr int T = 14, P = 3, BG = 6, KEEP = 9;

// The corners have columns of their own because they do not follow from the edges: BUTTON_PRESSED
// and MONITOR_1 have the same four edges, but their top-right and bottom-left corners are 8 in one
// and 15 in the other.
const FrameCase frameCases[] = {
    {NONE, BG, BG, BG, BG, BG, BG, BG, BG, BG, BG, BG, 0},
    {PLAIN, T, T, T, T, T, T, T, T, P, P, P, 1},
    {PANELCOLOR, P, P, P, P, P, P, P, P, P, P, P, 0},
    {WINDOW_FRAME_1, 0, 15, 15, 0, 0, 0, 15, 0, 7, 15, P, 4},
    {TEXT_FRAME_1, 8, 15, 15, 8, 8, 8, 15, 8, P, P, P, 1},
    {TEXT_FRAME_2, 8, 15, 15, 8, 8, 8, 15, 8, 7, P, P, 2},
    {BUTTON_1, 15, 8, 8, 15, 15, 8, 8, 8, 15, P, P, 2},
    {BUTTON_2, 15, 8, 8, 15, 15, 8, 8, 8, 15, P, P, 2},
    {BUTTON_PRESSED, 8, 15, 15, 8, 8, 8, 15, 8, 8, P, P, 2},
    {BUTTON_NATIONAL_U, 0, 0, 0, 0, 0, 0, 0, 0, 15, 7, 7, 3},
    {BUTTON_NATIONAL_D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 3},
    {MONITOR_1, 8, 15, 15, 8, 8, 15, 15, 15, 8, P, P, 2},
    {MONITOR_2, 15, 8, 8, 15, 15, 8, 8, 8, 15, P, P, 2},
    {MONITOR_DISPLAY_BLC, 15, 15, 15, 15, 15, 15, 15, 15, 0, 0, 0, 1},
    {CORNER_SIZER_A, BG, BG, BG, BG, BG, 0, BG, 0, BG, BG, BG, KEEP},
    {CORNER_SIZER_N, BG, BG, BG, BG, BG, BG, BG, BG, BG, BG, BG, KEEP},
    {DISPLAY_WIN, 0, 15, 15, 0, 0, 0, 15, 0, 7, 15, 0, 4},
    {SCROLLER_NO_SIDES_A, P, P, P, P, P, P, P, P, P, P, 0, KEEP},
};

} // namespace

TEST(ViewFrames, EveryStyle)
{
    Probe parent(nullptr, Rect(0, 0, 639, 479));
    // CORNER_SIZER_A takes the length of its marks from the parent's frame. At 3 pixels they cover
    // the top-right and bottom-left corners and stay clear of the edge middles.
    parent.setFrameThikness(3);
    Probe* v = new Probe(&parent, Rect());
    v->setTextColor(T);
    v->setPanelColor(P);
    const Rect f(10, 10, 39, 39);
    for (const FrameCase& c : frameCases) {
        clearScreen(BG);
        // Set afresh for each style, as the one before may have changed it.
        v->setFrameThikness(KEEP);
        v->paintFrame(c.style, f);
        struct Spot {
            int x, y, expected;
        } spots[] = {{25, 10, c.top},   {39, 25, c.right}, {25, 39, c.bottom}, {10, 25, c.left},
                     {10, 10, c.tl},    {39, 10, c.tr},    {39, 39, c.br},     {10, 39, c.bl},
                     {25, 11, c.ring2}, {25, 13, c.ring4}, {25, 25, c.centre}};
        for (const Spot& s : spots)
            EXPECT_EQ(screenPixel(s.x, s.y), s.expected)
                << "style " << c.style << " at " << s.x << "," << s.y;
        EXPECT_EQ(v->getFrameThikness(), c.thickness) << "style " << c.style;
        // Rectangles include their last row and column, so columns 0 to 9 are 10 wide.
        EXPECT_EQ(countColour(Rect(0, 0, 9, 479), BG), 10 * 480)
            << "style " << c.style << " stays inside";
        EXPECT_EQ(countColour(Rect(40, 0, 60, 479), BG), 21 * 480)
            << "style " << c.style << " stays inside";
    }
}

namespace {

// Rings 2 to 4 of the styles that have them: edge colours top, right,
// bottom, left, then corners top-left, top-right, bottom-right, bottom-left.
struct InnerRing {
    STYLE style;
    int ring; // 2 is one pixel in from the frame
    // The same order as the spots array in the test below, which pairs the two by index.
    int c[8];
};

const InnerRing innerRings[] = {
    {WINDOW_FRAME_1, 2, {7, 7, 7, 7, 7, 7, 7, 7}},
    {WINDOW_FRAME_1, 3, {7, 7, 7, 7, 7, 7, 7, 7}},
    {WINDOW_FRAME_1, 4, {15, 0, 0, 15, 15, 15, 0, 15}},
    {TEXT_FRAME_2, 2, {7, 7, 7, 7, 7, 7, 7, 7}},
    {BUTTON_1, 2, {15, 8, 8, 15, 15, 8, 8, 8}},
    {BUTTON_2, 2, {15, 8, 8, 15, 15, 8, 8, 8}},
    {BUTTON_PRESSED, 2, {8, 15, 15, 8, 8, 8, 15, 8}},
    {BUTTON_NATIONAL_U, 2, {15, 8, 8, 15, 15, 8, 8, 8}},
    {BUTTON_NATIONAL_U, 3, {15, 8, 8, 15, 15, 8, 8, 8}},
    {BUTTON_NATIONAL_D, 2, {0, 15, 15, 0, 0, 0, 15, 0}},
    {BUTTON_NATIONAL_D, 3, {0, 15, 15, 0, 0, 0, 15, 0}},
    {MONITOR_1, 2, {8, 15, 15, 8, 8, 15, 15, 15}},
    {MONITOR_2, 2, {15, 8, 8, 15, 15, 8, 8, 8}},
    {DISPLAY_WIN, 2, {7, 7, 7, 7, 7, 7, 7, 7}},
    {DISPLAY_WIN, 3, {7, 7, 7, 7, 7, 7, 7, 7}},
    {DISPLAY_WIN, 4, {15, 0, 0, 15, 15, 15, 0, 15}},
};

} // namespace

TEST(ViewFrames, InnerRingsEdgesAndCorners)
{
    Probe v(nullptr, Rect());
    v.setTextColor(T);
    v.setPanelColor(P);
    for (const InnerRing& r : innerRings) {
        clearScreen(BG);
        theScreen.Gsetviewport(fullScreen());
        v.paintFrame(r.style, Rect(10, 10, 39, 39));
        // Ring 1 is the frame itself, and each further ring lies one pixel deeper: ring 2 runs
        // from 11 to 38, ring 4 from 13 to 36.
        const int lo = 10 + r.ring - 1, hi = 39 - r.ring + 1;
        const Point spots[8] = {Point(25, lo), Point(hi, 25), Point(25, hi), Point(lo, 25),
                                Point(lo, lo), Point(hi, lo), Point(hi, hi), Point(lo, hi)};
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(screenPixel(spots[i].x, spots[i].y), r.c[i])
                << "style " << r.style << " ring " << r.ring << " at " << spots[i].x << ","
                << spots[i].y;
    }
}

TEST(ViewFrames, WindowFrameRingsAndCornerMarks)
{
    Probe parent(nullptr, Rect(0, 0, 639, 479));
    parent.setFrameThikness(4);
    Probe* v = new Probe(&parent, Rect());
    v->setPanelColor(P);
    clearScreen(BG);
    v->paintFrame(WINDOW_FRAME_1, Rect(0, 0, 99, 99));
    EXPECT_EQ(v->getFrameThikness(), 4);
    EXPECT_EQ(screenPixel(3, 3), 15) << "ring 4 reaches (3, 3, 96, 96)";
    EXPECT_EQ(screenPixel(96, 3), 15);
    EXPECT_EQ(screenPixel(96, 96), 0);
    EXPECT_EQ(screenPixel(4, 4), P);
    EXPECT_EQ(screenPixel(50, 1), 7);
    EXPECT_EQ(screenPixel(50, 2), 7);

    clearScreen(BG);
    v->paintFrame(CORNER_SIZER_A, Rect(100, 100, 124, 124));
    EXPECT_EQ(countColour(Rect(100, 100, 124, 124), 0), 8)
        << "two marks as long as the parent's frame is thick";
    // The mark covers columns 121 to 124, 4 pixels ending in the corner; column 120 is the first
    // one outside it.
    EXPECT_EQ(screenPixel(121, 100), 0);
    EXPECT_EQ(screenPixel(120, 100), BG);
    EXPECT_EQ(screenPixel(100, 121), 0);

    clearScreen(BG);
    // A style number that paintFrame draws nothing for. The thickness is still the 4 that
    // WINDOW_FRAME_1 set, since CORNER_SIZER_A does not change it.
    v->paintFrame(static_cast<STYLE>(18), Rect(0, 0, 99, 99));
    EXPECT_EQ(countColour(Rect(0, 0, 99, 99), BG), 100 * 100);
    EXPECT_EQ(v->getFrameThikness(), 4);
}

// The scroller's black inside is filled between its four corners, so a
// scroller 12 pixels wide has a black band from column 13 to 18 (8 pixels in
// from either side), over the rows 18 to 31.
TEST(ViewFrames, NarrowScrollerFillsBetweenCrossedCorners)
{
    Probe v(nullptr, Rect());
    v.setPanelColor(P);
    clearScreen(BG);
    theScreen.Gsetviewport(fullScreen());
    v.paintFrame(SCROLLER_NO_SIDES_A, Rect(10, 10, 21, 39));
    // The band is 6 by 14 pixels. Finding the same count in the whole frame shows that no black
    // lies beside it.
    EXPECT_EQ(countColour(Rect(13, 18, 18, 31), 0), area(Rect(13, 18, 18, 31)));
    EXPECT_EQ(countColour(Rect(10, 10, 21, 39), 0), area(Rect(13, 18, 18, 31)));
    EXPECT_EQ(screenPixel(12, 25), P);
    EXPECT_EQ(screenPixel(19, 25), P);
    EXPECT_EQ(screenPixel(15, 17), P);
}

TEST(ViewFrames, OneRingLeavesTheLeftColour)
{
    Probe v(nullptr, Rect());
    clearScreen(BG);
    theScreen.Gsetviewport(fullScreen());
    // Edges come first, then corners, both clockwise from the top or top-left. All eight colours
    // differ, so two swapped arguments would show.
    v.paintRectF(Rect(10, 10, 20, 20), 1, 2, 3, 4, 9, 10, 11, 12);
    // The current drawing colour ends as that of the left edge, not that of a corner.
    EXPECT_EQ(getcolor(), 4);
    EXPECT_EQ(screenPixel(15, 10), 1);
    EXPECT_EQ(screenPixel(20, 15), 2);
    EXPECT_EQ(screenPixel(15, 20), 3);
    EXPECT_EQ(screenPixel(10, 15), 4);
    EXPECT_EQ(screenPixel(10, 10), 9);
    EXPECT_EQ(screenPixel(20, 10), 10);
    EXPECT_EQ(screenPixel(20, 20), 11);
    EXPECT_EQ(screenPixel(10, 20), 12);
}
