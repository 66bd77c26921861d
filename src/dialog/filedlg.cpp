#include "filedlg.h"

#include <cstdio>

#include "dlgparts.h"
#include "platform/dirs.h"
#include "titles.h"
#include "toolkit/button.h"
#include "toolkit/labelbox.h"
#include "toolkit/selbox.h"
#include "toolkit/textbox.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

FDialog::FDialog(Handler* next, Point location, int wid, int len, const char* title,
                 const char* nam, int dflag, int mmflag, int sflag, int shflag, int tflag)
    : DialogWin(next, location, wid, len, title, dflag, mmflag, sflag, shflag, tflag), load(0),
      holdsSwitching(1)
{
    theWinMgr.setSwap(0);
    pan1 = new winPanel(this);
    addView(pan1);
    OkButton = add_button(pan1, this, Point(300, 15), 60, 20, "OK");
    ExitButton = add_button(pan1, this, Point(300, 40), 60, 20, title_text(TITLE_EXIT));
    AButton = add_button(pan1, this, Point(280, 230), 20, 20, "a");
    BButton = add_button(pan1, this, Point(310, 230), 20, 20, "b");
    CButton = add_button(pan1, this, Point(340, 230), 20, 20, "c");
    add_caption(pan1, Point(10, 30), 60, TITLE_FILE);
    addNamebox(nam != nullptr ? nam : "");
    addLists();
}

void FDialog::addNamebox(const char* nam)
{
    namebox = new textBox(pan1, this, Point(80, 30), 20);
    namebox->setContent(nam);
    namebox->setFocus();
    pan1->addView(namebox);
}

// The lists with their captions and, between them, the path line; one
// reading of the directory fills both lists.
void FDialog::addLists()
{
    std::vector<DirEntry> entries = dir_list();
    add_caption(pan1, Point(10, 80), 60, TITLE_FILES);
    files = makeList(Point(10, 110));
    fill(files, entries, 0);
    pan1->addView(files);
    add_caption(pan1, Point(200, 80), 100, TITLE_DIRECTORIES);
    ln3 = new labelBox(pan1, Point(10, 230), 250, 18, dir_current().c_str(), 1);
    ln3->setJustification(LEFT);
    ln3->setActiveStyle(TEXT_FRAME_2);
    ln3->setnonActiveStyle(TEXT_FRAME_2);
    ln3->setPanelColor(3);
    pan1->addView(ln3);
    directories = makeList(Point(200, 110));
    fill(directories, entries, 1);
    pan1->addView(directories);
}

// The directory is restored whatever happened to it meanwhile; when it
// cannot be entered any more the process stays where the user left it.
FDialog::~FDialog()
{
    releaseSwitching();
    bufwdir.enter();
}

// Without a next handler the lists' selections reach the dialog through the
// GUI queue, after the click has been handled, so rebuilding the lists never
// pulls an entry away from under its own click.
selectBox* FDialog::makeList(Point loc)
{
    return new selectBox(pan1, nullptr, loc, 7, 0);
}

void FDialog::fill(selectBox* box, const std::vector<DirEntry>& entries, int wantDirectories)
{
    for (const DirEntry& e : entries)
        if (e.isDirectory == wantDirectories)
            box->setString(e.name.c_str());
}

Button* FDialog::getDriveButton(int drive) const
{
    return drive == 1 ? AButton : drive == 2 ? BButton : drive == 3 ? CButton : nullptr;
}

// Takes a list box out of the panel and destroys it; 0, after saying so,
// when it is not there.
int FDialog::dropList(selectBox* box, const char* complaint)
{
    if (!pan1->findView(box)) {
        std::fputs(complaint, stdout);
        std::fflush(stdout);
        return 0;
    }
    delete pan1->remove();
    return 1;
}

void FDialog::rebuild()
{
    if (!dropList(files, "cant fint selboxfiles in dialog"))
        return;
    if (!dropList(directories, "cant fint selboxdirectories in dialog"))
        return;
    std::vector<DirEntry> entries = dir_list();
    directories = makeList(Point(200, 110));
    files = makeList(Point(10, 110));
    fill(directories, entries, 1);
    fill(files, entries, 0);
    directories->paintAllArea();
    pan1->addView(directories);
    files->paintAllArea();
    pan1->addView(files);
    namebox->setContent("");
    namebox->paintAllArea();
    ln3->setString(dir_current().c_str());
    ln3->paintAllArea();
}

void FDialog::update()
{
    rebuild();
}

// The receiver gets the name exactly as the field holds it. Through the
// client queue it still arrives while the dialog, and with it the directory
// the user walked to, exists: client events are delivered before the next
// GUI event, the close request.
void FDialog::okPressed()
{
    char* name = namebox->getString();
    Event* e = new DialogEvent(this, name);
    delete[] name;
    postEvent(nextHandler, e);
    releaseSwitching();
    resize(0, 0);
    theEventGenerator.storeGUIEvent(new WinDelEvent(this));
}

// OK gives switching back at once; the destructor only if OK did not, so
// the dialog ends exactly one hold.
void FDialog::releaseSwitching()
{
    if (!holdsSwitching)
        return;
    holdsSwitching = 0;
    theWinMgr.setSwap(1);
}

void FDialog::buttonPressed(View* source)
{
    if (source == OkButton) {
        okPressed();
    } else if (source == ExitButton) {
        theEventGenerator.storeGUIEvent(new WinDelEvent(this));
    } else {
        for (int drive = 1; drive <= 3; drive++)
            if (source == getDriveButton(drive) && dir_drive(drive))
                update();
    }
}

void FDialog::selected(const SelBoxEvent& sel)
{
    View* source = sel.getSource();
    if (source == files) {
        namebox->setContent(sel.getString());
        namebox->paintAllArea();
    } else if (source == directories && dir_change(std::string("./") + sel.getString())) {
        rebuild();
    }
}
