// The monitor plot: scaling, the strict-inside rule, labels and divisions,
// ticks that stay bounded, the grid under the points, the data file and its failures, and the
// points it keeps for repaints.
#include "toolkit/monitor.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../scratch_dir.h"
#include "platform/platform.h"
#include "toolkit/labelbox.h"
#include "win_fixture.h"

namespace {

// A colour the monitor does not use for its own frame, labels or grid, so every pixel of it inside
// the monitor is a plotted point.
const int MARK = 14;

// Records the notices and the dialogs asked for.
struct Recorder : MonitorDialogs {
    std::vector<MonitorNotice> notices;
    int settings = 0, stores = 0;
    void openSettings(monitor*) override { ++settings; }
    View* openStoreDialog(monitor*) override
    {
        ++stores;
        return nullptr;
    }
    void showNotice(monitor*, MonitorNotice n) override { notices.push_back(n); }
};

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// the same.
std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MonitorTest : public winfix::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
    }
    // A 300 x 250 monitor at (10, 10) in a window at (20, 30).
    monitor* openMonitor(GrphWin** window = nullptr, Point at = Point(20, 30))
    {
        GrphWin* w = open(at, 330, 280, 0);
        monitor* m = new monitor(w, w, Point(10, 10), 300, 250, "plot", 1);
        m->setDialogs(&recorder);
        w->addView(m);
        w->paintAllArea();
        if (window)
            *window = w;
        return m;
    }
    // Screen pixel of monitor pixel (x, y).
    static int at(monitor* m, int x, int y)
    {
        Point p(x, y);
        m->mouseScreenCord(&p);
        return screenPixel(p.x, p.y);
    }
    static int marks(monitor* m)
    {
        Rect r = m->getArea();
        m->areaS(&r);
        return countColour(r, MARK);
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    Recorder recorder;
    ScratchDir scratch;
    std::string dir; // the scratch directory
};

TEST_F(MonitorTest, ScalesPointsIntoThePlotArea)
{
    monitor* m = openMonitor();
    // The plot area is 244 by 194 pixels for ranges of 100 and 200: 244 / 100 gives 2.44 and 194 /
    // 200 gives 0.97.
    EXPECT_FLOAT_EQ(m->getxppu(), 2.44f);
    EXPECT_FLOAT_EQ(m->getyppu(), 0.97f);
    struct Case {
        float x, y;
        // The pixel is 28 + x * 2.44 across and 222 - y * 0.97 down, cut to whole numbers. For 50,
        // 100 that gives 28 + 122 = 150 and 222 - 97 = 125. Points on the limits 0, 100 and 200
        // are not drawn, and neither is a NaN.
        int px, py; // -1: not drawn
    } cases[] = {
        {50, 100, 150, 125}, {0.5f, 1, 29, 221}, {99.9f, 199.9f, 271, 28},
        {0, 100, -1, -1},    {100, 100, -1, -1}, {50, 0, -1, -1},
        {50, 200, -1, -1},   {-5, 100, -1, -1},  {std::nanf(""), 5, -1, -1},
    };
    for (const Case& c : cases) {
        m->getParent()->paintAllArea();
        m->setMonitorPoint(c.x, c.y, MARK);
        if (c.px < 0) {
            EXPECT_EQ(marks(m), 0) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(marks(m), 1) << c.x << "," << c.y;
            EXPECT_EQ(at(m, c.px, c.py), MARK) << c.x << "," << c.y;
        }
        // Changing a range drops the kept points. Without this, the repaint at the start of the
        // next round would bring back the last mark and spoil the count.
        m->setxmin(1);
        m->setxmin(0);
    }
}

// The name is never null, and renaming a monitor to its own name (as a
// caller passing getName() back does) keeps it: the old text must not be
// freed before it is copied.
TEST_F(MonitorTest, KeepsItsName)
{
    monitor* m = openMonitor();
    EXPECT_STREQ(m->getName(), "plot");
    m->setName(m->getName());
    EXPECT_STREQ(m->getName(), "plot");
    m->setName(nullptr);
    EXPECT_STREQ(m->getName(), "");
    m->setName("orbit");
    EXPECT_STREQ(m->getName(), "orbit");
}

TEST_F(MonitorTest, LabelsAndDivisions)
{
    monitor* m = openMonitor();
    EXPECT_STREQ(m->getXminLabel()->getString(), "0.00");
    // The interval is the range over the divisions, ten on each axis: 100 / 10 and 200 / 10.
    EXPECT_STREQ(m->getXIntervalLabel()->getString(), "10.00");
    EXPECT_STREQ(m->getYIntervalLabel()->getString(), "20.00");
    // The range becomes 0 to 0, which has no usable scale, while the interval label still follows
    // it: 0 / 10.
    m->setxmax(0);
    EXPECT_FLOAT_EQ(m->getxppu(), 2.44f) << "a zero range keeps the old scale";
    EXPECT_STREQ(m->getXIntervalLabel()->getString(), "0.00");
    // Zero and negative counts are not taken over; the monitor reports 10 divisions in both cases.
    m->setxdivisions(0);
    EXPECT_EQ(m->getxdivisions(), 10.0f);
    m->setydivisions(-3);
    EXPECT_EQ(m->getydivisions(), 10.0f);
    // The range is now -50 to 200, so the interval is 250 / 10 = 25.
    m->setymin(-50);
    EXPECT_STREQ(m->getYminLabel()->getString(), "-50.00");
    EXPECT_STREQ(m->getYIntervalLabel()->getString(), "25.00");
}

// 11 ticks below the plot area (the frame's white edge aside); with more divisions than pixels every
// column carries a tick, however many there are, and infinitely many
// divisions of no width make one.
TEST_F(MonitorTest, TicksStayBoundedByThePlotWidth)
{
    monitor* m = openMonitor();
    auto tickRow = [&]() {
        int n = 0;
        // Row 224 lies two pixels below the plot's bottom line at 222. Columns 0, 1 and 299 upward
        // are left out because the frame is white as well.
        for (int x = 2; x <= 298; ++x)
            n += at(m, x, 224) == 15;
        return n;
    };
    EXPECT_EQ(tickRow(), 11);
    struct Case {
        float divisions;
        // 244 divisions over 244 pixels put a tick on each column, both ends included, which makes
        // 245. Larger counts cannot add to that.
        int ticks;
    } cases[] = {{244, 245}, {1e10f, 245}, {INFINITY, 1}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        m->setxdivisions(c.divisions);
        m->setydivisions(c.divisions);
        m->getParent()->paintAllArea();
        EXPECT_EQ(tickRow(), c.ticks) << c.divisions;
        // The first press draws the grid with the same extreme divisions, which must come to an
        // end too. The second turns it off again, so that the next round starts without a grid.
        m->getParent()->handleEvent(ButtonEvent(m->getGridButton()));
        m->getParent()->handleEvent(ButtonEvent(m->getGridButton()));
    }
}

// Two curves compared on the screen (Euler against RK4) survive the grid
// going on and off; a point on a grid line shows over it.
TEST_F(MonitorTest, TheGridTogglesUnderThePlottedPoints)
{
    const int OTHER = 12;
    monitor* m = openMonitor();
    m->setMonitorPoint(50, 100, MARK);
    m->setMonitorPoint(9.9f, 100, OTHER); // at (52, 125), on the first vertical grid line
    ASSERT_EQ(at(m, 52, 125), OTHER);
    m->handleEvent(ButtonEvent(m->getGridButton()));
    EXPECT_EQ(m->getGridflag(), 1);
    EXPECT_EQ(at(m, 52, 100), 2) << "the vertical grid line of the first division";
    EXPECT_EQ(at(m, 150, 125), MARK);
    EXPECT_EQ(at(m, 52, 125), OTHER);
    EXPECT_EQ(marks(m), 1);
    m->setMonitorPoint(60, 100, MARK);
    m->handleEvent(ButtonEvent(m->getGridButton()));
    EXPECT_EQ(m->getGridflag(), 0);
    EXPECT_EQ(at(m, 52, 100), 0);
    EXPECT_EQ(at(m, 52, 125), OTHER);
    EXPECT_EQ(marks(m), 2);
}

TEST_F(MonitorTest, TheDataFileHoldsEveryPoint)
{
    monitor* m = openMonitor();
    ASSERT_EQ(m->startStoring(file("run.dat").c_str()), 1);
    m->setMonitorPoint(1, 2.5f, MARK);
    // This point on the limit and the next one outside the ranges are not drawn, but the file must
    // have them all the same.
    m->setMonitorPoint(0, 100, MARK);
    m->setMonitorPoint(-5, 1000, MARK);
    EXPECT_EQ(m->stopStoring(), 1);
    // Storing has stopped, so this point must not show up in the file.
    m->setMonitorPoint(7, 7, MARK);
    EXPECT_EQ(slurp(file("run.dat")),
              "1.000000 , 2.500000\n0.000000 , 100.000000\n-5.000000 , 1000.000000\n");
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(MonitorTest, TheStoreButtonAsksForANameOnlyWhileNotStoring)
{
    monitor* m = openMonitor();
    m->handleEvent(ButtonEvent(m->getSaveDataButton()));
    EXPECT_EQ(recorder.stores, 1);
    // From here on the button must answer with a notice instead of a second dialog, and the
    // running file must go on.
    ASSERT_EQ(m->startStoring(file("a.dat").c_str()), 1);
    m->handleEvent(ButtonEvent(m->getSaveDataButton()));
    EXPECT_EQ(recorder.stores, 1);
    EXPECT_EQ(recorder.notices, std::vector<MonitorNotice>{NOTICE_BEING_STORED});
    m->handleEvent(ButtonEvent(m->getStopSaveDataButton()));
    EXPECT_EQ(m->isStoring(), 0);
    m->handleEvent(ButtonEvent(m->getSetParametersButton()));
    EXPECT_EQ(recorder.settings, 1);
}

TEST_F(MonitorTest, AFileThatCannotBeOpenedIsReported)
{
    monitor* m = openMonitor();
    // Two ways to fail: a directory on the path that does not exist, and a path that is itself a
    // directory. Each gives its own notice.
    EXPECT_EQ(m->startStoring(file("no/such/dir.dat").c_str()), 0);
    EXPECT_EQ(m->startStoring(dir.c_str()), 0);
    EXPECT_EQ(m->isStoring(), 0);
    EXPECT_EQ(recorder.notices,
              (std::vector<MonitorNotice>{NOTICE_CANNOT_OPEN, NOTICE_CANNOT_OPEN}));
}

// The store dialog starts on the pattern "*.*": confirmed as it stands, or
// emptied, it names no file, and no file of that name is made.
TEST_F(MonitorTest, ABlankOrPatternNameIsRefused)
{
    monitor* m = openMonitor();
    // A star or question mark anywhere in the name is enough for a refusal, as is a name with
    // nothing but white space.
    for (std::string name : {file("*.*"), file("a?.dat"), std::string(""), std::string("  \t")})
        EXPECT_EQ(m->startStoring(name.c_str()), 0) << "'" << name << "'";
    EXPECT_EQ(m->isStoring(), 0);
    EXPECT_EQ(recorder.notices, std::vector<MonitorNotice>(4, NOTICE_BAD_NAME));
    // The refusal has to come before the file is opened for writing, or an empty file of this name
    // would be left behind.
    EXPECT_FALSE(std::ifstream(file("*.*")).good());
}

// Under any name that reaches it, and without emptying what it holds.
TEST_F(MonitorTest, TwoMonitorsNeverStoreIntoOneFile)
{
    monitor* a = openMonitor();
    monitor* b = openMonitor(nullptr, Point(300, 100));
    ASSERT_EQ(a->startStoring(file("one.dat").c_str()), 1);
    a->setMonitorPoint(1, 1, MARK);
    // The link leads to the same file under another name, so comparing the names alone would let
    // the second monitor in.
    ASSERT_EQ(symlink(file("one.dat").c_str(), file("link.dat").c_str()), 0);
    EXPECT_EQ(b->startStoring(file("one.dat").c_str()), 0);
    EXPECT_EQ(b->startStoring(file("link.dat").c_str()), 0);
    EXPECT_EQ(recorder.notices, (std::vector<MonitorNotice>{NOTICE_IN_USE, NOTICE_IN_USE}));
    // Stopping writes out what is buffered, so the file can be read. Its one line shows that the
    // refused attempts did not empty it.
    a->stopStoring();
    EXPECT_EQ(slurp(file("one.dat")), "1.000000 , 1.000000\n");
    EXPECT_EQ(b->startStoring(file("one.dat").c_str()), 1) << "free again once stopped";
    b->stopStoring();
}

// A FIFO (read by someone or not) and a device are no data file: refused
// at once with the notice, never waited on, and the FIFO is left as it was.
TEST_F(MonitorTest, OnlyARegularFileTakesTheData)
{
    monitor* m = openMonitor();
    std::string fifo = file("points.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(m->startStoring(fifo.c_str()), 0) << "a FIFO with a reader";
    ::close(reader);
    EXPECT_EQ(m->startStoring(fifo.c_str()), 0) << "a FIFO with no reader";
    EXPECT_EQ(m->startStoring("/dev/null"), 0);
    EXPECT_EQ(m->isStoring(), 0);
    EXPECT_EQ(recorder.notices, std::vector<MonitorNotice>(3, NOTICE_CANNOT_OPEN));
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A regular file that takes no more than 10 bytes: a write beyond that
// fails (EFBIG once the signal is ignored).
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = old;
        tiny.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
    }

private:
    struct rlimit old;
    void (*oldHandler)(int);
};

TEST_F(MonitorTest, AFailedWriteIsReportedAndStopsStoring)
{
    monitor* m = openMonitor();
    FileSizeLimit limit;
    ASSERT_EQ(m->startStoring(file("full.dat").c_str()), 1);
    m->setMonitorPoint(1, 1, MARK);
    EXPECT_EQ(m->stopStoring(), 0) << "the buffered line is lost at the flush";
    EXPECT_EQ(recorder.notices, std::vector<MonitorNotice>{NOTICE_WRITE_FAILED});
    ASSERT_EQ(m->startStoring(file("full.dat").c_str()), 1);
    for (int i = 0; i < 10000 && m->isStoring(); ++i)
        m->setMonitorPoint(1, 1, MARK);
    EXPECT_EQ(m->isStoring(), 0);
    EXPECT_EQ(recorder.notices.size(), 2u);
}

TEST_F(MonitorTest, ClosingTheWindowCompletesTheFile)
{
    GrphWin* w;
    monitor* m = openMonitor(&w);
    ASSERT_EQ(m->startStoring(file("end.dat").c_str()), 1);
    m->setMonitorPoint(3, 4, MARK);
    theWinMgr.deleteWindow(w);
    // The window no longer exists, so the fixture's record of it is emptied to keep the tear-down
    // away from a dead pointer. The monitor went with the window, and m must not be used either.
    opened.clear();
    EXPECT_EQ(slurp(file("end.dat")), "3.000000 , 4.000000\n");
}

namespace {

std::string endFile;

// Runs among the process's exit handlers, which come before the C library
// flushes what is still buffered: only a teardown that closed the file has
// put its points there by then.
void showEndFile()
{
    std::fprintf(stderr, "[%s]", slurp(endFile).c_str());
}

} // namespace

TEST_F(MonitorTest, TheProgramsEndCompletesTheFile)
{
    endFile = file("exit.dat");
    EXPECT_EXIT(
        {
            monitor* m = openMonitor();
            if (m->startStoring(endFile.c_str()) != 1)
                std::abort();
            m->setMonitorPoint(3, 4, MARK);
            m->setMonitorPoint(5, 6, MARK);
            std::atexit(showEndFile);
            platform_exit(1);
        },
        ::testing::ExitedWithCode(1), "\\[3.000000 , 4.000000\n5.000000 , 6.000000\n\\]");
}

TEST_F(MonitorTest, RepaintsShowThePointsAgain)
{
    GrphWin* w;
    monitor* m = openMonitor(&w);
    m->setMonitorPoint(50, 100, MARK);
    std::vector<unsigned char> before = snapshot();
    // Lies over the middle of the plot, including the point at 50, 100, but leaves the lower part
    // of the monitor visible.
    GrphWin* cover = open(Point(100, 80), 200, 150, 0);
    m->deactivate();
    m->setMonitorPoint(50, 100, 13);
    // Lands on 28 + 90 * 2.44 = 247.6 and 222 - 20 * 0.97 = 202.6, that is pixel (247, 202), below
    // the covering window.
    m->setMonitorPoint(90, 20, MARK);
    EXPECT_EQ(at(m, 150, 125), 7) << "covered: not drawn";
    EXPECT_EQ(at(m, 247, 202), MARK) << "visible part of an inactive window: drawn";
    theWinMgr.deleteWindow(cover);
    opened.pop_back();
    // Two points were plotted on this pixel, first in MARK and then in 13; the repaint shows the
    // later one.
    EXPECT_EQ(at(m, 150, 125), 13) << "plotted while covered, shown when uncovered";
    EXPECT_EQ(at(m, 247, 202), MARK);
    m->setMonitorPoint(50, 100, MARK);
    EXPECT_EQ(snapshot().size(), before.size());
    m->setymax(300);
    w->paintAllArea();
    EXPECT_EQ(marks(m), 0) << "new ranges start afresh";
}

// A window moved, shrunk or closed over a monitor uncovers a strip of it,
// which is repainted alone. Ticks and grid lines fall between pixels with
// most numbers of divisions; a strip must show exactly what a repaint of
// the whole window shows there, so that no line just outside it (under the
// window that was over it) lands on its first row or column. Each strip
// runs from a cut to the bottom right of the window.
TEST_F(MonitorTest, AStripRepaintedAloneShowsWhatTheWholeWindowShows)
{
    GrphWin* w;
    monitor* m = openMonitor(&w);
    const struct {
        float xdivisions, ydivisions;
        int grid;
    } cases[] = {{7, 9, 1}, {7, 9, 0}, {13, 6, 1}, {10, 8, 1}};
    const Rect whole = w->getArea();
    Rect mon = m->getArea();
    m->areaS(&mon);
    for (const auto& c : cases) {
        m->setxdivisions(c.xdivisions);
        m->setydivisions(c.ydivisions);
        if (m->getGridflag() != c.grid)
            m->handleEvent(ButtonEvent(m->getGridButton()));
        w->paintAllArea();
        const std::vector<unsigned char> full = snapshot();
        for (int vertical = 0; vertical < 2; ++vertical) {
            const int from = vertical ? mon.left : mon.top, to = vertical ? mon.right : mon.bottom;
            for (int cut = from; cut <= to; ++cut) {
                Rect strip = vertical ? Rect(cut, whole.top, whole.right, whole.bottom)
                                      : Rect(whole.left, cut, whole.right, whole.bottom);
                theWinMgr.repaint(strip);
                std::vector<Point> wrong = winfix::changes(full);
                ASSERT_TRUE(wrong.empty())
                    << (vertical ? "column " : "row ") << cut << " with " << c.xdivisions << " x "
                    << c.ydivisions << " divisions, grid " << c.grid << ": " << wrong.size()
                    << " pixels differ, the first at " << show(wrong[0]);
            }
        }
    }
}

// A monitor window made smaller than twice the monitor's border leaves it no
// plot area: the black rectangle and the grid are drawn between the border's
// edges taken the other way round. The grid button still repaints all that
// the grid changes, as a repaint of the window would show it.
TEST_F(MonitorTest, TheGridTogglesAsARepaintShowsItOnAMonitorWithNoPlotArea)
{
    GrphWin* w = open(Point(20, 30), 330, 280, 0);
    monitor* m = new monitor(w, w, Point(0, 0), 0, 0, "plot", 0);
    m->setDialogs(&recorder);
    w->addView(m);
    const struct {
        int width, height; // of the window
    } sizes[] = {{150, 70}, {60, 200}, {50, 50}, {330, 280}};
    for (const auto& s : sizes)
        for (int toggle = 0; toggle < 2; ++toggle) {
            w->resize(s.width, s.height);
            w->paintAllArea();
            m->handleEvent(ButtonEvent(m->getGridButton()));
            const std::vector<unsigned char> toggled = snapshot();
            w->paintAllArea();
            EXPECT_EQ(winfix::changes(toggled).size(), 0u)
                << s.width << " x " << s.height << ", grid " << m->getGridflag();
        }
}

// A monitor that follows its parent places the kept points anew, and keeps
// them over a size with no plot area.
TEST_F(MonitorTest, KeptPointsFollowTheSize)
{
    GrphWin* w = open(Point(20, 30), 330, 280, 0);
    // The size given is 0 by 0; the monitor takes its size from the window instead, as the width
    // below shows.
    monitor* m = new monitor(w, w, Point(0, 0), 0, 0, "plot", 0);
    m->setDialogs(&recorder);
    w->addView(m);
    w->paintAllArea();
    EXPECT_EQ(m->width(), 318);
    m->setMonitorPoint(50, 100, MARK);
    // The same mapping as for the fixed monitor, but worked out from the current scale and height,
    // since both depend on the window.
    int px = static_cast<int>(50 * m->getxppu() + 28);
    EXPECT_EQ(m->plottedAt(px, static_cast<int>((m->height() - 28) - 100 * m->getyppu())), MARK);
    // So low a window leaves no room for a plot area. The point must survive this step and
    // reappear after the next resize.
    w->resize(100, 28);
    w->resize(430, 380);
    w->paintAllArea();
    EXPECT_EQ(m->width(), 422);
    // Exactly one mark: the point has moved to its new place and left nothing at the old one.
    EXPECT_EQ(marks(m), 1);
    EXPECT_EQ(m->plottedAt(static_cast<int>(50 * m->getxppu() + 28),
                           static_cast<int>((m->height() - 28) - 100 * m->getyppu())),
              MARK);
}

} // namespace

namespace {

// The places of a monitor's labels (the six of them, in their order among
// its children), relative to the monitor.
std::vector<Point> labelPlaces(monitor* m)
{
    std::vector<Point> places;
    m->initialiseList();
    while (View* v = m->getNext())
        if (dynamic_cast<labelBox*>(v))
            places.push_back(v->origin());
    return places;
}

} // namespace

// A monitor that follows its window places its labels by its size alone:
// a resize back to the size it was made with moves none of them (the
// division size and its unit caption used to move 10 pixels right at the
// first resize), and at every size the x division size is centred under
// the middle of the plot.
TEST_F(MonitorTest, TheLabelsHaveOnePlaceForEachSize)
{
    GrphWin* w = open(Point(20, 30), 330, 280, 0);
    monitor* m = new monitor(w, w, Point(0, 0), 0, 0, "plot", 0);
    m->setDialogs(&recorder);
    w->addView(m);
    const int made = m->width(), madeHeight = m->height();
    const std::vector<Point> first = labelPlaces(m);
    ASSERT_EQ(first.size(), 6u);
    struct Size {
        int width, height; // of the window
    } sizes[] = {{330, 280}, {500, 400}, {201, 150}, {made + 8, madeHeight + 8}};
    for (const Size& s : sizes) {
        w->resize(s.width, s.height);
        labelBox* interval = m->getXIntervalLabel();
        EXPECT_EQ(interval->origin().x + interval->width() / 2, m->width() / 2)
            << s.width << " x " << s.height;
    }
    ASSERT_EQ(m->width(), made);
    ASSERT_EQ(m->height(), madeHeight);
    EXPECT_EQ(labelPlaces(m), first);
}
