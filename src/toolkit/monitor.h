// monitor: the plot widget of a monitor window. A black plot area with ticks,
// an optional grid, labels for the lower ends and the size of a division,
// and four picture buttons (settings, store data, stop storing, grid). Each
// point it is given is scaled into the plot area and set as one pixel; while
// storing is on it is also appended to the data file. The monitor keeps the
// points it plotted, so that a repaint shows them again.
//
// MonitorDialogs: the windows the monitor's buttons open (settings, file
// name, notices). They belong to the dialog layer above the toolkit, which
// installs them; without them the buttons open nothing and notices go to
// standard output.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "view.h"

class Button;
class labelBox;
class monitor;

// What the user is told about the data file.
enum MonitorNotice {
    NOTICE_BEING_STORED, // the store button while a data file is open
    NOTICE_CANNOT_OPEN,  // the chosen data file cannot be opened for writing
    NOTICE_IN_USE,       // another monitor is storing into the chosen file
    NOTICE_WRITE_FAILED, // writing the data file failed; storing has stopped
    NOTICE_BAD_NAME      // the chosen name is blank or a pattern such as "*.*"
};

class MonitorDialogs {
public:
    virtual ~MonitorDialogs() {}
    // The settings dialog for m, with m as its next handler, painted.
    virtual void openSettings(monitor* m) = 0;
    // The file dialog that asks for the data file's name, with m as its
    // next handler, painted; m recognises its reply by the window returned.
    virtual View* openStoreDialog(monitor* m) = 0;
    // A message window with the notice, m as its next handler, painted.
    virtual void showNotice(monitor* m, MonitorNotice n) = 0;
};

class monitor : public View {
public:
    // fix nonzero: the monitor keeps location, wid x len for ever;
    // otherwise it fills its parent but for margins and follows its size.
    // prntWin is the window holding it; onoma is copied.
    monitor(View* parent, View* prntWin, Point location, int wid, int len, const char* onoma,
            int fix);
    // Closes an open data file; a write that fails this late is reported on
    // standard output.
    ~monitor() override;

    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void resize(int newWidth, int newHeight) override;
    void paintJob() override;

    // One point in colour col: written to the data file while storing, then
    // drawn if it lies strictly inside the ranges.
    void setMonitorPoint(float x, float y, int col);

    // The range setters refresh the labels and the scale and forget the
    // points plotted so far when the value changes (they would sit at the
    // wrong place); the division setters refresh their label (a value <= 0
    // becomes 10). Nothing is repainted.
    void setxmin(float xm);
    void setxmax(float xm);
    void setymin(float ym);
    void setymax(float ym);
    void setxdivisions(float xd);
    void setydivisions(float yd);
    float getxmin() const { return xmin; }
    float getxmax() const { return xmax; }
    float getxdivisions() const { return xdivisions; }
    float getymin() const { return ymin; }
    float getymax() const { return ymax; }
    float getydivisions() const { return ydivisions; }
    float getxppu() const { return xppu; }
    float getyppu() const { return yppu; }

    // The stored name, not a copy.
    const char* getName() const { return name; }
    void setName(const char* n);
    View* getParentWindow() const { return parentWindow; }
    Point parentOrigin() const;
    int parentwidth() const;
    int parentheight() const;
    void calcxyppu();

    // Storing: the data file is created (or emptied) and written line by
    // line "%f , %f\n"; stopping flushes and closes it. Each returns 1 on
    // success and tells the user through the notices otherwise.
    int startStoring(const char* fileName);
    int stopStoring();
    int isStoring() const { return saveDataFile != nullptr; }

    void setDialogs(MonitorDialogs* d) { dialogs = d; }
    int getGridflag() const { return gridflag; }
    // Colour of the plotted point at monitor pixel (x, y), -1 where none is
    // kept.
    int plottedAt(int x, int y) const;
    Button* getGridButton() const { return gridButton; }
    Button* getSetParametersButton() const { return setParametersButton; }
    Button* getSaveDataButton() const { return saveDataButton; }
    Button* getStopSaveDataButton() const { return stopSaveDataButton; }
    labelBox* getXminLabel() const { return xminlabel; }
    labelBox* getYminLabel() const { return yminlabel; }
    labelBox* getXIntervalLabel() const { return xlabelinterval; }
    labelBox* getYIntervalLabel() const { return ylabelinterval; }

private:
    char* name;         // owned
    FILE* saveDataFile; // open while storing
    std::string saveDataName;
    View* parentWindow; // named only
    int fixed;
    int gridflag;
    STYLE displayStyle;
    float Border;
    float xmin;
    float xmax;
    float xdivisions;
    float xppu;
    float ymin;
    float ymax;
    float ydivisions;
    float yppu;
    // The labels and buttons are children of the monitor; these only name
    // them.
    labelBox* xminlabel;
    labelBox* yminlabel;
    labelBox* xlabel;
    labelBox* ylabel;
    labelBox* xlabelinterval;
    labelBox* ylabelinterval;
    Button* gridButton;
    Button* setParametersButton;
    Button* saveDataButton;
    Button* stopSaveDataButton;
    View* theSaveDialog;     // named only, to recognise its reply
    MonitorDialogs* dialogs; // not owned

    // The points plotted, at most one per pixel of the plot area (the
    // latest), for a plot area of keptWidth x keptHeight pixels; kept in
    // plot coordinates, so that a new size places them anew.
    struct Kept {
        float x, y;
        int col; // -1: no point here
    };
    std::vector<Kept> kept;
    int keptWidth;
    int keptHeight;

    // A label of wid x len, placed by placeLabels.
    labelBox* addLabel(int wid, int len, const char* text, int orien, int just);
    // Moves the six labels to their places for the monitor's present size.
    void placeLabels();
    Button* addButton(Point loc, const char* picture);
    void showFloat(labelBox* l, float v);
    Rect plotArea() const;
    void displayAxis();
    void displayGrid();
    void paintKept();
    void buttonPressed(View* source);
    void toggleGrid();
    void storePressed();
    void writePoint(float x, float y);
    // Flushes and closes the data file; 0 when anything written was lost.
    int closeDataFile();
    void notice(MonitorNotice n);
    void forget();
    void fitKept();
    void keep(float x, float y, int col);
    int pixelFor(float x, float y, int plotW, int plotH, Point* p) const;
    void drawPoint(Point p, int col);
};
