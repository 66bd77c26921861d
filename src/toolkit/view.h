// View: the base of everything visible. It keeps its children, paints itself
// and them clipped to its ancestors and to the region being repainted, draws
// frames, and routes events down to the child that should have them.
#pragma once
#include <functional>
#include <vector>

#include "event.h"
#include "interact.h"
#include "list.h"
#include "prim.h"

// Frame styles of View::paintFrame.
enum STYLE {
    NONE = 0,
    PLAIN = 1,
    PANELCOLOR = 2,
    WINDOW_FRAME_1 = 3,
    TEXT_FRAME_1 = 4,
    TEXT_FRAME_2 = 5,
    BUTTON_1 = 6,
    BUTTON_2 = 7,
    BUTTON_PRESSED = 8,
    BUTTON_NATIONAL_U = 9,
    BUTTON_NATIONAL_D = 10,
    MONITOR_1 = 11,
    MONITOR_2 = 12,
    MONITOR_DISPLAY_BLC = 13,
    CORNER_SIZER_A = 14,
    CORNER_SIZER_N = 15,
    DISPLAY_WIN = 16,
    SCROLLER_NO_SIDES_A = 17
};

// The colours a view paints with while its window is not the active one.
constexpr int NONACTIVETEXTCOLOR = 8;
constexpr int NONACTIVEPANELCOLOR = 7;

class View : public Interactor {
public:
    View();
    explicit View(View* parent);
    ~View() override {}
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void handleEvent(const Event& action) override;
    void move(Point newLoc) override;
    void resize(int newWidth, int newHeight) override;
    void activate() override;
    void deactivate() override;
    void paint(Rect invalid) override;
    virtual void handleKey(const KbdEvent& key);
    virtual void handleMouse(const MouseEvent& action);
    virtual void handleTextBoxClic(const textBoxClicEvent& k);
    virtual void handleTextBoxCtr(const textBoxCtrEvent& k);
    // What the view looks like; area is in viewport coordinates meanwhile.
    virtual void paintJob() {}

    // Children: the view owns every child added to it.
    void addView(View* ctr);
    View* removeTail();
    int findView(View* v);
    View* remove();
    void initialiseList();
    View* getNext();

    void setActiveStyle(STYLE s) { activeStyle = s; }
    void setnonActiveStyle(STYLE s) { nonActiveStyle = s; }
    STYLE getActiveStyle() const { return activeStyle; }
    STYLE getnonActiveStyle() const { return nonActiveStyle; }
    void setFrameThikness(int t) { frameThikness = t; }
    int getFrameThikness() const { return frameThikness; }
    View* getParent() const { return parentView; }

    void paintAllArea();
    // What a view draws on its own, outside a repaint (a plot as it runs, a
    // read-out), reaches the screen only where the view shows: inside its
    // ancestors, not under a sibling painted over it at any level of the
    // tree, nor under a window higher in the stack. visibleParts gives those
    // parts of r (screen coordinates); paintVisible repaints them;
    // drawVisible calls draw once per part with the viewport set to it and
    // the offset that turns the view's own pixel coordinates into the
    // viewport's.
    std::vector<Rect> visibleParts(Rect r);
    void paintVisible(Rect r);
    void drawVisible(Rect r, const std::function<void(Point offset)>& draw);
    // Whether the view, once painted, hides what lies under it: its frame
    // style fills its rectangle.
    virtual int coversBelow();
    // r given in the parent's coordinates becomes screen coordinates.
    void areaS(Rect* r);
    // sim given relative to this view's origin becomes screen coordinates.
    void mouseScreenCord(Point* sim);
    // Viewport = r clipped to every ancestor and to invalid; 0 on success.
    int setViewPort(Rect r, Rect invalid);

    void paintFrame(STYLE style, Rect frame);
    void paintRectF(Rect frame, int c1, int c2, int c3, int c4, int c5, int c6, int c7, int c8);
    void paintFill(Rect A, int color);
    void paintPixel(Point A, int color);
    void paintLine(Point A, Point B);
    void paintLine(Point A, Point B, int color);
    void paintChar(Point loc, const char* pchar, int color, int orien);

protected:
    // Paints the frame over area: activeLook while active, otherwise
    // inactiveLook in the inactive colours; the view keeps its own colours.
    void paintFrameFor(STYLE activeLook, STYLE inactiveLook);

    View* parentView; // named only; the parent owns this view
    List viewlist;    // owns the children
    STYLE activeStyle;
    STYLE nonActiveStyle;
    int frameThikness;

private:
    void passToChildren(const Event& action);
    void cutCoveringSiblings(View* child, std::vector<Rect>* parts);
    void passToReceiver(const Event& action, int (Interactor::*receives)());
    Rect viewportArea(Rect invalid);
    int lookColour(int c) const;
    static int paintsFill(STYLE style);
    void paintExtras(STYLE style, Rect frame);
};
