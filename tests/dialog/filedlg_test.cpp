// The file dialog on a temporary directory tree: what it lists, walking down
// and up, the drive places, what OK and EXIT send, and where the process
// stands afterwards.
#include "dialog/filedlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "dialog_util.h"
#include "platform/dirs.h"
#include "platform/graphics.h"
#include "toolkit/button.h"
#include "toolkit/event.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"

namespace {

// Notes every DialogEvent with the directory current when it arrived.
class Receiver : public Handler {
public:
    // The directory is noted during delivery, not afterwards, because the dialog returns to its
    // starting directory when it closes. The two lists grow together, so entry k of one belongs to
    // entry k of the other.
    void handleEvent(const Event& e) override
    {
        if (e.getType() != DIALOG)
            return;
        // The cast relies on the type check above it.
        names.push_back(static_cast<const DialogEvent&>(e).getString());
        directories.push_back(dir_current());
    }
    std::vector<std::string> names;
    std::vector<std::string> directories;
};

std::vector<std::string> entries(selectBox* box)
{
    std::vector<std::string> out;
    for (int k = 0; k < box->getCount(); k++)
        out.push_back(box->entry(k)->getString());
    return out;
}

// The text box hands out a new array that the caller must delete, unlike the labels and list
// entries, whose strings are read in place.
std::string fieldText(FDialog* d)
{
    char* s = d->getNamebox()->getString();
    std::string r = s;
    delete[] s;
    return r;
}

// Builds a small directory tree, makes it both the current directory and HOME, and keeps track of
// the one dialog a test opens. Tests either close the dialog with close() or leave it to
// TearDown().
class FDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the process moves into the scratch directory, or there would be no
        // way back.
        startDir = dir_current();
        const char* h = std::getenv("HOME");
        savedHome = h != nullptr ? h : "";
        // A fatal failure here keeps the test body from running and the files below from being
        // created somewhere else.
        ASSERT_FALSE(scratch.path().empty());
        root = scratch.path();
        // Fixes the order of the lists, so that the tests can compare them entry by entry.
        setenv("KINEMAX_DIR_ORDER", "name", 1);
        setenv("HOME", root.c_str(), 1);
        // The names created below are relative, so this change has to succeed first.
        ASSERT_EQ(dir_change(root), 1);
        mkdir("Models", 0755);
        mkdir("Models/Orbits", 0755);
        touch("readme.txt");
        touch("Pendulum.MDL");
        // A name with a leading dot, which the expected file lists leave out.
        touch(".profile");
        touch("Models/earth.mdl");
    }
    void TearDown() override
    {
        // Still set when a test did not close its dialog or stopped at a fatal failure. The window
        // is deleted through the queue, as in normal use.
        if (dialog != nullptr) {
            theEventGenerator.storeGUIEvent(new WinDelEvent(dialog));
            runGUIQueue();
        }
        drainClientQueue();
        // Has to follow the deletion of the dialog, which itself changes back to the directory
        // where it was opened. The scratch directory is a member and outlives this function, so
        // the process has left it before it is destroyed.
        dir_change(startDir);
        setenv("HOME", savedHome.c_str(), 1);
        unsetenv("KINEMAX_DIR_ORDER");
    }
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    // The window manager deletes the dialog in the end; the fixture keeps a plain pointer to it.
    // The default name belongs to no existing file, which shows that the field takes it unchecked.
    FDialog* open(Handler* next, const char* nam = "start.mdl")
    {
        dialog = new FDialog(next, Point(100, 150), 400, 300, "LOAD MODEL", nam, 0, 0, 0, 1, 1);
        return dialog;
    }
    // Hands the dialog the event a button would send, without mouse or queue, so the effect is
    // there on return.
    void press(Button* b) { dialog->handleEvent(ButtonEvent(b)); }
    // The name is passed on as it is and need not be in the list. Some tests use this to offer
    // names the list does not hold.
    void choose(selectBox* box, const char* name) { dialog->handleEvent(SelBoxEvent(box, name)); }
    // Sends OK or EXIT and lets the window manager close the dialog.
    void close(Button* b)
    {
        press(b);
        runGUIQueue();
        // The window manager has deleted the dialog by now. Clearing the pointer stops TearDown()
        // from queueing a second deletion.
        dialog = nullptr;
    }

    std::string startDir;
    std::string savedHome;
    ScratchDir scratch;
    std::string root; // the scratch directory, the dialog's start
    // Not owned; null before open() and after the dialog has been closed.
    FDialog* dialog = nullptr;
};

TEST_F(FDialogTest, OpensOnTheCurrentDirectory)
{
    FDialog* d = open(nullptr);
    // Files and directories are kept apart: Models is missing here and appears in the other list,
    // together with "." and "..".
    EXPECT_EQ(entries(d->getFiles()), (std::vector<std::string>{"Pendulum.MDL", "readme.txt"}));
    EXPECT_EQ(entries(d->getDirectories()), (std::vector<std::string>{".", "..", "Models"}));
    EXPECT_EQ(std::string(d->getPathLabel()->getString()), root);
    EXPECT_EQ(fieldText(d), "start.mdl");
    EXPECT_EQ(d->getNamebox()->hasFocus(), 1);
    // While the dialog is open, window switching is off.
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    EXPECT_EQ(theWinMgr.getTopWindow(), d);
}

TEST_F(FDialogTest, WalksIntoASubdirectoryAndBackUp)
{
    FDialog* d = open(nullptr);
    choose(d->getDirectories(), "Models");
    EXPECT_EQ(dir_current(), root + "/Models");
    EXPECT_EQ(entries(d->getFiles()), std::vector<std::string>{"earth.mdl"});
    EXPECT_EQ(entries(d->getDirectories()), (std::vector<std::string>{".", "..", "Orbits"}));
    EXPECT_EQ(std::string(d->getPathLabel()->getString()), root + "/Models");
    // Walking to another directory empties the name field, so a name from the old directory is not
    // sent from the new one.
    EXPECT_EQ(fieldText(d), "");

    choose(d->getDirectories(), "..");
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(entries(d->getDirectories()), (std::vector<std::string>{".", "..", "Models"}));

    d->getNamebox()->setContent("kept?");
    // Choosing "." stays in place but still counts as a walk: the field is emptied.
    choose(d->getDirectories(), ".");
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(fieldText(d), "");
}

TEST_F(FDialogTest, DirectoryThatCannotBeEnteredChangesNothing)
{
    FDialog* d = open(nullptr);
    selectBox* dirs = d->getDirectories();
    // Shown names are used exactly: the lower-case spelling does not exist.
    choose(dirs, "models");
    // This name exists but is a file, so it cannot be entered either.
    choose(dirs, "readme.txt");
    // The same list box object is still there, so the failed walks did not rebuild the lists.
    EXPECT_EQ(d->getDirectories(), dirs);
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(fieldText(d), "start.mdl");
}

TEST_F(FDialogTest, PickingAFileOnlyFillsTheNameField)
{
    FDialog* d = open(nullptr);
    selectBox* files = d->getFiles();
    choose(files, "Pendulum.MDL");
    EXPECT_EQ(fieldText(d), "Pendulum.MDL");
    EXPECT_EQ(d->getFiles(), files);
    EXPECT_EQ(dir_current(), root);
    // A selection from a list box that is not the dialog's is ignored.
    selectBox stranger(nullptr, nullptr, Point(0, 0), 3, 0);
    // "Models" would be entered if it came from the dialog's own directory list. The dialog
    // therefore has to look at the event's source and not at the name alone.
    choose(&stranger, "Models");
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(fieldText(d), "Pendulum.MDL");
}

TEST_F(FDialogTest, ClicksOnTheListsArriveThroughTheGUIQueue)
{
    FDialog* d = open(nullptr);
    d->paintAllArea();
    // Dialog at (100, 150), panel 4 and 24 further in, directories list at
    // (200, 110) in the panel, entry 2 ("Models") 16 * 2 + 3 below its top.
    Point models(100 + 4 + 200 + 20, 150 + 24 + 110 + 3 + 32 + 4);
    // The point works out as (324, 323), inside the "Models" line.
    theWinMgr.handleEvent(MouseEvent(models, 1, CLICKED));
    theWinMgr.handleEvent(MouseEvent(models, 0, RELEASED));
    // The click has only queued an event so far. The walk takes place when the queue is run.
    EXPECT_EQ(dir_current(), root);
    runGUIQueue();
    EXPECT_EQ(dir_current(), root + "/Models");
    // The file list starts at (10, 110) in the panel, so its first entry is hit at (134, 291). The
    // press alone is enough to select it.
    Point earth(100 + 4 + 10 + 20, 150 + 24 + 110 + 3 + 4);
    theWinMgr.handleEvent(MouseEvent(earth, 1, CLICKED));
    runGUIQueue();
    EXPECT_EQ(fieldText(d), "earth.mdl");
    // The list is fetched from the dialog again, after the walk, instead of using a pointer taken
    // before it.
    EXPECT_EQ(d->getFiles()->getSelected(), d->getFiles()->entry(0));
}

TEST_F(FDialogTest, OkSendsTheNameFromTheDirectoryWalkedToThenGoesBack)
{
    Receiver r;
    FDialog* d = open(&r);
    choose(d->getDirectories(), "Models");
    choose(d->getFiles(), "earth.mdl");
    close(d->getOkButton());
    EXPECT_EQ(r.names, std::vector<std::string>{"earth.mdl"});
    // The receiver is called while the process still stands in Models, so it can open the bare
    // name it gets. The way back to the start comes after that.
    EXPECT_EQ(r.directories, std::vector<std::string>{root + "/Models"});
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
    // Position 0 means that the window is no longer in the stack.
    EXPECT_EQ(theWinMgr.stackPosition(d), 0);
}

// OK ends the dialog's hold on switching and its destruction does not end
// another's: a modal window beneath keeps switching off.
TEST_F(FDialogTest, OkAndDestructionEndOneHoldBetweenThem)
{
    // Holds on switching add up. This one and the dialog's make two; OK ends one and leaves
    // switching off. If the dialog's deletion ended another, switching would already be on at the
    // check after the queue has run.
    theWinMgr.setSwap(0); // a modal window beneath the file dialog
    Receiver r;
    FDialog* d = open(&r);
    press(d->getOkButton());
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    runGUIQueue();
    dialog = nullptr;
    EXPECT_EQ(theWinMgr.stackPosition(d), 0);
    EXPECT_EQ(theWinMgr.getSwap(), 0);
    // Ends the last hold, the one this test took itself.
    theWinMgr.setSwap(1);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

TEST_F(FDialogTest, TypedNameIsSentExactlyAndNothingIsCreated)
{
    Receiver r;
    FDialog* d = open(&r, "");
    const char* typed = " My Model.Mdl ";
    // The keys go to the dialog and reach the name field because that has the focus from the
    // start. The blanks at both ends and the mixed case must survive.
    for (const char* p = typed; *p != '\0'; p++)
        d->handleEvent(KbdEvent(*p, 0));
    close(d->getOkButton());
    EXPECT_EQ(r.names, std::vector<std::string>{typed});
    // OK passes the name on and leaves the disk alone.
    EXPECT_EQ(access((root + "/ My Model.Mdl ").c_str(), F_OK), -1);
}

TEST_F(FDialogTest, OkWithAnEmptyFieldStillSends)
{
    Receiver r;
    FDialog* d = open(&r, "");
    // An empty name is not held back, so a receiver must be ready for one.
    close(d->getOkButton());
    EXPECT_EQ(r.names, std::vector<std::string>{""});
}

TEST_F(FDialogTest, OkWithoutHandlerQueuesForTheClientsBeforeTheDirectoryGoesBack)
{
    FDialog* d = open(nullptr, "x.mdl");
    choose(d->getDirectories(), "Models");
    // Uses press() and not close(), so that the state between sending the event and deleting the
    // dialog can be examined.
    press(d->getOkButton());
    // With no handler given, the event goes to the client queue. Whoever takes it from there has
    // to delete it.
    Event* e = theEventGenerator.getNextClientEvent();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), DIALOG);
    EXPECT_EQ(static_cast<DialogEvent*>(e)->getSource(), d);
    // The walk into Models emptied the field, so "x.mdl" is gone.
    EXPECT_STREQ(static_cast<DialogEvent*>(e)->getString(), "");
    delete e;
    // The directory changes back when the dialog is deleted, not when OK is pressed. A client that
    // takes the event before the GUI queue is run still finds the directory the user chose.
    EXPECT_EQ(dir_current(), root + "/Models");
    runGUIQueue();
    dialog = nullptr;
    EXPECT_EQ(dir_current(), root);
}

TEST_F(FDialogTest, ExitSendsNothingAndGoesBack)
{
    Receiver r;
    FDialog* d = open(&r);
    choose(d->getDirectories(), "Models");
    choose(d->getDirectories(), "Orbits");
    close(d->getExitButton());
    EXPECT_TRUE(r.names.empty());
    EXPECT_TRUE(theEventGenerator.isClientQueueEmpty());
    // One close returns from two levels down: the dialog goes to where it was opened, not one step
    // up.
    EXPECT_EQ(dir_current(), root);
    EXPECT_EQ(theWinMgr.getSwap(), 1);
}

// Where the dialog opened is found again even when its path is longer than
// the system lets chdir take: 30 levels of 200-character names.
TEST_F(FDialogTest, GoesBackToAStartDeeperThanAPathCanName)
{
    const std::string name(200, 'd');
    for (int level = 0; level < 30; level++) {
        ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        // Entering one short name at a time works at a depth where the full path would be too long
        // for a single call.
        ASSERT_EQ(dir_change(name), 1);
    }
    // Device and inode number identify the directory without using its path. An inode number is
    // unique only within one device, so both are compared at the end.
    struct stat start;
    ASSERT_EQ(stat(".", &start), 0);
    // 30 levels of 201 characters, slash included, make 6030, which confirms that the path is
    // really as long as the test needs.
    ASSERT_GT(dir_current().size(), 6000u);
    FDialog* d = open(nullptr);
    choose(d->getDirectories(), "..");
    choose(d->getDirectories(), "..");
    close(d->getExitButton());
    struct stat back;
    ASSERT_EQ(stat(".", &back), 0);
    EXPECT_EQ(back.st_ino, start.st_ino);
    EXPECT_EQ(back.st_dev, start.st_dev);
}

TEST_F(FDialogTest, DriveButtonsGoHomeToTheRootAndToTheStart)
{
    mkdir("Models/home", 0755);
    // Moves HOME away from the directory where the dialog opens, so that going home and going back
    // to the start cannot be confused.
    setenv("HOME", (root + "/Models/home").c_str(), 1);
    FDialog* d = open(nullptr);
    press(d->getDriveButton(1));
    EXPECT_EQ(dir_current(), root + "/Models/home");
    EXPECT_EQ(std::string(d->getPathLabel()->getString()), root + "/Models/home");
    EXPECT_EQ(entries(d->getDirectories()), (std::vector<std::string>{".", ".."}));
    press(d->getDriveButton(2));
    EXPECT_EQ(dir_current(), "/");
    EXPECT_STREQ(d->getPathLabel()->getString(), "/");
    press(d->getDriveButton(3));
    // The third place is compared with what dir_drive_path() gives, so the test does not depend on
    // where it was started.
    EXPECT_EQ(dir_current(), dir_drive_path(3));

    // A place that cannot be entered leaves the dialog as it was.
    choose(d->getFiles(), "anything");
    selectBox* files = d->getFiles();
    // Changed while the dialog is open: the button looks HOME up when it is pressed. The current
    // directory, the list object and the field text together show that the failed change touched
    // nothing.
    setenv("HOME", (root + "/nowhere").c_str(), 1);
    press(d->getDriveButton(1));
    EXPECT_EQ(dir_current(), dir_drive_path(3));
    EXPECT_EQ(d->getFiles(), files);
    EXPECT_EQ(fieldText(d), "anything");
}

TEST_F(FDialogTest, DirectoryThatCannotBeReadShowsEmptyLists)
{
    FDialog* d = open(nullptr);
    choose(d->getDirectories(), "Models");
    rmdir((root + "/Models/Orbits").c_str());
    // Removes the directory in which the process is standing. The path is absolute, so it does not
    // depend on that directory.
    std::system(("rm -rf '" + root + "/Models'").c_str());
    // Reads the directory again. Both lists come out empty, without even "." and "..".
    d->update();
    EXPECT_EQ(d->getFiles()->getCount(), 0);
    EXPECT_EQ(d->getDirectories()->getCount(), 0);
    close(d->getExitButton());
    // The way back works although the directory being left no longer exists.
    EXPECT_EQ(dir_current(), root);
}

TEST_F(FDialogTest, LongNamesAndPathsAreKeptWhole)
{
    const std::string longDir(120, 'D');
    // 154 characters with the ending. The name has to pass through the list, the field and the
    // event without being cut.
    const std::string longFile = std::string(150, 'f') + ".mdl";
    mkdir(longDir.c_str(), 0755);
    touch(longDir + "/" + longFile);
    Receiver r;
    FDialog* d = open(&r);
    choose(d->getDirectories(), longDir.c_str());
    EXPECT_EQ(dir_current(), root + "/" + longDir);
    EXPECT_EQ(entries(d->getFiles()), std::vector<std::string>{longFile});
    EXPECT_EQ(std::string(d->getPathLabel()->getString()), root + "/" + longDir);
    choose(d->getFiles(), longFile.c_str());
    close(d->getOkButton());
    EXPECT_EQ(r.names, std::vector<std::string>{longFile});
    EXPECT_EQ(dir_current(), root);
}

// The path line holds the path exactly as the system gives it, letter case,
// home directory and length included; only the line's frame cuts what does
// not fit, in the line's own pixels.
TEST_F(FDialogTest, PathLineShowsThePathExactlyAndTheFrameCutsIt)
{
    const std::string longDir(60, 'L');
    mkdir("MixedCase", 0755);
    mkdir(longDir.c_str(), 0755);
    FDialog* d = open(nullptr);
    struct Case {
        const char* walk;
        std::string path;
    };
    // Each row starts where the one before it ended, so the order matters: the ".." rows return to
    // the root for the next walk.
    const Case cases[] = {
        {"MixedCase", root + "/MixedCase"},
        {"..", root},
        {longDir.c_str(), root + "/" + longDir},
        {"..", root},
    };
    for (const Case& c : cases) {
        choose(d->getDirectories(), c.walk);
        EXPECT_EQ(std::string(d->getPathLabel()->getString()), c.path) << c.walk;
        EXPECT_EQ(dir_current(), c.path) << c.walk;
    }
    press(d->getDriveButton(2));
    EXPECT_STREQ(d->getPathLabel()->getString(), "/");

    // Painted, the long path runs to the line's right end and not beyond it.
    press(d->getDriveButton(1));
    choose(d->getDirectories(), longDir.c_str());
    d->paintAllArea();
    labelBox* ln = d->getPathLabel();
    Point o = ln->origin();
    Rect line(o.x, o.y, o.x + ln->width(), o.y + ln->height());
    // Turns the rectangle into screen pixels in place, which the pixel counts below need.
    ln->areaS(&line);
    // Characters 8 pixels high are centred in the line: with a height of 16 they would start 4
    // rows below its top. Counting just those 8 rows keeps the frame above and below out of the
    // result.
    int glyphTop = line.top + (ln->height() - 8) / 2;
    auto whitePixels = [&](int x0, int x1) {
        return countColour(Rect(x0, glyphTop, x1, glyphTop + 7), 15);
    };
    // The strip just inside the right end must show text, which proves that the path is long
    // enough to be cut; otherwise the next check would pass without meaning anything.
    EXPECT_GT(whitePixels(line.right - 12, line.right - 3), 0);
    // The 16 columns just outside the line must have no text pixels.
    EXPECT_EQ(whitePixels(line.right + 1, line.right + 16), 0);
    close(d->getExitButton());
}

} // namespace
