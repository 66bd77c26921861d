// setMonitorDialog: the small dialog in which the user sets a monitor's axis
// ranges and divisions. MonitorDialogOpener: the windows a monitor's buttons
// open (this dialog, the file dialog for the data file, its notices).
#pragma once
#include "titles.h"
#include "toolkit/grphwin.h"
#include "toolkit/monitor.h"

class Button;
class textBox;
class winPanel;

class setMonitorDialog : public GrphWin {
public:
    // mon is the monitor being set (not owned); the other arguments go to
    // GrphWin. The six fields show the monitor's values with two decimals.
    setMonitorDialog(Handler* next, monitor* mon, Point location, int wid, int len,
                     const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
    ~setMonitorDialog() override;

    void handleEvent(const Event& action) override;

    Button* getOkButton() const { return OkButton; }
    Button* getCancelButton() const { return CancelButton; }
    // The fields in the order xmin, xmax, xdivisions, ymin, ymax,
    // ydivisions.
    textBox* field(int i) const { return fields[i]; }

private:
    monitor* anyMonitor; // not owned
    // The controls are children of pan1, and pan1 of the dialog; these only
    // name them.
    Button* OkButton;
    Button* CancelButton;
    textBox* xmin;
    textBox* xmax;
    textBox* xdivisions;
    textBox* ymin;
    textBox* ymax;
    textBox* ydivisions;
    winPanel* pan1;
    textBox* fields[6];

    textBox* addField(int y, float value);
    void apply();
};

// The dialog layer's side of the monitor's buttons: the settings dialog at
// (150, 150), 300 x 300; the file dialog at (100, 100), 400 x 300; notices
// in a message window at (150, 150), 300 x 200. Each is painted after the
// monitor's window.
class MonitorDialogOpener : public MonitorDialogs {
public:
    void openSettings(monitor* m) override;
    View* openStoreDialog(monitor* m) override;
    void showNotice(monitor* m, MonitorNotice n) override;
};

// The one opener every monitor window installs.
MonitorDialogs* monitorDialogs();

// The row of the text table that tells the user a monitor's notice.
TitleRow notice_row(MonitorNotice n);
