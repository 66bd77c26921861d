// GrphWin: the toolkit's top-level window, a framed rectangle with an
// optional title bar (title, close button, size buttons, drag strip) and a
// resize corner. Its constructor puts it on top of the window manager's stack.
#pragma once
#include "button.h"
#include "view.h"

class CornerSizer;

// The size state of a window.
enum WWS {
    MINIMIZED = 0, // 100 x 28, only the title bar
    NORMAL = 1,    // the size and place the user gave it
    EXPANDED = 2   // the whole screen
};

// The smallest width and height a window is created with.
constexpr int GRPHWIN_MINWIDTH = 100;
constexpr int GRPHWIN_MINHEIGHT = 100;

// The three title-bar buttons keep their place in the window when it moves.
class DeleteButton : public Button {
public:
    DeleteButton(View* parent, Handler* next, Point loc, int width, int height, const char* text)
        : Button(parent, next, loc, width, height, text)
    {}
    void move(Point) override {}
};

// The right-hand size button: minimise, or maximise from minimised.
class Left1Button : public Button {
public:
    Left1Button(View* parent, Handler* next, Point loc, int width, int height, const char* text)
        : Button(parent, next, loc, width, height, text)
    {}
    void move(Point) override {}
    void resize(int w, int) override { Interactor::move(Point(w - 23, 5)); }
};

// The size button left of it: maximise, or restore.
class Left2Button : public Button {
public:
    Left2Button(View* parent, Handler* next, Point loc, int width, int height, const char* text)
        : Button(parent, next, loc, width, height, text)
    {}
    void move(Point) override {}
    void resize(int w, int) override { Interactor::move(Point(w - 42, 5)); }
};

class labelBox;

class GrphWin : public View {
public:
    // next is told when the close button is pressed; the flags choose the
    // close button, the size buttons, the resize corner, the drag strip and
    // the title.
    GrphWin(Handler* next, Point loc, int width, int height, const char* title, int delflag,
            int minmaxflag, int sizerflag, int shiftflag, int titleflag);
    ~GrphWin() override {}

    void handleEvent(const Event& action) override;
    void move(Point newLoc) override;
    void resize(int newWidth, int newHeight) override;
    void paintJob() override;

    WWS getSizeState() const { return sizeState; }
    Rect getStoreArea() const { return storeArea; }
    // The rectangle the window has as NORMAL: its own, or while minimised
    // or maximised the one a restore gives back. A layout kept in a file is
    // this one, not a title bar or the whole screen.
    Rect normalArea() const { return sizeState == NORMAL ? area : storeArea; }
    // Makes the window NORMAL at loc with the given size, whatever size
    // state it was in, so that its size buttons and corner fit the new size.
    void placeNormal(Point loc, int width, int height);
    // A new title, shown at once where the window shows; a window without a
    // title bar keeps none.
    void setTitle(const char* title);
    // The title shown, or null for a window without a title bar.
    const char* getTitle() const;
    CornerSizer* getCornerSizer() const { return cornerSizer_p; }
    DeleteButton* getDeleteButton() const { return deleteButton_p; }
    Left1Button* getLeft1Button() const { return left1Button_p; }
    Left2Button* getLeft2Button() const { return left2Button_p; }

protected:
    int delflag;
    int minmaxflag;
    int sizerflag;
    int shiftflag;
    int titleflag;
    // The title-bar parts are owned by the child list; these only name them.
    CornerSizer* cornerSizer_p;
    DeleteButton* deleteButton_p;
    Left1Button* left1Button_p;
    Left2Button* left2Button_p;
    labelBox* titleLabel_p;
    Rect storeArea; // the last NORMAL rectangle
    WWS sizeState;

private:
    void buildTitleBar(int width, const char* title);
    int handleOwnButton(View* source);
    void left2Pressed();
    void left1Pressed();
    void minimiseFromNormal();
    void postTab();
    void deletePressed();
    void maximise();
    void restore();
    void minimise();
    void setSizerStyle(STYLE s);
    void repaintUncovered(Rect O, Rect N);
};
