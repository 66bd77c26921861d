// The list box: where entries sit, when the scroll bar appears, scrolling,
// the order of report and highlight on a click, and emptying.
#include "toolkit/selbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_util.h"
#include "toolkit/event.h"
#include "toolkit/scrlbar.h"

namespace {

std::string name(int k)
{
    return "entry" + std::to_string(k);
}

void fill(selectBox& box, int n)
{
    for (int k = 0; k < n; k++)
        box.setString(name(k).c_str());
}

// Point inside entry k of an unscrolled box, in the box's coordinates.
Point onEntry(int k)
{
    // Entries lie 16 apart and entry k covers 16 * k + 3 to 16 * k + 13 vertically, so an offset
    // of 6 is inside it.
    return Point(20, 16 * k + 6);
}

TEST(SelectBox, SizeEntriesAndTheBarThatAppearsWithTheEighthEntry)
{
    selectBox box(nullptr, nullptr, Point(10, 20), 7, 0);
    // Seven rows of 16 give the height 112, and a width argument of 0 gives 130.
    EXPECT_EQ(box.getArea(), Rect(10, 20, 140, 132));
    fill(box, 7);
    EXPECT_EQ(box.entry(6)->getArea(), Rect(3, 99, 127, 109));
    EXPECT_EQ(box.getScrollBar(), nullptr);
    box.setString("eighth");
    ASSERT_NE(box.getScrollBar(), nullptr);
    // The scale is the number of entries that do not fit, 8 - 7 = 1, so the last scroll position
    // shows the last entry at the bottom.
    EXPECT_EQ(box.getScrollBar()->getScale(), 1);
    EXPECT_EQ(box.getScrollBar()->getArea(), Rect(110, 0, 130, 112));
    // The bar takes 20 from every entry, including those added before it appeared: 124 - 20 = 104.
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(box.entry(k)->width(), 104) << k;
    box.setString("ninth");
    EXPECT_EQ(box.getScrollBar()->getScale(), 2);
    EXPECT_EQ(box.getCount(), 9);

    selectBox wide(nullptr, nullptr, Point(0, 0), 3, 200);
    EXPECT_EQ(wide.width(), 200);
    // A width of 69 is replaced by 130 just as 0 is, while 200 is kept.
    selectBox narrow(nullptr, nullptr, Point(0, 0), 3, 69);
    EXPECT_EQ(narrow.width(), 130);
}

TEST(SelectBox, EntriesKeepTheOrderTheyWereAdded)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 4, 0);
    fill(box, 6);
    for (int k = 0; k < 6; k++) {
        EXPECT_STREQ(box.entry(k)->getString(), name(k).c_str());
        EXPECT_EQ(box.entry(k)->getArea().top, 16 * k + 3);
    }
    // An index past the last entry gives null, so callers can test for the end this way.
    EXPECT_EQ(box.entry(6), nullptr);
}

TEST(SelectBox, ScrollingPutsTheChosenEntryAtTheTop)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 7, 0);
    fill(box, 10);
    // Entries above the chosen one get negative places: entry 0 goes to 16 * -2 + 3 = -29.
    box.getScrollBar()->ScrollTo(2);
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(box.entry(k)->getArea().top, 16 * (k - 2) + 3) << k;
    // The bar's arrows step one entry at a time and stop at the end.
    Rect down = box.getScrollBar()->getSecond()->getArea() + box.getScrollBar()->origin();
    // The arrow's area is relative to the bar; with the bar's origin added, the point is in the
    // box's coordinates and the click is routed through the box.
    Point p((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    for (int i = 0; i < 3; i++)
        clickAt(box, p);
    EXPECT_EQ(box.getScrollBar()->getDistance(), 3);
    EXPECT_EQ(box.entry(3)->getArea().top, 3);
}

TEST(SelectBox, ScrollEventsFromOtherBarsAreIgnored)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 2, 0);
    fill(box, 5);
    scrollBar other(nullptr, Point(0, 0), 20, 100, 1, 0, 0, 1);
    // Distance 2 would be valid for this box, whose scale is 5 - 2 = 3, so only the event's source
    // can make it ignore the event. Had it scrolled, entry 0 would be at -29.
    box.handleEvent(ScrollEvent(2, &other));
    EXPECT_EQ(box.entry(0)->getArea().top, 3);
}

TEST(SelectBox, SetUniqueStringComparesExactly)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 7, 0);
    box.setString("Models");
    // The repeated text is dropped, but one that differs only in case counts as new and is
    // appended.
    box.setUniqueString("Models");
    EXPECT_EQ(box.getCount(), 1);
    box.setUniqueString("models");
    EXPECT_EQ(box.getCount(), 2);
    EXPECT_STREQ(box.entry(1)->getString(), "models");
}

// Notes, at the moment each report arrives, its text and which entry is
// highlighted.
class SelectionRecorder : public Handler {
public:
    void handleEvent(const Event& e) override
    {
        if (e.getType() != SEL_BOX)
            return;
        const SelBoxEvent& s = static_cast<const SelBoxEvent&>(e);
        texts.push_back(s.getString());
        selectedThen.push_back(box->getSelected());
        source = s.getSource();
    }
    // Must be set before the first selection event, since handleEvent reads through it. The box
    // takes the recorder in its constructor, so this pointer can only be filled in afterwards.
    selectBox* box = nullptr;
    View* source = nullptr;
    std::vector<std::string> texts;
    std::vector<labelClicBox*> selectedThen;
};

TEST(SelectBox, ClickReportsFirstThenMovesTheHighlight)
{
    SelectionRecorder r;
    selectBox box(nullptr, &r, Point(0, 0), 7, 0);
    r.box = &box;
    fill(box, 3);
    labelClicBox* a = box.entry(0);
    labelClicBox* b = box.entry(2);
    clickAt(box, onEntry(0));
    clickAt(box, onEntry(2));
    EXPECT_EQ(r.texts, (std::vector<std::string>{"entry0", "entry2"}));
    // During a report getSelected still gives the previous choice: null at the first click, entry
    // 0 at the second. A handler that needs the new choice must take it from the event.
    EXPECT_EQ(r.selectedThen, (std::vector<labelClicBox*>{nullptr, a}));
    EXPECT_EQ(r.source, &box);
    EXPECT_EQ(box.getSelected(), b);
    EXPECT_EQ(a->getPanelColor(), 0);
    EXPECT_EQ(b->getPanelColor(), 1);

    // Only the highlight colour goes; the box still remembers which entry is selected.
    box.unpaintSelection();
    EXPECT_EQ(b->getPanelColor(), 0);
    EXPECT_EQ(box.getSelected(), b);
}

TEST(SelectBox, ClickBetweenEntriesSelectsNothing)
{
    SelectionRecorder r;
    selectBox box(nullptr, &r, Point(0, 0), 7, 0);
    r.box = &box;
    fill(box, 3);
    // Entry 0 ends at 13 and entry 1 starts at 19. The second click, at 90, is below entry 2,
    // which ends at 45, but still inside the box's height of 112.
    clickAt(box, Point(20, 16)); // the gap between entries 0 and 1
    clickAt(box, Point(20, 90)); // below the last entry
    EXPECT_TRUE(r.texts.empty());
    EXPECT_EQ(box.getSelected(), nullptr);
}

TEST(SelectBox, WithoutHandlerTheSelectionGoesThroughTheGUIQueue)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 7, 0);
    fill(box, 2);
    clickAt(box, onEntry(1));
    // Unlike the scroll bar, which falls back on the client queue, the box without a handler
    // reports through the GUI queue. The last check shows that one click gives exactly one event.
    ASSERT_FALSE(theEventGenerator.isGUIQueueEmpty());
    Event* e = theEventGenerator.getNextGUIEvent();
    ASSERT_EQ(e->getType(), SEL_BOX);
    EXPECT_STREQ(static_cast<SelBoxEvent*>(e)->getString(), "entry1");
    EXPECT_EQ(static_cast<SelBoxEvent*>(e)->getSource(), &box);
    delete e;
    EXPECT_TRUE(theEventGenerator.isGUIQueueEmpty());
}

TEST(SelectBox, ClearAllLeavesAnEmptyBoxThatStartsAgainAtTheTop)
{
    selectBox box(nullptr, nullptr, Point(0, 0), 3, 0);
    fill(box, 6);
    box.getScrollBar()->ScrollTo(2);
    box.clearAll();
    EXPECT_EQ(box.getCount(), 0);
    EXPECT_EQ(box.getScrollBar(), nullptr);
    EXPECT_EQ(box.getSelected(), nullptr);
    EXPECT_EQ(box.entry(0), nullptr);
    box.setString("again");
    // The scroll position is dropped with the bar: had the offset of 2 survived, the new entry
    // would sit at -29. Its width is back to the full 124 as well.
    EXPECT_EQ(box.entry(0)->getArea().top, 3);
    EXPECT_EQ(box.entry(0)->width(), 124);
}

} // namespace
