#include "labelbox.h"

#include <cstdio>
#include <cstring>

#include "misc.h"
#include "platform/textcopy.h"

namespace {

// A label always holds a text; none given is the empty one.
char* copyLabel(const char* text)
{
    return copy_text(text ? text : "");
}

} // namespace

labelBox::labelBox(View* parent, Point loc, int width, int height, const char* lexi, int orien)
    : View(parent), justification(CENTRE), textXOffset(4), textYOffset(3), resiz(0),
      string(copyLabel(lexi)), orientation(orien)
{
    textColor = 15;
    panelColor = 0;
    activeStyle = NONE;
    nonActiveStyle = NONE;
    active = 1;
    area = Rect(loc, Point(loc.x + width, loc.y + height));
}

// The copy starts as a default view: styles, frame thickness and children
// are not copied.
labelBox::labelBox(const labelBox& other) : View(), string(nullptr)
{
    copyFrom(other);
}

labelBox& labelBox::operator=(const labelBox& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

labelBox::~labelBox()
{
    delete[] string;
}

void labelBox::copyFrom(const labelBox& other)
{
    delete[] string;
    string = copy_text(other.string);
    justification = other.justification;
    textXOffset = other.textXOffset;
    textYOffset = other.textYOffset;
    resiz = other.resiz;
    parentView = other.parentView;
    textColor = other.textColor;
    panelColor = other.panelColor;
    area = other.area;
    orientation = other.orientation;
    active = other.active;
}

void labelBox::setString(const char* lexi)
{
    char* s = copyLabel(lexi);
    delete[] string;
    string = s;
}

// A read-out goes on showing while its window is behind others, on the part
// of it that they leave uncovered; the rest shows when it is uncovered.
void labelBox::setShowString(const char* lexi)
{
    setString(lexi);
    Rect r = area;
    areaS(&r);
    r.collapse();
    r.collapse();
    paintVisible(r);
}

void labelBox::setShow(double number)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%e", number);
    setShowString(buffer);
}

char* labelBox::getLabelString() const
{
    return copy_text(string);
}

// A label that follows its parent spans the parent's width less 8 pixels.
void labelBox::resize(int newWidth, int /*newHeight*/)
{
    if (resiz)
        Interactor::resize(newWidth - 8, height());
}

// An inactive label's text is drawn in the inactive text colour, like its
// frame.
void labelBox::paintJob()
{
    paintFrameFor(activeStyle, nonActiveStyle);
    paintaCharString(active ? textColor : NONACTIVETEXTCOLOR);
}

// The text's offsets from the label's corner: for vertical text the y
// offset is measured from the bottom edge, where the text begins.
Point labelBox::textOffset(int n) const
{
    const int W = width(), H = height();
    const int cw = theScreen.charWidthInPixels, ch = theScreen.charHeightInPixels;
    const bool across = orientation != 0;
    int xoff = across ? 0 : (W - cw) / 2;
    int yoff = across ? (H - ch) / 2 : 0;
    switch (justification) {
    case LEFT:
        if (across)
            xoff = textXOffset;
        else
            yoff = textYOffset;
        break;
    case RIGHT:
        if (across)
            xoff = W - n * cw - textXOffset;
        else
            yoff = H - n * ch - textYOffset;
        break;
    case CENTRE:
        if (across)
            xoff = (W - n * cw) / 2;
        else
            yoff = (H - n * ch) / 2;
        break;
    case CENTRE_PRESSED:
        // Vertical text is centred along the column and moved down as well,
        // which brings it 2 pixels nearer the bottom edge it starts from.
        if (across) {
            xoff = (W - n * cw) / 2 + 2;
            yoff = yoff + 2;
        } else {
            xoff = xoff + 2;
            yoff = (H - n * ch) / 2 - 2;
        }
        break;
    case MANUAL:
        xoff = textXOffset;
        yoff = textYOffset;
        break;
    }
    return Point(xoff, yoff);
}

void labelBox::paintaCharString(int color)
{
    const int n = static_cast<int>(std::strlen(string));
    const Point off = textOffset(n);
    const int cw = theScreen.charWidthInPixels, ch = theScreen.charHeightInPixels;
    for (int k = 0; k < n; k++) {
        Point at = orientation
                       ? Point(area.left + off.x + k * cw, area.top + off.y)
                       : Point(area.left + off.x, area.top + height() - off.y - (k + 1) * ch);
        paintChar(at, string + k, color, orientation);
    }
}
