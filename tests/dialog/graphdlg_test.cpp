// The graph dialog and the monitor windows: binding graphs to windows by
// monitor name, the closing rules, the refusals, the send-text toggle, the
// window maker, and the settings dialog that keeps unchanged fields.
#include "dialog/graphdlg.h"

#include <gtest/gtest.h>

#include <string>

#include "../scratch_dir.h"
#include "dialog/filedlg.h"
#include "dialog/messadlg.h"
#include "dialog/mntrwin.h"
#include "dialog/monidlg.h"
#include "dialog_util.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/monitor.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"

namespace {

// A field's text; the field's heap copy is released.
std::string text(textBox* t)
{
    // The text is copied into r before delete[] frees the buffer. This goes for textBox alone: the
    // label boxes' getString() is read below without a release.
    char* s = t->getString();
    std::string r(s);
    delete[] s;
    return r;
}

// Tests hand events straight to the dialog's handleEvent and then let runGUIQueue carry out what
// was queued, such as closing a window. Checks placed between the two steps see the model already
// changed, or left alone, while the windows still stand.
class GraphDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window manager is shared by the tests, and a modal dialog sets its swap flag to 0,
        // so the flag is put back both here and in TearDown.
        theWinMgr.setSwap(1);
        model.add_particle(new Particle("ball"));
        model.add_particle(new Particle("moon"));
        dialog = new GraphDialog(nullptr, &model, Point(30, 100), 550, 330, "GRAPH", 0, 0, 0, 1, 1);
        dialog->paintAllArea();
    }
    void TearDown() override
    {
        // Takes down whatever the test left open, messages and monitor windows as well as the
        // dialog. TearDown runs before the fixture's members are destroyed, so the model is still
        // alive here.
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        drainQueues();
        theWinMgr.setSwap(1);
    }
    // The particle is a label, set with setString, while the other four are text fields. The
    // formulas are fixed at y over t, which later checks rely on.
    void fill(const char* name, const char* particle, const char* monitorName)
    {
        dialog->getGraphName()->setContent(name);
        dialog->getParticleName()->setString(particle);
        dialog->getMonitorName()->setContent(monitorName);
        dialog->getFormulaY()->setContent("y");
        dialog->getFormulaX()->setContent("t");
    }
    // Returns once the dialog has handled the button. A request to close a window still waits in
    // the GUI queue at that point.
    void press(Button* b) { dialog->handleEvent(ButtonEvent(b)); }
    void saveGraph(const char* name, const char* particle, const char* monitorName)
    {
        fill(name, particle, monitorName);
        press(dialog->getOkButton());
        runGUIQueue();
    }
    // The name is the one field set here; the others stay as the last action left them, which
    // after an OK means empty.
    void deleteGraph(const char* name)
    {
        dialog->getGraphName()->setContent(name);
        press(dialog->getDeleteButton());
        runGUIQueue();
    }
    // The window of a display that is still open.
    static View* windowOf(GraphDisplay* d) { return dynamic_cast<MntrWin*>(d); }
    // A window that has left the stack has position 0, so a pointer kept from before the closing
    // can still be asked about.
    static int isOpen(View* w) { return theWinMgr.stackPosition(w) != 0; }
    static std::vector<std::string> entries(selectBox* s)
    {
        std::vector<std::string> out;
        for (int k = 0; k < s->getCount(); ++k)
            out.push_back(s->entry(k)->getString());
        return out;
    }
    PhysicsModel model;
    GraphDialog* dialog = nullptr;
};

TEST_F(GraphDialogTest, GraphsNamingOneMonitorShareItsWindow)
{
    saveGraph("height", "ball", "m1");
    Graph* height = model.find_graph("height");
    ASSERT_NE(height, nullptr);
    ASSERT_NE(height->display, nullptr);
    EXPECT_STREQ(height->display->getName(), "m1");
    EXPECT_STREQ(height->get_object_name(), "ball");
    EXPECT_STREQ(height->get_graph_form_y(), "y");
    EXPECT_EQ(theWinMgr.getTopWindow(), dialog) << "the dialog came back to the front";
    saveGraph("speed", "moon", "m1");
    EXPECT_EQ(model.find_graph("speed")->display, height->display);
    // Saving the second graph under m1 must not list the monitor twice.
    EXPECT_EQ(entries(dialog->getMonitorObjects()), std::vector<std::string>{"m1"});
    EXPECT_EQ(entries(dialog->getGraphObjects()), (std::vector<std::string>{"height", "speed"}));
    EXPECT_EQ(text(dialog->getGraphName()), "") << "OK empties the fields";
}

TEST_F(GraphDialogTest, TheWindowClosesWithItsLastGraph)
{
    saveGraph("height", "ball", "m1");
    saveGraph("speed", "ball", "m1");
    // Fetched before the deletions, because afterwards the graph can no longer be found and so
    // cannot lead to its window.
    View* w = windowOf(model.find_graph("height")->display);
    deleteGraph("height");
    // "speed" still draws in m1, so one graph of two is left and the window stays; the next
    // deletion leaves none and closes it.
    EXPECT_TRUE(isOpen(w));
    EXPECT_EQ(model.find_graph("height"), nullptr);
    deleteGraph("speed");
    EXPECT_FALSE(isOpen(w));
    EXPECT_TRUE(entries(dialog->getMonitorObjects()).empty());
    EXPECT_TRUE(entries(dialog->getGraphObjects()).empty());
}

// A graph moved to a new monitor leaves its old window open; taking the old
// name again makes a second window of that name. Deleting a graph closes
// its own window, whatever other window carries the same name.
TEST_F(GraphDialogTest, WindowsAreComparedAsWindowsNotByName)
{
    saveGraph("a", "ball", "m1");
    // Kept because the test gives this display to graph c further down, which needs the first
    // window to be still open then.
    GraphDisplay* first = model.find_graph("a")->display;
    View* firstWindow = windowOf(first);
    saveGraph("a", "ball", "m2");
    View* second = windowOf(model.find_graph("a")->display);
    EXPECT_NE(firstWindow, second);
    EXPECT_TRUE(isOpen(firstWindow));
    // No graph draws in the first m1 window since a moved to m2, so b gets a new window although
    // an open one already has that name.
    saveGraph("b", "ball", "m1");
    GraphDisplay* thirdDisplay = model.find_graph("b")->display;
    View* third = windowOf(thirdDisplay);
    EXPECT_NE(third, firstWindow);
    EXPECT_STREQ(thirdDisplay->getName(), "m1");
    saveGraph("c", "moon", "m1");
    ASSERT_EQ(model.find_graph("c")->display, thirdDisplay);
    // Two graphs in two windows of one name: deleting the one leaves the
    // other's window and closes its own.
    model.find_graph("c")->display = first;
    // Now c draws in the first m1 window and b in the second one. A comparison by name would find
    // b still using "m1" and leave c's window open.
    deleteGraph("c");
    EXPECT_FALSE(isOpen(firstWindow));
    EXPECT_TRUE(isOpen(third));
    deleteGraph("b");
    EXPECT_FALSE(isOpen(third));
    EXPECT_TRUE(isOpen(second));
}

// The close button asks the model (through its window handler, which the
// dialog finds by itself): a window a graph still draws in stays, one left
// without graphs closes.
TEST_F(GraphDialogTest, TheCloseButtonAsksTheModel)
{
    // Asking twice for one model gives the same handler, not a new one for each call.
    EXPECT_EQ(modelWindowHandler(&model), modelWindowHandler(&model));
    saveGraph("a", "ball", "m1");
    MntrWin* first = dynamic_cast<MntrWin*>(model.find_graph("a")->display);
    ASSERT_NE(first, nullptr);
    first->handleEvent(ButtonEvent(first->getDeleteButton()));
    // Without running the queue, the next check could pass while a close request was still
    // waiting.
    runGUIQueue();
    EXPECT_TRUE(isOpen(first));
    // Moving a to m2 leaves the first window without graphs, so the same button now closes it.
    saveGraph("a", "ball", "m2");
    first->handleEvent(ButtonEvent(first->getDeleteButton()));
    runGUIQueue();
    EXPECT_FALSE(isOpen(first));
    EXPECT_TRUE(isOpen(windowOf(model.find_graph("a")->display)));
}

TEST_F(GraphDialogTest, MissingParticleOrMonitorIsRefused)
{
    struct Case {
        const char* particle;
        const char* monitorName;
        // A single blank counts as no monitor name, just like an empty one.
        const char* message;
    } cases[] = {{"", "m1", "Select an Object"}, {"ball", " ", "Type or select a monitor"}};
    for (const Case& c : cases) {
        fill("g", c.particle, c.monitorName);
        // EXIT saves before it closes, so a refused save also has to stop the closing.
        press(dialog->getExitButton());
        MessageDialog* m = dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
        ASSERT_NE(m, nullptr) << c.message;
        EXPECT_STREQ(m->getMessageBox()->getString(), c.message);
        EXPECT_EQ(model.headGraph, nullptr);
        // Closing goes through the GUI queue, so an empty queue shows that no close was requested.
        EXPECT_TRUE(theEventGenerator.isGUIQueueEmpty()) << "the dialog stays open";
        // Removed here so that the next case cannot mistake this message for its own.
        theWinMgr.deleteWindow(m);
        EXPECT_EQ(text(dialog->getGraphName()), "g") << "the fields stay";
    }
}

TEST_F(GraphDialogTest, ABlankNameSavesNothingAndExitCloses)
{
    // A blank name means there is nothing to save, even with the particle, monitor and formulas
    // filled in, so EXIT closes without a message.
    fill(" ", "ball", "m1");
    press(dialog->getExitButton());
    EXPECT_EQ(model.headGraph, nullptr);
    runGUIQueue();
    EXPECT_EQ(theWinMgr.stackPosition(dialog), 0);
}

TEST_F(GraphDialogTest, ChoosingFromTheListsOnlyFillsTheFields)
{
    saveGraph("height", "ball", "m1");
    dialog->handleEvent(SelBoxEvent(dialog->getParticleObjects(), "moon"));
    EXPECT_STREQ(dialog->getParticleName()->getString(), "moon");
    dialog->handleEvent(SelBoxEvent(dialog->getMonitorObjects(), "m1"));
    EXPECT_EQ(text(dialog->getMonitorName()), "m1");
    EXPECT_STREQ(model.find_graph("height")->get_object_name(), "ball");
    // The earlier choices left "moon" and "m1" in these fields. Emptied first, they show that
    // choosing the graph really fills them, since "m1" would otherwise match anyway.
    dialog->getParticleName()->setString("");
    dialog->getMonitorName()->setContent("");
    dialog->handleEvent(SelBoxEvent(dialog->getGraphObjects(), "height"));
    EXPECT_EQ(text(dialog->getGraphName()), "height");
    EXPECT_STREQ(dialog->getParticleName()->getString(), "ball");
    EXPECT_EQ(text(dialog->getMonitorName()), "m1");
    EXPECT_EQ(text(dialog->getFormulaX()), "t");
}

// A graph from a file cut short has no window and no texts.
TEST_F(GraphDialogTest, GraphsWithoutWindowOrTextsAreShown)
{
    // Added to the model directly, so no window was ever made for it. Choosing it must give empty
    // fields rather than read texts that are not there.
    model.add_graph(new Graph("bare"));
    saveGraph("height", "ball", "m1");
    dialog->handleEvent(SelBoxEvent(dialog->getGraphObjects(), "bare"));
    EXPECT_EQ(text(dialog->getMonitorName()), "");
    EXPECT_EQ(text(dialog->getFormulaY()), "");
    // Deleting a graph that has no window must not close the window of another graph.
    deleteGraph("bare");
    EXPECT_TRUE(isOpen(windowOf(model.find_graph("height")->display)));
}

TEST_F(GraphDialogTest, TheSendTextToggleFlips)
{
    saveGraph("height", "ball", "m1");
    MntrWin* w = dynamic_cast<MntrWin*>(model.find_graph("height")->display);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sendText(), 0);
    w->handleEvent(ButtonEvent(w->getSendTextButton()));
    EXPECT_EQ(w->sendText(), 1);
    w->handleEvent(ButtonEvent(w->getSendTextButton()));
    EXPECT_EQ(w->sendText(), 0);
}

TEST_F(GraphDialogTest, TheMakerOpensANamedWindowWithItsRanges)
{
    MntrWinMaker maker(nullptr);
    const float ranges[6] = {-1, 1, 4, 0, 0.004f, 8};
    GraphDisplay* d = maker.openGraphDisplay("orbit", 40, 50, 320, 300, ranges);
    MntrWin* w = dynamic_cast<MntrWin*>(d);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(theWinMgr.getTopWindow(), w);
    EXPECT_STREQ(d->getName(), "orbit");
    GraphPlace place = d->place();
    EXPECT_EQ(place.x, 40);
    EXPECT_EQ(place.y, 50);
    EXPECT_EQ(place.width, 320);
    EXPECT_EQ(place.height, 300);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(place.ranges[i], ranges[i]) << "range " << i;
    EXPECT_NE(w->getDeleteButton(), nullptr);
    EXPECT_NE(w->getLeft1Button(), nullptr);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theWinMgr.setSwap(1);
        window = new MntrWin(nullptr, Point(10, 10), 350, 350, "m", 1, 1, 1, 1, 1);
        mon = window->getMonitor();
        // Both values are lost in the dialog's two decimals: 0.004 shows as "0.00" and -0.125 as
        // "-0.12". Reading an untouched field back would therefore change the monitor.
        mon->setymax(0.004f);
        mon->setxmin(-0.125f);
        window->paintAllArea();
    }
    void TearDown() override
    {
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        drainQueues();
        theWinMgr.setSwap(1);
    }
    setMonitorDialog* open()
    {
        mon->handleEvent(ButtonEvent(mon->getSetParametersButton()));
        setMonitorDialog* d = dynamic_cast<setMonitorDialog*>(theWinMgr.getTopWindow());
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void.
        EXPECT_NE(d, nullptr);
        EXPECT_EQ(theWinMgr.getSwap(), 0);
        return d;
    }
    void close(setMonitorDialog* d, Button* b)
    {
        d->handleEvent(ButtonEvent(b));
        runGUIQueue();
        EXPECT_EQ(theWinMgr.stackPosition(d), 0);
        // The settings dialog holds the swap flag at 0 while open, and closing it must give the
        // flag back.
        EXPECT_EQ(theWinMgr.getSwap(), 1);
    }
    MntrWin* window;
    monitor* mon;
};

TEST_F(SettingsTest, OkKeepsTheFieldsLeftAsTheyWere)
{
    setMonitorDialog* d = open();
    EXPECT_EQ(text(d->field(4)), "0.00");
    EXPECT_EQ(text(d->field(0)), "-0.12");
    d->field(1)->setContent("50");
    // Fields 0 to 2 are the x minimum, maximum and divisions, and field 4 is the y maximum. Typing
    // 50 and 0 here gives xmax 50 and 10 divisions.
    d->field(2)->setContent("0");
    close(d, d->getOkButton());
    EXPECT_EQ(mon->getymax(), 0.004f);
    EXPECT_EQ(mon->getxmin(), -0.125f);
    EXPECT_EQ(mon->getxmax(), 50.0f);
    EXPECT_EQ(mon->getxdivisions(), 10.0f) << "0 divisions become 10";
    EXPECT_EQ(mon->getymin(), 0.0f);
}

TEST_F(SettingsTest, ExitChangesNothing)
{
    setMonitorDialog* d = open();
    d->field(1)->setContent("50");
    close(d, d->getCancelButton());
    // 100 is the maximum the monitor had before; the typed 50 is dropped.
    EXPECT_EQ(mon->getxmax(), 100.0f);
}

TEST_F(SettingsTest, TheStoreButtonOpensTheFileDialogAndTellsWhileStoring)
{
    mon->handleEvent(ButtonEvent(mon->getSaveDataButton()));
    View* fileDialog = theWinMgr.getTopWindow();
    EXPECT_NE(dynamic_cast<FDialog*>(fileDialog), nullptr);
    theWinMgr.deleteWindow(fileDialog);
    ScratchDir scratch;
    ASSERT_EQ(mon->startStoring(scratch.file("points.dat").c_str()), 1);
    mon->handleEvent(ButtonEvent(mon->getSaveDataButton()));
    MessageDialog* m = dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getMessageBox()->getString(), title_text(TITLE_DATA_BEING_STORED));
    mon->stopStoring();
}

// Every notice of a monitor's data file opens a message window with its own
// row of the text table, which the Greek glyph set can show and the window
// can hold.
TEST_F(SettingsTest, EveryNoticeOpensItsOwnMessage)
{
    const struct {
        MonitorNotice notice;
        TitleRow row;
    } cases[] = {
        {NOTICE_BEING_STORED, TITLE_DATA_BEING_STORED},
        {NOTICE_CANNOT_OPEN, TITLE_DATA_CANNOT_OPEN},
        {NOTICE_IN_USE, TITLE_DATA_IN_USE},
        {NOTICE_WRITE_FAILED, TITLE_DATA_NOT_WRITTEN},
        {NOTICE_BAD_NAME, TITLE_GIVE_FILE_NAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notice_row(c.notice), c.row) << c.notice;
        monitorDialogs()->showNotice(mon, c.notice);
        MessageDialog* m = dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow());
        ASSERT_NE(m, nullptr) << c.notice;
        EXPECT_STREQ(m->getMessageBox()->getString(), title_text(c.row)) << c.notice;
        const std::string greek = titles[NL_ * c.row + 1];
        EXPECT_LE(greek.size(), 31u) << greek;
        for (char ch : greek)
            EXPECT_TRUE((ch >= 'A' && ch <= 'Z' && ch != 'Q' && ch != 'W') || ch == ' ' ||
                        ch == '.' || ch == '/')
                << greek;
        theWinMgr.deleteWindow(m);
    }
}

} // namespace
