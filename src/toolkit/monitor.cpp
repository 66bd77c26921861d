#include "monitor.h"

#include <algorithm>
#include <cmath>

#include "button.h"
#include "labelbox.h"
#include "misc.h"
#include "platform/dirs.h"
#include "platform/fileid.h"
#include "platform/files.h"
#include "platform/textcopy.h"
#include "shift.h"
#include "titles.h"
#include "winmgr.h"

namespace {

// Without the dialog layer the buttons open nothing; notices still reach
// the user, on standard output.
class NoDialogs : public MonitorDialogs {
public:
    void openSettings(monitor*) override {}
    View* openStoreDialog(monitor*) override { return nullptr; }
    void showNotice(monitor* m, MonitorNotice n) override
    {
        static const char* const what[] = {"data are being stored", "data file cannot be opened",
                                           "data file in use by another monitor",
                                           "data file could not be written",
                                           "no data file name given"};
        std::printf("monitor %s: %s\n", m->getName(), what[n]);
    }
} noDialogs;

// The monitors that are storing, so that two never write into one file.
// It lives on the heap for good: at exit the windows, and with them the
// monitors, are destroyed after every static of this unit.
std::vector<monitor*>& storing()
{
    static std::vector<monitor*>* list = new std::vector<monitor*>;
    return *list;
}

// A monitor's name is never null: an absent one is empty.
const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// Pixels per unit for an axis of `size` pixels less both borders; a zero
// range keeps the old factor.
float unitPixels(int size, float border, float lo, float hi, float old)
{
    if (hi - lo == 0)
        return old;
    return (size - 2 * border) / (hi - lo);
}

// Calls put with trunc(k * step + border) + origin for k = 0, 1, ... while
// k <= divisions: the marks' places in the monitor's own pixels, where they
// are never negative, moved to the monitor's corner in the viewport. While a
// strip of the monitor is repainted alone the corner lies above or left of
// the viewport, and truncating there instead would round a mark just
// outside the strip up onto its first row or column.
// When there are more marks than the axis has pixels they lie less than a
// pixel apart and cover every pixel from the first to the last, so those
// pixels are visited instead, however large the count (1e10, inf).
template <typename Put>
void eachMark(float divisions, float step, float border, int origin, int pixels, Put put)
{
    if (!(divisions >= 0))
        return;
    if (divisions <= std::abs(pixels) + 1) {
        for (int k = 0; k <= divisions; ++k)
            put(static_cast<int>(k * step + border) + origin);
        return;
    }
    float last = std::floor(divisions) * step + border;
    if (!std::isfinite(last) || !std::isfinite(border))
        last = border;
    int a = static_cast<int>(border), b = static_cast<int>(last);
    if (a > b)
        std::swap(a, b);
    for (int p = a; p <= b; ++p)
        put(p + origin);
}

} // namespace

monitor::monitor(View* parent, View* prntWin, Point location, int wid, int len, const char* onoma,
                 int fix)
    : View(parent), name(copy_text(orEmpty(onoma))), saveDataFile(nullptr), parentWindow(prntWin),
      fixed(fix), gridflag(0), displayStyle(MONITOR_DISPLAY_BLC), Border(28.0f), xmin(0),
      xmax(100.0f), xdivisions(10.0f), xppu(1.0f), ymin(0), ymax(200.0f), ydivisions(10.0f),
      yppu(1.0f), theSaveDialog(nullptr), dialogs(&noDialogs), keptWidth(-1), keptHeight(-1)
{
    panelColor = 7;
    textColor = 8;
    active = 1;
    if (fix)
        area = Rect(location, Point(location.x + wid, location.y + len));
    else
        area = Rect(4, 4, parent->width() - 8, parent->height() - 8);
    calcxyppu();
    const char* unit = title_text(TITLE_UNIT_PER_DIV);
    xminlabel = addLabel(70, 10, "", 1, LEFT);
    xlabelinterval = addLabel(90, 8, "", 1, CENTRE);
    xlabel = addLabel(100, 8, unit, 1, CENTRE);
    yminlabel = addLabel(10, 70, "", 0, LEFT);
    ylabelinterval = addLabel(8, 90, "", 0, CENTRE);
    ylabel = addLabel(8, 100, unit, 0, CENTRE);
    placeLabels();
    showFloat(xminlabel, xmin);
    showFloat(xlabelinterval, (xmax - xmin) / xdivisions);
    showFloat(yminlabel, ymin);
    showFloat(ylabelinterval, (ymax - ymin) / ydivisions);
    setParametersButton = addButton(Point(5, 5), "b1.BMP");
    saveDataButton = addButton(Point(30, 5), "save.BMP");
    stopSaveDataButton = addButton(Point(55, 5), "end.BMP");
    gridButton = addButton(Point(80, 5), "grid.BMP");
    fitKept();
}

// Too late for a window: the program may be ending.
monitor::~monitor()
{
    if (saveDataFile && !closeDataFile())
        std::printf("data file %s could not be written\n", saveDataName.c_str());
    delete[] name;
}

labelBox* monitor::addLabel(int wid, int len, const char* text, int orien, int just)
{
    labelBox* l = new labelBox(this, Point(0, 0), wid, len, text, orien);
    l->setJustification(static_cast<JUSTIFY>(just));
    addView(l);
    return l;
}

Button* monitor::addButton(Point loc, const char* picture)
{
    Button* b = new Button(this, this, loc, 16, 16, picture);
    addView(b);
    return b;
}

void monitor::showFloat(labelBox* l, float v)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    l->setString(buffer);
}

void monitor::setName(const char* n)
{
    replace_text(name, orEmpty(n));
}

Point monitor::parentOrigin() const
{
    return parentWindow->origin();
}

int monitor::parentwidth() const
{
    return parentWindow->width();
}

int monitor::parentheight() const
{
    return parentWindow->height();
}

void monitor::calcxyppu()
{
    xppu = unitPixels(width(), Border, xmin, xmax, xppu);
    yppu = unitPixels(height(), Border, ymin, ymax, yppu);
}

// A range that really changes moves every point: the old ones are dropped.
void monitor::setxmin(float xm)
{
    if (!(xm == xmin))
        forget();
    xmin = xm;
    showFloat(xminlabel, xmin);
    showFloat(xlabelinterval, (xmax - xmin) / xdivisions);
    calcxyppu();
}

void monitor::setxmax(float xm)
{
    if (!(xm == xmax))
        forget();
    xmax = xm;
    showFloat(xlabelinterval, (xmax - xmin) / xdivisions);
    calcxyppu();
}

void monitor::setymin(float ym)
{
    if (!(ym == ymin))
        forget();
    ymin = ym;
    showFloat(yminlabel, ymin);
    showFloat(ylabelinterval, (ymax - ymin) / ydivisions);
    calcxyppu();
}

void monitor::setymax(float ym)
{
    if (!(ym == ymax))
        forget();
    ymax = ym;
    showFloat(ylabelinterval, (ymax - ymin) / ydivisions);
    calcxyppu();
}

void monitor::setxdivisions(float xd)
{
    xdivisions = xd <= 0 ? 10.0f : xd;
    showFloat(xlabelinterval, (xmax - xmin) / xdivisions);
}

void monitor::setydivisions(float yd)
{
    ydivisions = yd <= 0 ? 10.0f : yd;
    showFloat(ylabelinterval, (ymax - ymin) / ydivisions);
}

// The labels follow the new size; the buttons stay. The kept points are
// placed anew at the new scale.
void monitor::resize(int newWidth, int newHeight)
{
    if (fixed)
        return;
    Interactor::resize(newWidth - 8, newHeight - 8);
    calcxyppu();
    placeLabels();
    fitKept();
}

// One place for the labels whatever the size, at construction and at every
// resize alike: the lower ends at the axes' starts, the x division size and
// its unit caption from W/2 - 45, which centres the 90-pixel division label
// under the middle of the plot, and the y ones beside the middle likewise.
void monitor::placeLabels()
{
    int W = width(), H = height();
    xminlabel->Interactor::move(Point(Border - 16, H - Border + 10));
    xlabelinterval->Interactor::move(Point(W / 2 - 45, H - Border + 6));
    xlabel->Interactor::move(Point(W / 2 - 45, H - Border + 15));
    yminlabel->Interactor::move(Point(4, H - 80));
    ylabelinterval->Interactor::move(Point(4, H / 2 - 45));
    ylabel->Interactor::move(Point(13, H / 2 - 45));
}

// The plot area in the coordinates area is in: area shrunk once for every
// whole number below the border.
Rect monitor::plotArea() const
{
    Rect r = area;
    for (int i = 0; i < Border; ++i)
        r.collapse();
    return r;
}

void monitor::paintJob()
{
    paintFrame(MONITOR_2, area);
    displayAxis();
    if (gridflag == 1)
        displayGrid();
    paintKept();
}

void monitor::displayAxis()
{
    int W = width(), H = height(), L = area.left, T = area.top;
    float X = (W - 2 * Border) / xdivisions, Y = (H - 2 * Border) / ydivisions;
    paintFrame(displayStyle, plotArea());
    int tickY = static_cast<int>(H - Border + T);
    eachMark(xdivisions, X, Border, L, static_cast<int>(W - 2 * Border),
             [&](int x) { paintFill(Rect(x, tickY, x, tickY + 4), 15); });
    int tickX = static_cast<int>(L + Border - 4);
    eachMark(ydivisions, Y, Border, T, static_cast<int>(H - 2 * Border),
             [&](int y) { paintFill(Rect(tickX, y, tickX + 4, y), 15); });
}

void monitor::displayGrid()
{
    int W = width(), H = height(), L = area.left, T = area.top;
    float X = (W - 2 * Border) / xdivisions, Y = (H - 2 * Border) / ydivisions;
    int top = static_cast<int>(T + Border), bottom = static_cast<int>(H - Border + T);
    eachMark(xdivisions, X, Border, L, static_cast<int>(W - 2 * Border),
             [&](int x) { paintLine(Point(x, top), Point(x, bottom), 2); });
    int left = static_cast<int>(L + Border), right = static_cast<int>(W - Border + L);
    eachMark(ydivisions, Y, Border, T, static_cast<int>(H - 2 * Border),
             [&](int y) { paintLine(Point(left, y), Point(right, y), 2); });
}

void monitor::paintKept()
{
    if (width() != keptWidth || height() != keptHeight)
        return;
    Rect p = plotArea() - Point(area.left, area.top);
    int columns = p.width() + 1;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].col >= 0)
            paintPixel(Point(area.left + p.left + static_cast<int>(i % columns),
                             area.top + p.top + static_cast<int>(i / columns)),
                       kept[i].col);
}

// The pixel of a point for a monitor of W x H pixels at the scale xp, yp,
// relative to the monitor; 0 when it does not fall on the plot area (or is
// not a number).
int monitor::pixelFor(float x, float y, int W, int H, Point* p) const
{
    float xp = W == width() ? xppu : unitPixels(W, Border, xmin, xmax, xppu);
    float yp = H == height() ? yppu : unitPixels(H, Border, ymin, ymax, yppu);
    float px = (x - xmin) * xp + Border;
    float py = (H - Border) - (y - ymin) * yp;
    Rect plot(0, 0, W, H);
    for (int i = 0; i < Border; ++i)
        plot.collapse();
    if (!(px >= plot.left && px < plot.right + 1 && py >= plot.top && py < plot.bottom + 1))
        return 0;
    *p = Point(static_cast<int>(px), static_cast<int>(py));
    return 1;
}

// The kept points belong to the last size with a plot area; a window
// minimised keeps them for when it comes back.
void monitor::fitKept()
{
    int W = width(), H = height();
    if (W - 2 * Border < 0 || H - 2 * Border < 0 || (W == keptWidth && H == keptHeight))
        return;
    std::vector<Kept> old;
    old.swap(kept);
    keptWidth = W;
    keptHeight = H;
    Rect p = plotArea();
    kept.assign(static_cast<size_t>(p.width() + 1) * (p.height() + 1), Kept{0, 0, -1});
    for (const Kept& k : old)
        if (k.col >= 0)
            keep(k.x, k.y, k.col);
}

void monitor::forget()
{
    for (Kept& k : kept)
        k.col = -1;
}

void monitor::keep(float x, float y, int col)
{
    if (keptWidth < 0)
        return;
    Point p;
    if (!pixelFor(x, y, keptWidth, keptHeight, &p))
        return;
    Rect plot(0, 0, keptWidth, keptHeight);
    for (int i = 0; i < Border; ++i)
        plot.collapse();
    size_t i = static_cast<size_t>(p.y - plot.top) * (plot.width() + 1) + (p.x - plot.left);
    kept[i] = Kept{x, y, col};
}

int monitor::plottedAt(int x, int y) const
{
    if (width() != keptWidth || height() != keptHeight)
        return -1;
    Rect plot = plotArea() - Point(area.left, area.top);
    if (!plot.Contains(Point(x, y)))
        return -1;
    return kept[static_cast<size_t>(y - plot.top) * (plot.width() + 1) + (x - plot.left)].col;
}

void monitor::setMonitorPoint(float x, float y, int col)
{
    if (saveDataFile)
        writePoint(x, y);
    if (!(xmin < x && x < xmax && ymin < y && y < ymax))
        return;
    keep(x, y, col);
    Point p;
    if (!pixelFor(x, y, width(), height(), &p))
        return;
    if (setViewPort(area, Rect(0, 0, theScreen.maxX, theScreen.maxY)) != 0)
        return;
    drawPoint(p, col);
}

// Behind other windows only the pixels on the visible part of the window
// are set.
void monitor::drawPoint(Point p, int col)
{
    Point s = p;
    mouseScreenCord(&s);
    if (!active && !theWinMgr.setNonActiveWinPoint(parentWindow, s))
        return;
    outlineDrawnUnder(Rect(s, s));
    theMouse.hide();
    paintPixel(p, col);
    theMouse.show();
}

void monitor::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case BUTTON_EVENT:
        buttonPressed(static_cast<const ButtonEvent&>(action).getSource());
        break;
    case DIALOG: {
        const DialogEvent& d = static_cast<const DialogEvent&>(action);
        if (theSaveDialog == nullptr || d.getSource() != theSaveDialog) {
            View::handleEvent(action);
            break;
        }
        // The file dialog gives the window switching back as it closes; a
        // notice opened now must find it given back, or it would restore
        // the dialog's blocking when it closes itself.
        theSaveDialog = nullptr;
        theWinMgr.setSwap(1);
        startStoring(d.getString());
        break;
    }
    default:
        View::handleEvent(action);
        break;
    }
}

void monitor::buttonPressed(View* source)
{
    if (source == setParametersButton)
        dialogs->openSettings(this);
    else if (source == saveDataButton)
        storePressed();
    else if (source == stopSaveDataButton)
        stopStoring();
    else if (source == gridButton)
        toggleGrid();
}

// The grid is drawn or removed by repainting the plot area; the points
// plotted so far are kept and drawn again over it, so that a comparison on
// the screen survives the toggle.
void monitor::toggleGrid()
{
    gridflag = gridflag == 0 ? 1 : 0;
    Rect r = area;
    areaS(&r);
    for (int i = 0; i < Border; ++i)
        r.collapse();
    // A monitor less than twice its border across has its plot area turned
    // inside out, and paints it, grid included, between the same edges the
    // other way round.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    paintVisible(r);
}

void monitor::storePressed()
{
    if (saveDataFile)
        notice(NOTICE_BEING_STORED);
    else
        theSaveDialog = dialogs->openStoreDialog(this);
}

void monitor::notice(MonitorNotice n)
{
    dialogs->showNotice(this, n);
}

int monitor::startStoring(const char* fileName)
{
    if (saveDataFile)
        return 0;
    if (dir_unusable_name(fileName)) {
        notice(NOTICE_BAD_NAME);
        return 0;
    }
    for (monitor* other : storing())
        if (file_same_as_open(fileName, other->saveDataFile)) {
            notice(NOTICE_IN_USE);
            return 0;
        }
    // Only a regular file: the open of a FIFO with no reader would wait for
    // ever, and a device would take the points somewhere no file keeps them.
    saveDataFile = file_create_regular(fileName);
    if (!saveDataFile) {
        notice(NOTICE_CANNOT_OPEN);
        return 0;
    }
    saveDataName = fileName;
    storing().push_back(this);
    return 1;
}

// What the file holds is complete only once it is flushed and closed
// without an error.
int monitor::stopStoring()
{
    if (!saveDataFile)
        return 1;
    int ok = closeDataFile();
    if (!ok)
        notice(NOTICE_WRITE_FAILED);
    return ok;
}

int monitor::closeDataFile()
{
    int ok = std::fflush(saveDataFile) == 0 && !std::ferror(saveDataFile);
    ok = std::fclose(saveDataFile) == 0 && ok;
    saveDataFile = nullptr;
    storing().erase(std::remove(storing().begin(), storing().end(), this), storing().end());
    return ok;
}

// A failed write stops storing at once, so the user hears of it once.
void monitor::writePoint(float x, float y)
{
    if (std::fprintf(saveDataFile, "%f , %f\n", x, y) < 0) {
        closeDataFile();
        notice(NOTICE_WRITE_FAILED);
    }
}
