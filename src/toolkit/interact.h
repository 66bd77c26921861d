// Interactor: a rectangle with colours and an active flag that can receive
// events; the base of View.
#pragma once
#include "handler.h"
#include "prim.h"

class Interactor : public Handler {
public:
    Interactor() : textColor(15), panelColor(0), area(), active(0) {}

    virtual int receivesClics() { return 1; }
    virtual int receivesChar() { return 0; }
    virtual int receivesTextBoxClic() { return 0; }
    virtual int receivesTextBoxCtr() { return 0; }
    // Puts the top-left corner at newLoc, keeping the size.
    virtual void move(Point newLoc) { area += newLoc - origin(); }
    // Keeps the top-left corner.
    virtual void resize(int newWidth, int newHeight)
    {
        area.right = area.left + newWidth;
        area.bottom = area.top + newHeight;
    }
    virtual void activate() { active = 1; }
    virtual void deactivate() { active = 0; }
    // Paints what lies inside invalid, a rectangle in screen pixels.
    virtual void paint(Rect invalid) = 0;

    int width() const { return area.width(); }
    int height() const { return area.height(); }
    Point origin() const { return Point(area.left, area.top); }
    // p in the parent's coordinates.
    int withinBounds(Point p) const { return area.Contains(p); }
    void setTextColor(int c) { textColor = c; }
    void setPanelColor(int c) { panelColor = c; }
    int getTextColor() const { return textColor; }
    int getPanelColor() const { return panelColor; }
    // The rectangle in the parent's coordinates.
    Rect getArea() const { return area; }
    int isActive() const { return active; }

protected:
    int textColor;
    int panelColor;
    Rect area;
    int active;
};
