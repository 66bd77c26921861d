// Helpers shared by the dialog tests, on top of those of the toolkit tests:
// the loop's delivery of queued events, and a user's clicks and keys
// through the window manager.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../toolkit/screen_util.h"
#include "dialog/messadlg.h"
#include "platform/platform.h"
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

// Screen position of the middle of a view.
inline Point middleOf(View* v)
{
    Rect r = v->getArea();
    v->areaS(&r);
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A click of the left button on the view, then whatever it queued.
inline void clickOn(View* v)
{
    Point p = middleOf(v);
    mouse(p, CLICKED);
    mouse(p, RELEASED);
    runGUIQueue();
}

// One key typed on the keyboard (an extended key as its value, e.g.
// RIGHTARROW), then whatever it queued.
inline void typeKey(int value)
{
    theWinMgr.handleEvent(KbdEvent(static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)));
    runGUIQueue();
}

inline void typeText(const char* text)
{
    for (const char* c = text; *c != '\0'; c++)
        typeKey(static_cast<unsigned char>(*c));
}

inline std::string fieldText(textBox* box)
{
    char* s = box->getString();
    std::string r = s;
    delete[] s;
    return r;
}

// Clicks into the field, wipes its text with the cursor keys and Backspace
// and types the new text, as a user would.
inline void retype(textBox* box, const char* text)
{
    clickOn(box);
    size_t n = fieldText(box).size();
    for (size_t k = 0; k < n; k++)
        typeKey(RIGHTARROW);
    for (size_t k = 0; k < n; k++)
        typeKey(BACKSPACE);
    typeText(text);
}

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

// A fixture for dialogs opened over the bare desktop: window switching on
// at the start, and every window and queued event gone at the end.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theWinMgr.setSwap(1);
        theWinMgr.repaint(fullScreen());
    }
    void TearDown() override
    {
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        drainQueues();
        theWinMgr.setSwap(1);
    }
};

// Compares the whole screen with the reference picture golden/NAME (paths
// relative to the test's directory). With KINEMAX_UPDATE_GOLDEN set the
// screen is written there instead; a differing screen is kept in /tmp for
// inspection. Returns "" on a match, else what went wrong.
inline std::string compareWithGolden(const std::string& name)
{
    const std::string path = "golden/" + name;
    if (std::getenv("KINEMAX_UPDATE_GOLDEN") != nullptr)
        return platform_screenshot(path.c_str()) ? "" : "cannot write " + path;
    const unsigned long size = (theScreen.maxX + 1) * (theScreen.maxY + 1);
    std::vector<unsigned char> golden(size);
    int w = 0, h = 0;
    if (!platform_read_png(path.c_str(), golden.data(), size, &w, &h, nullptr))
        return "cannot read " + path;
    if (w != theScreen.maxX + 1 || h != theScreen.maxY + 1)
        return path + " has another size";
    const unsigned char* f = graphics_framebuffer();
    unsigned long differing = 0;
    for (unsigned long i = 0; i < size; i++)
        differing += f[i] != golden[i];
    if (differing == 0)
        return "";
    char kept[] = "/tmp/kx-dialog-XXXXXX";
    std::string where = mkdtemp(kept) != nullptr ? std::string(kept) + "/" + name : name;
    platform_screenshot(where.c_str());
    return std::to_string(differing) + " pixels differ from " + path + "; the screen is in " +
           where;
}
