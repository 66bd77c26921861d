// The main window: its windows and controls, zoom and rotation, the run and
// display switches, the idle turn with single step and strobe, the drawing
// of the particles, the start-up file, and the file dialogs' names.
#include "user1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../dialog/dialog_util.h"
#include "../scratch_dir.h"
#include "dialog/filedlg.h"
#include "dialog/messadlg.h"
#include "dialog/mntrwin.h"
#include "dialog/quitdlg.h"
#include "model/headless.h"
#include "model/modelfile.h"
#include "model/phymodel.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "titles.h"
#include "toolkit/applic.h"
#include "toolkit/button.h"
#include "toolkit/cornsize.h"
#include "toolkit/display.h"
#include "toolkit/grphwin.h"
#include "toolkit/labelbox.h"
#include "toolkit/scrlbar.h"
#include "toolkit/textbox.h"
#include "toolkit/winpan.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every case runs in a fresh directory of its own, where "kinema.srt" and
// the model files it writes live.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = dir_current();
        ASSERT_FALSE(scratch.path().empty());
        root = scratch.path();
        ASSERT_TRUE(dir_change(root));
        clearScreen(5);
    }
    void TearDown() override
    {
        if (user) {
            theApplication.removeClient(user);
            delete user;
        }
        theWinMgr.setExitGuard(nullptr);
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        while (!theEventGenerator.isGUIQueueEmpty())
            delete theEventGenerator.getNextGUIEvent();
        while (!theEventGenerator.isClientQueueEmpty())
            delete theEventGenerator.getNextClientEvent();
        dir_change(home);
    }

    User1* open()
    {
        user = new User1(2);
        theWinMgr.repaint(fullScreen());
        return user;
    }
    // The world view draws on the screen only while its window is the
    // active one, as after a click on RUN.
    void raiseWorld()
    {
        theWinMgr.activateWindow(user->getWorldWindow());
        runGUIQueue();
    }
    // A button's report, as the button hands it to the main window; the
    // button is found by its caption, row `row` of the text table.
    void press(TitleRow row)
    {
        Button* b = findButton(title_text(row));
        ASSERT_NE(b, nullptr) << title_text(row);
        user->handleEvent(ButtonEvent(b));
    }
    void pressAt(GrphWin* w, Point inPanel)
    {
        Point p = w->origin() + Point(4, 24) + inPanel + Point(5, 5);
        theWinMgr.handleEvent(MouseEvent(p, 1, CLICKED));
        theWinMgr.handleEvent(MouseEvent(p, 0, RELEASED));
        runGUIQueue();
    }
    // The active turns of period 2: two idle turns each.
    void turn(int n = 1)
    {
        for (int k = 0; k < 2 * n; ++k)
            user->idleProcess();
    }
    // Delivers what waits in the client queue to the main window.
    void deliverClientEvents()
    {
        while (Event* e = theEventGenerator.getNextClientEvent()) {
            user->handleEvent(*e);
            delete e;
        }
    }
    Button* findButton(const char* caption);
    // The pixels of a colour in the world view's kept picture.
    int keptPixels(int colour) const
    {
        Display* d = user->getWorld();
        int n = 0;
        for (int y = 0; y <= d->height(); ++y)
            for (int x = 0; x <= d->width(); ++x)
                n += d->imagePixel(x, y) == colour;
        return n;
    }
    MessageDialog* topMessage() { return dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow()); }

    ScratchDir scratch;
    std::string home, root; // root: the scratch directory, current during the test
    User1* user = nullptr;
};

// Finds a button of either window by its text through the view trees.
Button* findIn(View* v, const char* caption)
{
    v->initialiseList();
    std::vector<View*> kids;
    while (View* c = v->getNext())
        kids.push_back(c);
    for (View* c : kids) {
        if (Button* b = dynamic_cast<Button*>(c))
            if (b->getLabel() && std::string(b->getLabel()->getString()) == caption)
                return b;
        if (Button* b = findIn(c, caption))
            return b;
    }
    return nullptr;
}

Button* MainWindow::findButton(const char* caption)
{
    Button* b = findIn(user->getWorldWindow(), caption);
    return b ? b : findIn(user->getPalette(), caption);
}

Particle* addBall(PhysicsModel* m, const char* name, double x, double y)
{
    Particle* p = new Particle(name);
    p->m = 2;
    p->resetx = x;
    p->resety = y;
    p->add_quantity(new Quantity("mass", 2));
    m->add_particle(p);
    return p;
}

TEST_F(MainWindow, BuildsTheTwoWindowsAtTheirPlaces)
{
    open();
    GrphWin* w = user->getWorldWindow();
    GrphWin* p = user->getPalette();
    EXPECT_EQ(w->getArea(), Rect(150, 50, 500, 440));
    EXPECT_EQ(p->getArea(), Rect(10, 10, 130, 360));
    EXPECT_EQ(theWinMgr.getTopWindow(), p);
    EXPECT_EQ(w->getActiveStyle(), DISPLAY_WIN);
    EXPECT_STREQ(user->getFname(), "*.*");
    for (TitleRow row :
         {TITLE_RUN, TITLE_STOP, TITLE_RESET, TITLE_LOAD, TITLE_PARTICLE, TITLE_FIELD, TITLE_FORCE,
          TITLE_GRAPH, TITLE_ENGINE, TITLE_SAVE, TITLE_EXIT})
        EXPECT_NE(findButton(title_text(row)), nullptr) << title_text(row);
    EXPECT_EQ(user->getModel()->simulation_stage, STAGE_STOPPED);
}

// The "+" magnifier (zoom in) enlarges the picture, the "-" one shrinks it.
TEST_F(MainWindow, ZoomInDoublesAndZoomOutHalvesWithinTheLimits)
{
    open();
    struct Case {
        const char* button;
        int presses;
        float scale;
    } cases[] = {
        {"out", 3, 0.125f},
        {"in", 3, 1.0f},
        {"in", 8, 256.0f},
        {"in", 1, 512.0f},
        {"in", 1, 512.0f},
        {"out", 9, 1.0f},
        {"out", 200, MIN_DISPLAY_SCALE},
        {"in", 1, 2 * MIN_DISPLAY_SCALE},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < c.presses; ++k)
            pressAt(user->getWorldWindow(),
                    std::string(c.button) == "in" ? Point(40, 145) : Point(70, 145));
        EXPECT_EQ(user->getDisplayScale(), c.scale) << c.presses << " x " << c.button;
    }
}

TEST_F(MainWindow, RunStopResetFollowTheRunStates)
{
    open();
    PhysicsModel* m = user->getModel();
    addBall(m, "a", 10, 0);
    press(TITLE_RUN);
    EXPECT_EQ(m->simulation_stage, STAGE_RUNNING);
    EXPECT_EQ(m->start_flag, 1);
    turn(3);
    press(TITLE_STOP);
    EXPECT_EQ(m->simulation_stage, STAGE_PAUSED);
    double t = m->time_counter;
    turn(2);
    EXPECT_EQ(m->time_counter, t) << "nothing moves while paused";
    press(TITLE_RESET);
    EXPECT_EQ(m->simulation_stage, STAGE_RUNNING) << "RESET while paused starts running";
    EXPECT_EQ(m->time_counter, 0.0);
}

// One press of the step button, one step; a press while paused is used up;
// turning single-step off cancels a pending press.
TEST_F(MainWindow, SingleStepTakesOneStepPerPress)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 0, 0);
    p->resetvx = 1;
    m->add_field(new Force("push", "mass", "0", "0", "0"));
    press(TITLE_RUN);
    pressAt(user->getWorldWindow(), Point(10, 278)); // single step on
    EXPECT_EQ(user->getSingleStepFlag(), 1);
    turn(3);
    EXPECT_EQ(m->start_flag, 1) << "no step without a press";
    pressAt(user->getWorldWindow(), Point(40, 278));
    turn(3);
    EXPECT_EQ(m->start_flag, 0) << "the preparation step";
    EXPECT_EQ(m->time_counter, 0.0);
    pressAt(user->getWorldWindow(), Point(40, 278));
    turn(3);
    EXPECT_DOUBLE_EQ(m->time_counter, m->resetdt);
    press(TITLE_STOP);
    pressAt(user->getWorldWindow(), Point(40, 278));
    turn(1);
    press(TITLE_RUN);
    turn(3);
    EXPECT_DOUBLE_EQ(m->time_counter, m->resetdt) << "the press while paused was used up";
    pressAt(user->getWorldWindow(), Point(40, 278));
    pressAt(user->getWorldWindow(), Point(10, 278)); // off: the press is cancelled
    EXPECT_EQ(user->getStepConnection(), 0);
    pressAt(user->getWorldWindow(), Point(10, 278)); // on again
    turn(3);
    EXPECT_DOUBLE_EQ(m->time_counter, m->resetdt);
}

// One ball falling under gravity, by Euler's method with steps of 0.01 s.
PhysicsModel* fallingBall(User1* user)
{
    PhysicsModel* m = user->getModel();
    addBall(m, "a", 0, 0);
    m->add_field(new Force("g", "mass", "0", "-9.81", "0"));
    m->integration_method = METHOD_EULER;
    m->resetdt = 0.01;
    return m;
}

// Interval 0.1 and step 0.01: the drawing after the preparation step, then
// after the 11th step (ten additions of 0.01 fall short of 0.1), 20, 30, 40.
TEST_F(MainWindow, TheStrobeDrawsAtItsInstants)
{
    PhysicsModel* m = fallingBall(open());
    m->strobeflag = 1;
    m->strobeinterval = 0.1;
    press(TITLE_RUN);
    std::vector<int> drawnAfter;
    for (int step = 0; step <= 40; ++step) {
        long before = user->getDrawings();
        turn();
        if (user->getDrawings() != before)
            drawnAfter.push_back(step);
    }
    EXPECT_EQ(drawnAfter, (std::vector<int>{0, 11, 20, 30, 40}));
}

// Strobe settings changed while the model runs (as the engine dialog changes
// them) hold at once: switched on after four seconds it does not draw every
// step until its instants have caught up, and an interval of 100 s mended to
// 0.1 s does not wait the 100 s. Either way the next 100 steps of 0.01 s get
// one drawing per 0.1 s.
class StrobeChange : public MainWindow {
protected:
    long drawingsAfter(int flagBefore, double intervalBefore, int turnsBefore)
    {
        PhysicsModel* m = fallingBall(open());
        m->strobeflag = flagBefore;
        m->strobeinterval = intervalBefore;
        press(TITLE_RUN);
        turn(turnsBefore);
        m->strobeflag = 1;
        m->strobeinterval = 0.1;
        long before = user->getDrawings();
        turn(100);
        return user->getDrawings() - before;
    }
};

TEST_F(StrobeChange, SwitchedOnAfterFourSecondsThinsAtOnce)
{
    long drawn = drawingsAfter(0, 0.1, 401);
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
}

TEST_F(StrobeChange, AnIntervalMendedFrom100sHoldsAtOnce)
{
    long drawn = drawingsAfter(1, 100, 21);
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
}

TEST_F(MainWindow, TheForceArrowShowsTheScaledNetForce)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 0, 50);
    m->add_field(new Force("g", "mass", "0", "-9.81*mass", "0"));
    pressAt(user->getWorldWindow(), Point(40, 255)); // force arrows
    EXPECT_EQ(user->getForceFlag(), 1);
    press(TITLE_RUN);
    turn(); // the preparation step gathers the acceleration and draws
    EXPECT_DOUBLE_EQ(p->previousy, 50.0);
    EXPECT_NEAR(p->previousfy, 50.0 - 19.62, 1e-12);
    EXPECT_DOUBLE_EQ(p->previousfx, 0.0);
}

// A colour typed as any number draws with its low four bits.
TEST_F(MainWindow, AParticleDrawsInItsColourReducedToTheSixteen)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 0, 0);
    p->o_color = 16 + 12;
    raiseWorld();
    press(TITLE_RUN);
    turn();
    Display* d = user->getWorld();
    Rect r = d->getArea();
    d->areaS(&r);
    Point centre(r.left + r.width() / 2, r.top + r.height() / 2);
    EXPECT_EQ(screenPixel(centre.x, centre.y), 12);
}

// After a graph's formula fails the model is stopped and reset; the stage is
// drawn, the particles are not: the picture keeps where the run was.
TEST_F(MainWindow, AfterAGraphErrorTheParticlesAreNotDrawn)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 20, 0);
    p->resetvx = 100;
    m->add_field(new Force("none", "mass", "0", "0", "0"));
    press(TITLE_RUN);
    turn(5);
    double drawnX = p->previousx;
    EXPECT_GT(drawnX, 20.0);
    Graph* g = new Graph("bad");
    g->set_object_name("a");
    g->set_graph_form_y("nosuch");
    g->set_graph_form_x("t");
    const float ranges[6] = {0, 10, 10, -10, 10, 10};
    HeadlessGraphDisplay window("plot", 10, 10, 350, 350, ranges);
    g->display = &window;
    m->add_graph(g);
    turn();
    EXPECT_EQ(m->simulation_stage, STAGE_STOPPED);
    EXPECT_EQ(p->previousx, drawnX);
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), "unknown variable nosuch");
    m->headGraph = nullptr;
    delete g;
}

TEST_F(MainWindow, TheStartFileGivesTheFirstNameAndExitWritesIt)
{
    std::ofstream("kinema.srt") << "models/orbit.kmx\n";
    open();
    EXPECT_STREQ(user->getFname(), "models/orbit.kmx");
    user->setFname("other.kmx");
    press(TITLE_EXIT);
    EXPECT_EQ(slurp("kinema.srt"), "other.kmx\n");
    Event* e = theEventGenerator.getNextGUIEvent();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), KBD_EVENT);
    EXPECT_EQ(static_cast<KbdEvent*>(e)->val(), 27);
    delete e;
}

TEST_F(MainWindow, TheStartFileNameIsItsFirstLine)
{
    using namespace std::string_literals;
    struct Case {
        std::string file;
        const char* name;
    } cases[] = {
        {"\n", "*.*"},
        {"old.kmx \0x\n"s, "old.kmx"},
        {"\0orbit.kmx\n"s, "*.*"},
        {"  \t \n", "*.*"},
        {"orbit.kmx", "orbit.kmx"},
        {"  orbit.kmx  \nsecond.kmx\n", "orbit.kmx"},
        {"/home/teacher/My Models/orbit.kmx\n", "/home/teacher/My Models/orbit.kmx"},
    };
    for (const Case& c : cases) {
        std::ofstream("kinema.srt") << c.file;
        open();
        EXPECT_STREQ(user->getFname(), c.name) << "'" << c.file << "'";
        theApplication.removeClient(user);
        delete user;
        user = nullptr;
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
    }
    std::string longName = "/" + std::string(300, 'd') + "/orbit.kmx";
    std::ofstream("kinema.srt") << longName << "\n";
    open();
    EXPECT_EQ(std::string(user->getFname()), longName);
}

// A FIFO or a directory in the place of the start file is no start file:
// neither the start nor EXIT waits for the other end of a FIFO, and EXIT
// leaves what is there as it was.
TEST_F(MainWindow, AStartFileThatIsNoRegularFileIsPassedOver)
{
    for (const char* make : {"mkfifo kinema.srt", "mkdir kinema.srt"}) {
        ASSERT_EQ(std::system(make), 0);
        alarm(20); // a hanging open ends the test instead of the suite's time
        open();
        press(TITLE_EXIT);
        alarm(0);
        EXPECT_STREQ(user->getFname(), "*.*") << make;
        struct stat st;
        ASSERT_EQ(lstat("kinema.srt", &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode) || S_ISDIR(st.st_mode)) << make;
        delete theEventGenerator.getNextGUIEvent();
        theApplication.removeClient(user);
        delete user;
        user = nullptr;
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
        std::system("rm -rf kinema.srt");
    }
}

// LOAD, then SAVE: only the save dialog may answer, so OK saves the edits
// instead of reloading the file.
TEST_F(MainWindow, SaveAfterLoadSavesAndNeverReloads)
{
    open();
    PhysicsModel* m = user->getModel();
    addBall(m, "first", 1, 0);
    user->save("model.kmx");
    press(TITLE_LOAD);
    FDialog* load = user->getLoadDialog();
    ASSERT_NE(load, nullptr);
    load->handleEvent(ButtonEvent(load->getOkButton()));
    deliverClientEvents();
    runGUIQueue();
    EXPECT_EQ(user->getLoadDialog(), nullptr);
    ASSERT_NE(m->find_particle("first"), nullptr);
    addBall(m, "edited", 2, 0);
    press(TITLE_SAVE);
    EXPECT_EQ(user->getLoadDialog(), nullptr);
    FDialog* save = user->getSaveDialog();
    ASSERT_NE(save, nullptr);
    save->handleEvent(ButtonEvent(save->getOkButton()));
    deliverClientEvents();
    runGUIQueue();
    EXPECT_NE(m->find_particle("edited"), nullptr) << "the model was reloaded";
    EXPECT_NE(slurp("model.kmx").find("edited"), std::string::npos);
}

// A name from a dialog that is gone, or from another dialog, is not taken.
TEST_F(MainWindow, OnlyTheOpenFileDialogIsAnswered)
{
    open();
    press(TITLE_LOAD);
    FDialog* load = user->getLoadDialog();
    press(TITLE_SAVE);
    EXPECT_EQ(user->getLoadDialog(), nullptr);
    user->handleEvent(DialogEvent(load, "x.kmx"));
    EXPECT_EQ(access("x.kmx", F_OK), -1);
    FDialog* save = user->getSaveDialog();
    save->handleEvent(ButtonEvent(save->getExitButton()));
    runGUIQueue();
    user->handleEvent(DialogEvent(save, "y.kmx"));
    EXPECT_EQ(access("y.kmx", F_OK), -1) << "a destroyed dialog answered";
}

TEST_F(MainWindow, BlankAndWildcardNamesAreRefusedWithAMessage)
{
    open();
    for (const char* name : {"", "   ", "*.*", "*.kmx", "model?.kmx"}) {
        user->saveChosen(name);
        MessageDialog* d = topMessage();
        ASSERT_NE(d, nullptr) << "'" << name << "'";
        EXPECT_STREQ(d->getMessageBox()->getString(), title_text(TITLE_GIVE_FILE_NAME));
        theWinMgr.deleteWindow(d);
        user->loadChosen(name);
        ASSERT_NE(topMessage(), nullptr) << "'" << name << "'";
        theWinMgr.deleteWindow(topMessage());
    }
    EXPECT_STREQ(user->getFname(), "*.*");
    EXPECT_EQ(access("*.*", F_OK), -1);
}

// The dialog reports a name relative to the directory it walked to; the
// main window keeps where it is, so the next SAVE and "kinema.srt" name the
// same file after the dialog has gone back.
TEST_F(MainWindow, ARelativeNameKeepsTheDirectoryWalkedTo)
{
    open();
    mkdir("models", 0755);
    ASSERT_TRUE(dir_change("models"));
    user->saveChosen("orbit.kmx");
    ASSERT_TRUE(dir_change(root));
    EXPECT_STREQ(user->getFname(), "models/orbit.kmx");
    EXPECT_EQ(access("models/orbit.kmx", F_OK), 0);
    user->save(user->getFname());
    EXPECT_EQ(access("orbit.kmx", F_OK), -1);
    press(TITLE_EXIT);
    EXPECT_EQ(slurp("kinema.srt"), "models/orbit.kmx\n");

    ScratchDir far;
    ASSERT_FALSE(far.path().empty());
    const std::string& elsewhere = far.path();
    ASSERT_TRUE(dir_change(elsewhere));
    user->saveChosen("far.kmx");
    ASSERT_TRUE(dir_change(root));
    EXPECT_EQ(std::string(user->getFname()), elsewhere + "/far.kmx");
}

// A save that fails says why in a message window, in the language built;
// the name stays, and a file that was there is left as it was.
TEST_F(MainWindow, AFailedSaveIsShownAndKeepsTheName)
{
    std::ofstream("kinema.srt") << "start.kmx\n";
    open();
    user->saveChosen("nowhere/model.kmx");
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), title_text(TITLE_SAVE_NO_FOLDER));
    theWinMgr.deleteWindow(topMessage());
    mkdir("model.kmx", 0755);
    user->saveChosen("model.kmx");
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), title_text(TITLE_SAVE_IS_DIRECTORY));
    theWinMgr.deleteWindow(topMessage());
    EXPECT_STREQ(user->getFname(), "start.kmx");
}

// Every way a load or a save can fail has a text of its own, and a text a
// user can read in the build's language: the Greek ones are written in the
// capitals that the Greek glyph set shows as Greek letters (an English text
// would come out garbled), and each fits the message window's 31 columns.
TEST(ModelFileMessages, EveryFailureHasItsOwnTextInBothLanguages)
{
    std::vector<TitleRow> rows = {load_failure_row(MODEL_FILE_NOT_FOUND),
                                  load_failure_row(MODEL_FILE_NOT_KINEMAX)};
    EXPECT_EQ(rows[0], TITLE_NO_SUCH_FILE);
    EXPECT_EQ(rows[1], TITLE_NOT_A_MODEL);
    for (int s = MODEL_FILE_SAVED + 1; s < MODEL_FILE_SAVE_STATUSES; ++s)
        rows.push_back(save_failure_row(static_cast<ModelSaveStatus>(s)));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string english = titles[NL_ * rows[k]];
        const std::string greek = titles[NL_ * rows[k] + 1];
        EXPECT_FALSE(english.empty()) << "row " << rows[k];
        EXPECT_LE(english.size(), 31u) << english;
        EXPECT_LE(greek.size(), 31u) << greek;
        EXPECT_NE(greek, english);
        for (char c : greek)
            EXPECT_TRUE((c >= 'A' && c <= 'Z' && c != 'Q' && c != 'W') || c == ' ' || c == ':' ||
                        (c >= 'a' && c <= 'z'))
                << greek;
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_NE(rows[j], rows[k]) << english;
    }
}

TEST_F(MainWindow, LoadMessagesLeaveTheNameAndModel)
{
    std::ofstream("kinema.srt") << "start.kmx\n";
    std::ofstream("wrong.kmx") << "KINEMAXVER1.0\n";
    open();
    user->loadChosen("missing.kmx");
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), title_text(TITLE_NO_SUCH_FILE));
    theWinMgr.deleteWindow(topMessage());
    user->loadChosen("wrong.kmx");
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), title_text(TITLE_NOT_A_MODEL));
    theWinMgr.deleteWindow(topMessage());
    EXPECT_STREQ(user->getFname(), "start.kmx");
}

// A model saved while its windows are minimised or maximised keeps the
// places a restore gives back, not a title bar or the whole screen; loaded
// while they are so, it makes them normal at its places, their size
// buttons and corners with them.
TEST_F(MainWindow, WindowsMinimisedOrMaximisedAreSavedAndLoadedAtTheirNormalPlaces)
{
    const char* const file = "KINEMAXVER2.0\n150\n50\n350\n390\n10\n10\n120\n350\n"
                             "0\n1.000000e+00\n1\n1.000000e-02\n1.000000e-01\n1.000000e-03\n"
                             "FIELD_SECTION\nGRAPH_SECTION\nh\nball\ny\nt\nplot\n"
                             "220\n200\n300\n20\n0.000000\n10.000000\n10.000000\n"
                             "-100.000000\n100.000000\n10.000000\nSYSTEM_SECTION\n";
    std::ofstream("plot.kmx") << file;
    open();
    ASSERT_EQ(user->load("plot.kmx"), 1);
    GrphWin* world = user->getWorldWindow();
    GrphWin* palette = user->getPalette();
    MntrWin* plot = dynamic_cast<MntrWin*>(user->getModel()->headGraph->display);
    ASSERT_NE(plot, nullptr);
    world->handleEvent(ButtonEvent(world->getLeft1Button()));
    palette->handleEvent(ButtonEvent(palette->getLeft2Button()));
    plot->handleEvent(ButtonEvent(plot->getLeft1Button()));
    runGUIQueue();
    ASSERT_EQ(world->getSizeState(), MINIMIZED);
    ASSERT_EQ(palette->getSizeState(), EXPANDED);
    ASSERT_EQ(plot->getSizeState(), MINIMIZED);
    ASSERT_EQ(user->save("saved.kmx"), 1);
    EXPECT_EQ(slurp("saved.kmx"), file);

    ASSERT_EQ(user->load("saved.kmx"), 1);
    for (GrphWin* w : {world, palette}) {
        EXPECT_EQ(w->getSizeState(), NORMAL);
        EXPECT_EQ(w->getCornerSizer()->getActiveStyle(), CORNER_SIZER_A);
        EXPECT_EQ(w->getLeft1Button()->getLabel()->getString()[0], 7);
        EXPECT_EQ(w->getLeft2Button()->getLabel()->getString()[0], 8);
    }
    EXPECT_EQ(world->getArea(), Rect(150, 50, 500, 440));
    EXPECT_EQ(palette->getArea(), Rect(10, 10, 130, 360));
}

// A model read from a file starts with an empty world view: what the model
// before it drew (here a particle's trail) is not left standing in it.
TEST_F(MainWindow, LoadingAModelClearsTheWorldView)
{
    open();
    PhysicsModel* m = user->getModel();
    addBall(m, "a", 40, 0)->o_color = 14;
    ASSERT_EQ(user->save("m.kmx"), 1);
    raiseWorld();
    press(TITLE_RUN);
    turn(3);
    Display* d = user->getWorld();
    Rect r = d->getArea();
    d->areaS(&r);
    Point centre(r.left + r.width() / 2, r.top + r.height() / 2);
    ASSERT_EQ(screenPixel(centre.x + 40, centre.y), 14);
    ASSERT_EQ(user->load("m.kmx"), 1);
    runGUIQueue();
    EXPECT_EQ(countColour(r, 14), 0);
    EXPECT_EQ(d->imagePixel(d->width() / 2 + 40, d->height() / 2), 0);
}

// An arrow switched off goes at the next drawing: the world view keeps its
// picture, so an arrow left standing would stay there for good.
TEST_F(MainWindow, AnArrowSwitchedOffIsErasedAtTheNextDrawing)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 40, 0);
    p->resetvy = 20;
    p->o_color = 11;
    m->add_field(new Force("g", "mass", "-10*mass", "0", "0"));
    raiseWorld();
    for (Point toggle : {Point(70, 255), Point(40, 255)}) {
        const int colour = toggle.x == 70 ? 14 : 3;
        pressAt(user->getWorldWindow(), toggle);
        press(TITLE_RESET);
        turn(2);
        ASSERT_GT(keptPixels(colour), 10) << "colour " << colour;
        pressAt(user->getWorldWindow(), toggle);
        turn();
        EXPECT_EQ(keptPixels(colour), 0) << "colour " << colour;
        EXPECT_EQ(keptPixels(11), 1) << "colour " << colour;
    }
}

// A trail switched off goes at once, from the picture and the screen, and
// the particle stays where it was drawn; the stage is drawn again.
TEST_F(MainWindow, ATrailSwitchedOffGoesAtOnce)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 40, 0);
    p->resetvy = 200;
    p->o_color = 11;
    raiseWorld();
    pressAt(user->getWorldWindow(), Point(10, 255));
    press(TITLE_RUN);
    turn(30);
    ASSERT_GT(keptPixels(11), 3);
    press(TITLE_STOP);
    const int stage = keptPixels(2);
    pressAt(user->getWorldWindow(), Point(10, 255));
    ASSERT_EQ(user->getTraceFlag(), 0);
    Rect r = user->getWorld()->getArea();
    user->getWorld()->areaS(&r);
    EXPECT_EQ(keptPixels(11), 1);
    EXPECT_EQ(countColour(r, 11), 1);
    EXPECT_EQ(keptPixels(2), stage);
    press(TITLE_RUN);
    turn(2);
    EXPECT_EQ(keptPixels(11), 1);
    EXPECT_EQ(countColour(r, 11), 1);
}

// The model's time stands in the world window's title, from the first step
// on; at time 0 the title is the plain one.
TEST_F(MainWindow, TheModelsTimeShowsInTheWorldTitle)
{
    open();
    const std::string plain = title_text(TITLE_WORLD);
    const std::string t = std::string("  ") + title_text(TITLE_MODEL_TIME) + " ";
    EXPECT_EQ(user->getWorldWindow()->getTitle(), plain);
    const struct {
        double time;
        const char* shown;
    } cases[] = {{2.5, "2.50"}, {1234.567, "1234.57"}, {0.004, "0.00"}, {0, nullptr}};
    for (const auto& c : cases) {
        user->getModel()->time_counter = c.time;
        turn();
        EXPECT_EQ(user->getWorldWindow()->getTitle(), c.shown ? plain + t + c.shown : plain)
            << c.time;
    }
    addBall(user->getModel(), "a", 40, 0);
    press(TITLE_RUN);
    turn(3);
    EXPECT_NE(user->getWorldWindow()->getTitle(), plain);
    press(TITLE_RESET);
    turn();
    EXPECT_EQ(user->getWorldWindow()->getTitle(), plain)
        << "the first step after a reset stays at 0";
    turn();
    EXPECT_NE(user->getWorldWindow()->getTitle(), plain);
}

// The title changes on the screen while another window is on top, and only
// where that window leaves it uncovered.
TEST_F(MainWindow, TheTimeInTheTitleRespectsWindowsAbove)
{
    open();
    GrphWin* world = user->getWorldWindow();
    Rect title = world->getArea();
    title.bottom = title.top + 24;
    GrphWin* cover = new GrphWin(nullptr, Point(330, 40), 150, 160, "", 0, 0, 0, 0, 0);
    cover->paintAllArea();
    ASSERT_EQ(world->isActive(), 0);
    Rect covered = cover->getArea();
    std::vector<unsigned char> before = snapshot();
    user->getModel()->time_counter = 12.5;
    turn();
    int changedVisible = 0, changedCovered = 0;
    const unsigned char* now = graphics_framebuffer();
    for (int y = title.top; y <= title.bottom; ++y)
        for (int x = title.left; x <= title.right; ++x) {
            size_t i = static_cast<size_t>(y) * (theScreen.maxX + 1) + x;
            if (before[i] != now[i])
                (covered.Contains(Point(x, y)) ? changedCovered : changedVisible)++;
        }
    EXPECT_GT(changedVisible, 0);
    EXPECT_EQ(changedCovered, 0);
}

// A particle deleted while the model runs leaves no point behind, also when
// a new particle takes its place in memory at once.
TEST_F(MainWindow, ADeletedParticleIsErasedAtTheNextDrawing)
{
    open();
    PhysicsModel* m = user->getModel();
    addBall(m, "stays", -40, -20)->o_color = 12;
    addBall(m, "goes", 40, 20)->o_color = 11;
    raiseWorld();
    press(TITLE_RUN);
    turn(2);
    ASSERT_EQ(keptPixels(11), 1);
    m->remove_particle("goes");
    turn();
    EXPECT_EQ(keptPixels(11), 0);
    EXPECT_EQ(keptPixels(12), 1);
    addBall(m, "again", 30, 10)->o_color = 11;
    turn();
    m->remove_particle("again");
    addBall(m, "new", 20, 30)->o_color = 13;
    turn();
    EXPECT_EQ(keptPixels(11), 0);
    EXPECT_EQ(keptPixels(12), 1);
    EXPECT_EQ(keptPixels(13), 1);
}

// A rotation bar at 90 turns the view by 90 x 6.2831853 / 360 radians: the
// world point (10, 0, 0) lands ten pixels below the centre about z.
TEST_F(MainWindow, ARotationBarTurnsTheViewByItsDegrees)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "a", 40, 0);
    p->o_color = 14;
    scrollBar* z = nullptr;
    {
        View* pan = nullptr;
        user->getWorldWindow()->initialiseList();
        while (View* c = user->getWorldWindow()->getNext())
            if (dynamic_cast<winPanel*>(c))
                pan = c;
        ASSERT_NE(pan, nullptr);
        pan->initialiseList();
        while (View* c = pan->getNext())
            if (scrollBar* s = dynamic_cast<scrollBar*>(c))
                if (s->getArea().left == 10)
                    z = s;
    }
    ASSERT_NE(z, nullptr);
    raiseWorld();
    user->handleEvent(ScrollEvent(90, z));
    press(TITLE_RUN);
    turn();
    Display* d = user->getWorld();
    Rect r = d->getArea();
    d->areaS(&r);
    Point centre(r.left + r.width() / 2, r.top + r.height() / 2);
    EXPECT_EQ(screenPixel(centre.x, centre.y + 40), 14);
    EXPECT_NE(screenPixel(centre.x + 40, centre.y), 14);
}

} // namespace

namespace {

// Hands the queued GUI events to the window manager as the loop does, but
// takes out the escape key, which would end the test's process: 1 when one
// was queued.
int runGUIQueueTakingEscape()
{
    int escape = 0;
    while (Event* e = theEventGenerator.getNextGUIEvent()) {
        if (e->getType() == KBD_EVENT && static_cast<KbdEvent*>(e)->val() == ESC)
            escape = 1;
        else
            theWinMgr.handleEvent(*e);
        delete e;
    }
    return escape;
}

// A button's report as the button gives it, then the GUI queue.
int answer(Button* b)
{
    b->getParent()->getParent()->handleEvent(ButtonEvent(b));
    return runGUIQueueTakingEscape();
}

} // namespace

// "Changed" means that SAVE would now write something else than what was
// loaded or saved: every change below is seen, and undoing it is no change.
// A model that has no file yet is judged by its contents alone.
TEST_F(MainWindow, AChangeIsWhatSaveWouldWriteDifferently)
{
    open();
    PhysicsModel* m = user->getModel();
    EXPECT_EQ(user->modelChanged(), 0);
    user->getWorldWindow()->placeNormal(Point(160, 60), 350, 390);
    EXPECT_EQ(user->modelChanged(), 0) << "a new empty model";
    addBall(m, "ball", 1, 2);
    EXPECT_EQ(user->modelChanged(), 1);
    m->remove_particle("ball");
    EXPECT_EQ(user->modelChanged(), 0);

    addBall(m, "ball", 1, 2);
    ASSERT_EQ(user->save("model.kmx"), 1);
    EXPECT_EQ(user->modelChanged(), 0);
    struct Change {
        const char* what;
        void (*change)(User1*);
        void (*undo)(User1*);
    } changes[] = {
        {"a particle's mass", [](User1* u) { u->getModel()->find_particle("ball")->m = 3; },
         [](User1* u) { u->getModel()->find_particle("ball")->m = 2; }},
        {"a start position", [](User1* u) { u->getModel()->find_particle("ball")->resetx = 5; },
         [](User1* u) { u->getModel()->find_particle("ball")->resetx = 1; }},
        {"the method", [](User1* u) { u->getModel()->integration_method = METHOD_RUNGE_KUTTA; },
         [](User1* u) { u->getModel()->integration_method = METHOD_EULER; }},
        {"the world window's place",
         [](User1* u) { u->getWorldWindow()->placeNormal(Point(100, 60), 350, 390); },
         [](User1* u) { u->getWorldWindow()->placeNormal(Point(160, 60), 350, 390); }},
        {"the palette's size",
         [](User1* u) { u->getPalette()->placeNormal(Point(10, 10), 150, 350); },
         [](User1* u) { u->getPalette()->placeNormal(Point(10, 10), 120, 350); }},
        {"a new particle", [](User1* u) { addBall(u->getModel(), "other", 0, 0); },
         [](User1* u) { u->getModel()->remove_particle("other"); }},
    };
    ASSERT_EQ(m->integration_method, METHOD_EULER);
    for (const Change& c : changes) {
        c.change(user);
        EXPECT_EQ(user->modelChanged(), 1) << c.what;
        c.undo(user);
        EXPECT_EQ(user->modelChanged(), 0) << c.what;
    }
    // Running moves the particles, not what SAVE writes.
    m->start_run();
    turn(20);
    EXPECT_EQ(user->modelChanged(), 0);

    m->find_particle("ball")->m = 7;
    ASSERT_EQ(user->load("model.kmx"), 1);
    EXPECT_EQ(user->modelChanged(), 0) << "just loaded";
}

// With nothing changed, Escape ends the program at once, as it always has.
TEST_F(MainWindow, AnUnchangedModelLetsEscapeEndAtOnce)
{
    open();
    EXPECT_EQ(user->mayExit(), 1);
    addBall(user->getModel(), "ball", 1, 2);
    user->save("model.kmx");
    EXPECT_EQ(user->mayExit(), 1);
    EXPECT_EQ(user->getQuitDialog(), nullptr);
    EXPECT_EQ(theWinMgr.getExitGuard(), user);
}

// Escape with a changed model asks instead of ending: the question is a
// modal window on top; BACK, or Escape again, closes it and keeps
// everything, and the next Escape asks again.
TEST_F(MainWindow, EscapeWithAChangedModelAsksAndBackKeepsIt)
{
    std::ofstream("kinema.srt") << "start.kmx\n";
    open();
    addBall(user->getModel(), "ball", 1, 2);
    for (int byEscape : {0, 1}) {
        SCOPED_TRACE(byEscape ? "Escape" : "BACK");
        theWinMgr.handleEvent(KbdEvent(27, 0));
        QuitDialog* q = user->getQuitDialog();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(theWinMgr.getTopWindow(), q);
        EXPECT_EQ(theWinMgr.getSwap(), 0);
        EXPECT_STREQ(q->getQuestion()->getString(), title_text(TITLE_SAVE_CHANGES));
        if (byEscape)
            theWinMgr.handleEvent(KbdEvent(27, 0));
        else
            q->handleEvent(ButtonEvent(q->getBackButton()));
        EXPECT_EQ(runGUIQueueTakingEscape(), 0);
        EXPECT_EQ(user->getQuitDialog(), nullptr);
        EXPECT_EQ(theWinMgr.stackPosition(q), 0);
        EXPECT_EQ(theWinMgr.getSwap(), 1);
        EXPECT_NE(user->getModel()->find_particle("ball"), nullptr);
    }
    EXPECT_EQ(slurp("kinema.srt"), "start.kmx\n");
}

// QUIT ends the program without saving; through EXIT the start file is
// written as EXIT writes it, through Escape it is left alone.
TEST_F(MainWindow, QuitWithoutSavingEndsAsEscapeOrExitWould)
{
    for (int fromExit : {0, 1}) {
        SCOPED_TRACE(fromExit ? "EXIT" : "Escape");
        std::ofstream("kinema.srt") << "start.kmx\n";
        open();
        user->setFname("other.kmx");
        addBall(user->getModel(), "ball", 1, 2);
        if (fromExit)
            press(TITLE_EXIT);
        else
            theWinMgr.handleEvent(KbdEvent(27, 0));
        EXPECT_EQ(runGUIQueueTakingEscape(), 0) << "ended without asking";
        QuitDialog* q = user->getQuitDialog();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(slurp("kinema.srt"), "start.kmx\n");
        EXPECT_EQ(answer(q->getQuitButton()), 1);
        EXPECT_EQ(user->mayExit(), 1);
        EXPECT_EQ(slurp("kinema.srt"), fromExit ? "other.kmx\n" : "start.kmx\n");
        EXPECT_EQ(access("other.kmx", F_OK), -1);
        theApplication.removeClient(user);
        delete user;
        user = nullptr;
        while (View* w = theWinMgr.getTopWindow())
            theWinMgr.deleteWindow(w);
    }
}

// SAVE opens the save dialog as SAVE does: the program ends once the model
// is saved, and goes on when that dialog is left or its save fails; a later
// SAVE of the palette saves without ending.
TEST_F(MainWindow, SaveFirstEndsOnlyOnceTheModelIsSaved)
{
    open();
    addBall(user->getModel(), "ball", 1, 2);
    mkdir("taken.kmx", 0755);
    auto askAndSave = [&]() {
        theWinMgr.handleEvent(KbdEvent(27, 0));
        QuitDialog* q = user->getQuitDialog();
        EXPECT_NE(q, nullptr);
        if (!q)
            return static_cast<FDialog*>(nullptr);
        EXPECT_EQ(answer(q->getSaveButton()), 0);
        EXPECT_EQ(user->getQuitDialog(), nullptr);
        FDialog* s = user->getSaveDialog();
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(theWinMgr.getTopWindow(), s);
        return s;
    };
    // Left without saving.
    FDialog* s = askAndSave();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(answer(s->getExitButton()), 0);
    EXPECT_EQ(user->modelChanged(), 1);
    // A save that fails.
    s = askAndSave();
    ASSERT_NE(s, nullptr);
    user->handleEvent(DialogEvent(s, "taken.kmx"));
    EXPECT_EQ(runGUIQueueTakingEscape(), 0);
    ASSERT_NE(topMessage(), nullptr);
    EXPECT_EQ(answer(topMessage()->getOkButton()), 0);
    // A later SAVE of the palette only saves.
    press(TITLE_SAVE);
    s = user->getSaveDialog();
    ASSERT_NE(s, nullptr);
    user->handleEvent(DialogEvent(s, "plain.kmx"));
    EXPECT_EQ(runGUIQueueTakingEscape(), 0);
    EXPECT_NE(slurp("plain.kmx").find("ball"), std::string::npos);
    // Saved: the program ends.
    user->getModel()->find_particle("ball")->m = 5;
    s = askAndSave();
    ASSERT_NE(s, nullptr);
    user->handleEvent(DialogEvent(s, "saved.kmx"));
    EXPECT_EQ(runGUIQueueTakingEscape(), 1);
    PhysicsModel back;
    ModelFileHead head = {};
    ASSERT_EQ(load_model_file("saved.kmx", back, &head, file_open_regular), MODEL_FILE_READ);
    ASSERT_NE(back.find_particle("ball"), nullptr);
    EXPECT_EQ(back.find_particle("ball")->m, 5.0);
    EXPECT_STREQ(user->getFname(), "saved.kmx");
    EXPECT_EQ(user->mayExit(), 1);
}

// A stop condition met during a run: the model pauses at the instant, which
// is drawn although the strobe waits for another instant, and a message
// names the particle and the time in the language of the build. RUN goes
// on from there; RESET starts again and stops at the same instant.
TEST_F(MainWindow, TheStopConditionPausesDrawsAndSaysWhoAndWhen)
{
    open();
    PhysicsModel* m = user->getModel();
    Particle* p = addBall(m, "ball", 0, 0);
    p->resetvy = 10;
    m->add_field(new Force("g", "mass", "0", "-9.81*mass", "0"));
    m->integration_method = METHOD_RUNGE_KUTTA;
    m->strobeflag = 1;
    m->strobeinterval = 100;
    m->set_stop_condition("y");
    press(TITLE_RUN);
    long drawings = user->getDrawings();
    int turns = 0;
    while (m->simulation_stage == STAGE_RUNNING && turns < 1000) {
        turn();
        ++turns;
    }
    ASSERT_EQ(m->simulation_stage, STAGE_PAUSED);
    const double t = m->time_counter;
    EXPECT_NEAR(t, 2 * 10 / 9.81, 1e-12 * 2);
    // The drawing after the preparation step, then only the instant's.
    EXPECT_EQ(user->getDrawings(), drawings + 2);
    EXPECT_EQ(p->previousy, p->y);
    EXPECT_LE(p->y, 0.0);
    ASSERT_NE(topMessage(), nullptr);
    char expected[200];
    std::snprintf(expected, sizeof expected, "%s ball\n%s %.9g", title_text(TITLE_STOPPED_BY),
                  title_text(TITLE_STOPPED_AT), t);
    EXPECT_STREQ(topMessage()->getMessageBox()->getString(), expected);
    EXPECT_STREQ(title_text(TITLE_STOPPED_AT), lang == 0 ? "at t =" : "STO t =");
    turn(5); // paused: nothing moves
    EXPECT_EQ(m->time_counter, t);

    press(TITLE_RUN);
    EXPECT_EQ(m->simulation_stage, STAGE_RUNNING);
    turn(10);
    EXPECT_NEAR(m->time_counter, t + 10 * 0.01, 1e-12);
    EXPECT_EQ(m->simulation_stage, STAGE_RUNNING);
    EXPECT_LT(p->y, 0.0);

    press(TITLE_RESET);
    EXPECT_EQ(m->time_counter, 0.0);
    turns = 0;
    while (m->simulation_stage == STAGE_RUNNING && turns < 1000) {
        turn();
        ++turns;
    }
    EXPECT_EQ(m->time_counter, t);
}
