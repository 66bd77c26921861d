// Helpers shared by the dialog tests, on top of those of the toolkit tests:
// the loop's handling of the GUI queue, and a user's clicks and keys sent
// through the window manager to whatever window is on top.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../toolkit/screen_util.h"
#include "dialog/messadlg.h"
#include "platform/platform.h"
#include "titles.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"

// Hands every queued GUI event to the window manager, as the loop does.
inline void runGUIQueue()
{
    while (!theEventGenerator.isGUIQueueEmpty()) {
        Event* e = theEventGenerator.getNextGUIEvent();
        theWinMgr.handleEvent(*e);
        delete e;
    }
}

// The middle of a view, in screen pixels.
inline Point centreOf(View* v)
{
    Rect r = v->getArea();
    v->areaS(&r);
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A press and a release on the middle of a view, then what they queued.
inline void clickOn(View* v)
{
    Point p = centreOf(v);
    mouse(p, CLICKED);
    mouse(p, RELEASED);
    runGUIQueue();
}

// One key as the keyboard gives it: a character, or an extended key given by
// its constant (BACKSPACE, RIGHTARROW, ...), then what it queued.
inline void pressKey(int value)
{
    theWinMgr.handleEvent(
        KbdEvent(static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)));
    runGUIQueue();
}

inline void typeKeys(const char* text)
{
    for (const char* c = text; *c != '\0'; c++)
        pressKey(static_cast<unsigned char>(*c));
}

// Clicks a text field, erases its text with the arrow and backspace keys and
// types the new one.
inline void typeInto(textBox* box, const char* text)
{
    clickOn(box);
    char* old = box->getString();
    int n = static_cast<int>(std::strlen(old));
    delete[] old;
    for (int i = 0; i < n; i++)
        pressKey(RIGHTARROW);
    for (int i = 0; i < n; i++)
        pressKey(BACKSPACE);
    typeKeys(text);
}

inline std::string textOf(textBox* box)
{
    char* s = box->getString();
    std::string text = s;
    delete[] s;
    return text;
}

// Closes every window and empties the queues, for the end of a test.
inline void closeAllWindows()
{
    while (View* w = theWinMgr.getTopWindow())
        theWinMgr.deleteWindow(w);
    drainQueues();
    theWinMgr.setSwap(1);
}

// A fixture for dialogs opened over the bare desktop: window switching on
// at the start, and every window and queued event gone at the end.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theWinMgr.setSwap(1);
        theWinMgr.repaint(fullScreen());
    }
    void TearDown() override { closeAllWindows(); }
};

// The texts of a list box's entries, in the order they were added.
inline std::vector<std::string> listEntries(selectBox* box)
{
    std::vector<std::string> out;
    for (int k = 0; k < box->getCount(); k++)
        out.push_back(box->entry(k)->getString());
    return out;
}

// Clicks the list box's entry of that text (one the box shows).
inline void chooseEntry(selectBox* box, const char* text)
{
    for (int k = 0; k < box->getCount(); k++)
        if (std::string(box->entry(k)->getString()) == text) {
            clickOn(box->entry(k));
            return;
        }
    ADD_FAILURE() << text << " is not in the list";
}

// The message dialog on top, if the top window is one.
inline MessageDialog* topMessage()
{
    return dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
}

// Compares the screen with a reference picture in golden/, or golden/greek/
// in the Greek build (pixel for pixel). With KINEMAX_UPDATE_GOLDEN set the
// screen becomes the reference instead; look at every picture written that
// way before committing it.
inline void expectScreenIs(const std::string& name)
{
    std::string golden = (lang == 0 ? "golden/" : "golden/greek/") + name;
    if (std::getenv("KINEMAX_UPDATE_GOLDEN") != nullptr) {
        ASSERT_EQ(platform_screenshot(golden.c_str()), 1) << golden;
        return;
    }
    std::vector<unsigned char> shown = snapshot();
    std::vector<unsigned char> expected(shown.size());
    int w = 0, h = 0;
    ASSERT_EQ(platform_read_png(golden.c_str(), expected.data(), expected.size(), &w, &h, nullptr),
              1)
        << golden;
    ASSERT_EQ(w, theScreen.maxX + 1);
    ASSERT_EQ(h, theScreen.maxY + 1);
    int differ = 0;
    for (size_t i = 0; i < shown.size(); i++)
        differ += shown[i] != expected[i];
    EXPECT_EQ(differ, 0) << "pixels differing from " << golden;
}
