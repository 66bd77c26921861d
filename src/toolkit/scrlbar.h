// scrollBar: chooses a whole number, the distance, between 0 and the scale,
// by dragging a square thumb along a sunken track or clicking the arrows at
// its ends, and reports every new distance with a ScrollEvent.
// ButtonScroll: the thumb, a Button that follows the pointer while dragged;
// it lives only in a scrollBar, whose geometry and distance it works with.
#pragma once
#include "button.h"
#include "view.h"

class scrollBar;

class ButtonScroll : public Button {
public:
    ButtonScroll(View* vp, Handler* next, Point location, int wid, int len, const char* lexi);

    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;
    // Puts the thumb where the bar's distance says and reports it.
    void moveTo();

private:
    Point last; // pointer at the previous drag step, in the bar's coordinates
    int skip;   // nonzero: paint nothing, so that repainting the bar erases the thumb

    scrollBar* bar();
    int offset() const;
    void placeAt(int along);
    void erase();
    void report();
    void drag(Point p);
    void endDrag(int travelled);
};

class scrollBar : public View {
public:
    // orien 0: horizontal, else vertical. resiz: docked to the parent's
    // bottom (horizontal) or right (vertical) edge, following its size;
    // rdb: a docked bar stops one thickness short of the corner; sidebut:
    // the two arrow buttons.
    scrollBar(View* parent, Handler* next, Point loc, int wdth, int hght, int orien, int resiz,
              int rdb, int sidebut);
    scrollBar(View* parent, Point loc, int wdth, int hght, int orien, int resiz, int rdb,
              int sidebut);

    void setScale(long sc) { scale = sc; }
    void setStep(long st) { step = st; }
    void setDistance(long d) { distance = d; }
    long getScale() const { return scale; }
    long getStep() const { return step; }
    long getDistance() const { return distance; }
    int getOrientation() const { return orientation; }
    // Sets the distance and moves the thumb, which reports it; nothing
    // happens while inactive or for a value outside 0 ... scale.
    void ScrollTo(long dis);
    void generateEvent();

    // Geometry along the bar: frame f, button size s, length L, travel t.
    int frame() const { return frameThikness; }
    int buttonSize() const;
    int length() const;
    int travel() const;

    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void resize(int newWidth, int newHeight) override;
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;

    Button* getFirst() const { return first_p; }
    Button* getSecond() const { return second_p; }
    ButtonScroll* getThumb() const { return third_p; }

private:
    int orientation;
    int resizable;
    int rdbut;
    int sideButtons;
    long distance;
    long scale;
    long step;
    Button* first_p; // named only: the children own the buttons
    Button* second_p;
    ButtonScroll* third_p;

    void startJobs(Point loc, int wdth, int hght, int orien, int resiz, int rdb, int sidebut);
    Rect dockedArea(int W, int H, int thickness) const;
    Point secondPlace(int L, int W, int H) const;
    void makeArrows(int L, int W, int H);
    Button* makeArrow(Point at, int glyph);
    void makeThumb();
    void stepBack();
    void stepForward();
};
