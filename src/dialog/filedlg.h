// FDialog: picks a file name. It lists the files and subdirectories of the
// current directory, walks into a subdirectory or up with "..", jumps to the
// three places behind the drive buttons, and on OK sends the name field's
// text in a DialogEvent; it never opens or creates the file itself. While it
// is open the process's current directory is the one the user walked to;
// destroying the dialog goes back to the directory where it opened.
#pragma once
#include <string>
#include <vector>

#include "platform/dirs.h"
#include "dialogwin.h"

class Button;
class SelBoxEvent;
class labelBox;
class selectBox;
class textBox;
class winPanel;

class FDialog : public DialogWin {
public:
    // nam is the name field's first text; the other arguments go, in this
    // order, to GrphWin.
    FDialog(Handler* next, Point location, int wid, int len, const char* title, const char* nam,
            int dflag, int mmflag, int sflag, int shflag, int tflag);
    ~FDialog() override;

    // Rebuilds both lists from the current directory, empties the name
    // field and shows the directory.
    void update();

    Button* getOkButton() const { return OkButton; }
    Button* getExitButton() const { return ExitButton; }
    Button* getDriveButton(int drive) const;
    selectBox* getFiles() const { return files; }
    selectBox* getDirectories() const { return directories; }
    textBox* getNamebox() const { return namebox; }
    // The path line: the current directory exactly as the system gives it;
    // a path longer than the line is cut off by the line's own frame.
    labelBox* getPathLabel() const { return ln3; }

private:
    int load;
    int holdsSwitching; // 1 from construction until OK or destruction
    DirPlace bufwdir;   // the directory where the dialog opened
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* OkButton;
    Button* ExitButton;
    Button* AButton;
    Button* BButton;
    Button* CButton;
    selectBox* files;
    selectBox* directories;
    textBox* namebox;
    labelBox* ln3;
    winPanel* pan1;

    void addNamebox(const char* nam);
    void addLists();
    selectBox* makeList(Point loc);
    static void fill(selectBox* box, const std::vector<DirEntry>& entries, int wantDirectories);
    int dropList(selectBox* box, const char* complaint);
    void rebuild();
    void okPressed();
    void releaseSwitching();
    void buttonPressed(View* source) override;
    void selected(const SelBoxEvent& sel) override;
};
