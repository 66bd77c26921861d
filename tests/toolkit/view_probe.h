// A view that records what reaches it and paints a plain block, for the
// routing and painting tests of views and the window manager.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "toolkit/view.h"

// handleEvent() fills only the fields that belong to the event type; the others stay at Point(),
// 0, IDLE and 0.
struct Seen {
    int type;
    Point position; // mouse events only
    int button;
    ButtonState transition;
    int key;
};

struct PaintRecord {
    Rect area; // area as paintJob saw it
    viewporttype viewport;
};

class Probe : public View {
public:
    // Adds itself to the parent's list, so the tests make children with new and delete one only
    // after taking it out of that list.
    Probe(View* parent, Rect r, int colour = 1) : View(parent)
    {
        area = r;
        panelColor = colour;
        if (parent)
            parent->addView(this);
    }

    int receivesClics() override { return clics; }
    int receivesChar() override { return chars; }
    int receivesTextBoxClic() override { return textClic; }
    int receivesTextBoxCtr() override { return textCtr; }

    // Records first, then lets View route the event on, so in a shared log a parent's name comes
    // before those of its children.
    void handleEvent(const Event& e) override
    {
        Seen s = {e.getType(), Point(), 0, IDLE, 0};
        if (e.getType() == MOUSE_EVENT) {
            auto& m = static_cast<const MouseEvent&>(e);
            s.position = m.getPosition();
            s.button = m.getButton();
            s.transition = m.getButtonState();
        }
        if (e.getType() == KBD_EVENT)
            s.key = static_cast<const KbdEvent&>(e).val();
        seen.push_back(s);
        if (order)
            order->push_back(name);
        View::handleEvent(e);
    }

    void move(Point p) override
    {
        moves.push_back(p);
        View::move(p);
    }

    void resize(int w, int h) override
    {
        resizes.push_back(Point(w, h));
        View::resize(w, h);
    }

    // area and the viewport are copied as they stand during this paint. The fill covers the whole
    // area and leaves the clipping to the viewport.
    void paintJob() override
    {
        PaintRecord r;
        r.area = area;
        getviewsettings(&r.viewport);
        paints.push_back(r);
        if (order)
            order->push_back(name + " paints");
        paintFill(area, panelColor);
    }

    // By default a probe takes clicks but refuses keys and text reports; tests change these before
    // sending.
    int clics = 1;
    int chars = 0;
    int textClic = 0;
    int textCtr = 0;
    std::string name;
    std::vector<std::string>* order = nullptr; // shared log, named only
    std::vector<Seen> seen;
    std::vector<PaintRecord> paints;
    std::vector<Point> moves;
    std::vector<Point> resizes;
};
