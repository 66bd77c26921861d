// Where a view shows: the parts of a region that a view drawing on its own
// may reach, cut by its ancestors, by the siblings painted over it at every
// level of the tree and by the windows above its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prim_print.h"
#include "win_fixture.h"

namespace {

using VisibleParts = winfix::WindowTest;

// A plain child at r (parent coordinates), added to parent; a filling
// frame unless told otherwise.
View* child(View* parent, Rect r, STYLE look = PLAIN)
{
    View* v = new View(parent);
    v->Interactor::move(Point(r.left, r.top));
    v->Interactor::resize(r.width(), r.height());
    v->setActiveStyle(look);
    v->setnonActiveStyle(look);
    parent->addView(v);
    return v;
}

long pixels(const std::vector<Rect>& parts)
{
    long n = 0;
    for (const Rect& r : parts)
        n += static_cast<long>(r.width() + 1) * (r.height() + 1);
    return n;
}

// The parts lie inside `inside`, miss every rectangle of `outside`, do not
// overlap, and cover `count` pixels.
void expectParts(const std::vector<Rect>& parts, Rect inside, const std::vector<Rect>& outside,
                 long count, const std::string& what)
{
    EXPECT_EQ(pixels(parts), count) << what;
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i] & inside, parts[i]) << what;
        for (const Rect& o : outside)
            EXPECT_TRUE((parts[i] & o).isEmpty()) << what << ": " << ::testing::PrintToString(o);
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_TRUE((parts[i] & parts[j]).isEmpty()) << what;
    }
}

} // namespace

// The view is (110, 60)-(209, 139) on the screen: 100 x 80 pixels, inside a
// window at (100, 50).
TEST_F(VisibleParts, SiblingsAncestorsAndWindowsCutWhereAViewShows)
{
    const Rect view(110, 60, 209, 139);
    const long whole = 100 * 80;
    struct Case {
        const char* what;
        Rect sibling;     // window coordinates; empty: none
        STYLE look;       // the sibling's frame
        int siblingAbove; // 1: added before the view, so painted over it
        Rect windowAbove; // screen; empty: none
        long shown;
    } cases[] = {
        {"alone", Rect(), PLAIN, 1, Rect(), whole},
        {"a filled sibling over its middle", Rect(40, 40, 59, 49), PLAIN, 1, Rect(),
         whole - 20 * 10},
        {"a sibling without fill", Rect(40, 40, 59, 49), NONE, 1, Rect(), whole},
        {"a sibling painted before it", Rect(40, 40, 59, 49), PLAIN, 0, Rect(), whole},
        {"a sibling over its corner", Rect(0, 0, 19, 19), PLAIN, 1, Rect(), whole - 10 * 10},
        {"a window over its right half", Rect(), PLAIN, 1, Rect(160, 0, 400, 300), 50 * 80},
        {"a window over all of it", Rect(), PLAIN, 1, Rect(0, 0, 400, 300), 0},
        {"both", Rect(40, 40, 59, 49), PLAIN, 1, Rect(160, 0, 400, 300), 50 * 80 - 20 * 10},
    };
    for (const Case& c : cases) {
        GrphWin* w = open(Point(100, 50), 200, 150, 0);
        View* s = nullptr;
        if (c.siblingAbove && !c.sibling.isEmpty())
            s = child(w, c.sibling, c.look);
        View* v = child(w, Rect(10, 10, 109, 89));
        if (!c.siblingAbove && !c.sibling.isEmpty())
            s = child(w, c.sibling, c.look);
        if (!c.windowAbove.isEmpty())
            open(Point(c.windowAbove.left, c.windowAbove.top), c.windowAbove.width(),
                 c.windowAbove.height(), 0);
        std::vector<Rect> cuts;
        if (s && c.siblingAbove && c.look != NONE)
            cuts.push_back(c.sibling + w->origin());
        if (!c.windowAbove.isEmpty())
            cuts.push_back(c.windowAbove);
        expectParts(v->visibleParts(fullScreen()), view, cuts, c.shown, c.what);
        for (GrphWin* o : opened)
            theWinMgr.deleteWindow(o);
        opened.clear();
    }
}

// Ancestors clip at every level, the region asked for limits the parts, and
// a sibling of an ancestor painted over it cuts too.
TEST_F(VisibleParts, AncestorsAndTheirSiblingsClipAtEveryLevel)
{
    GrphWin* w = open(Point(100, 50), 200, 150, 0);
    View* strip = child(w, Rect(0, 0, 199, 9)); // painted over the panel
    View* panel = child(w, Rect(0, 5, 99, 99), NONE);
    View* v = child(panel, Rect(50, -10, 149, 49)); // reaches out of the panel
    const Rect shownPanel(100, 55, 199, 149);
    const Rect viewOnScreen(150, 45, 249, 104);
    Rect stripOnScreen = strip->getArea() + w->origin();
    expectParts(v->visibleParts(fullScreen()), viewOnScreen & shownPanel, {stripOnScreen},
                50 * 50 - 50 * 5, "inside the panel, under the strip");
    expectParts(v->visibleParts(Rect(150, 80, 159, 89)), Rect(150, 80, 159, 89), {}, 100,
                "a small region");
    expectParts(v->visibleParts(Rect(300, 300, 310, 310)), Rect(), {}, 0, "elsewhere");
}

// A view tree that is no window of the manager has nothing above it.
TEST_F(VisibleParts, AViewOutsideTheStackShowsWhole)
{
    View root;
    root.Interactor::move(Point(10, 10));
    root.Interactor::resize(20, 20);
    open(Point(0, 0), 200, 200, 0);
    EXPECT_EQ(pixels(root.visibleParts(fullScreen())), 21 * 21);
}
