// labelBox: a one-line text, horizontal or vertical, inside an optional frame.
// It takes no clicks and no keys; it only paints.
#pragma once
#include "view.h"

// Where the text sits inside the label.
enum JUSTIFY : short {
    LEFT = 0,
    RIGHT = 1,
    CENTRE = 2,
    CENTRE_PRESSED = 3, // centred, shifted 2 pixels right and down
    MANUAL = 4
};

class labelBox : public View {
public:
    // orien nonzero: horizontal text; 0: vertical, read from bottom to top.
    labelBox(View* parent, Point loc, int width, int height, const char* lexi, int orien);
    labelBox(const labelBox& other);
    labelBox& operator=(const labelBox& other);
    ~labelBox() override;

    int receivesClics() override { return 0; }
    void move(Point) override {}
    void resize(int newWidth, int newHeight) override;
    void paintJob() override;

    // Stores a copy of the text; nothing is repainted.
    void setString(const char* lexi);
    // Stores and repaints the inside of the frame where the label shows.
    void setShowString(const char* lexi);
    void setShow(double number);
    // A new heap copy of the text; the caller deletes it.
    char* getLabelString() const;
    void setJustification(JUSTIFY jst) { justification = jst; }
    void settextXOffset(int x) { textXOffset = x; }
    void settextYOffset(int y) { textYOffset = y; }
    void setresize(int r) { resiz = r; }
    void setOrientation(int o) { orientation = o; }
    JUSTIFY getJustification() const { return justification; }
    int getOrientation() const { return orientation; }
    const char* getString() const { return string; }

private:
    JUSTIFY justification;
    int textXOffset;
    int textYOffset;
    int resiz;
    char* string; // owned
    int orientation;

    void copyFrom(const labelBox& other);
    void paintaCharString(int color);
    Point textOffset(int n) const;
};
