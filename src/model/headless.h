// Monitor windows without a screen: they keep what the model file stores of
// a window (its name, place, size and ranges) and count the points sent to
// them. A batch run, the tests and the fuzzer give the model these, so that
// its graphs are computed, saved and loaded as in the windowed program.
#pragma once

#include <vector>

#include "model/graph.h"

class HeadlessGraphDisplay : public GraphDisplay {
public:
    // Keeps its own copy of `name`; `ranges` are xmin, xmax, xdivisions,
    // ymin, ymax, ydivisions.
    HeadlessGraphDisplay(const char* name, int x, int y, int width, int height,
                         const float ranges[6]);
    ~HeadlessGraphDisplay() override;
    HeadlessGraphDisplay(const HeadlessGraphDisplay&) = delete;
    HeadlessGraphDisplay& operator=(const HeadlessGraphDisplay&) = delete;

    void setMonitorPoint(float x, float y, int color) override;
    int sendText() override { return send_text; }
    const char* getName() override { return name; }
    GraphPlace place() override;
    // Marks the window closed; it stays in memory until its maker goes, as a
    // window system closes a window only after the caller has returned.
    void requestClose() override { ++close_requests; }

    char* name; // owned
    int x, y, width, height;
    float ranges[6];
    int send_text;        // what sendText answers; 0 at start
    long points;          // points received
    float last_x, last_y; // the last point received
    int last_color;
    int close_requests; // calls of requestClose
};

// Opens headless windows and owns every window it opened.
class HeadlessDisplayMaker : public GraphDisplayMaker {
public:
    HeadlessDisplayMaker() {}
    ~HeadlessDisplayMaker() override;
    HeadlessDisplayMaker(const HeadlessDisplayMaker&) = delete;
    HeadlessDisplayMaker& operator=(const HeadlessDisplayMaker&) = delete;

    GraphDisplay* openGraphDisplay(const char* name, int x, int y, int width, int height,
                                   const float ranges[6]) override;

    // The windows opened so far, oldest first, closed ones included.
    std::vector<HeadlessGraphDisplay*> opened;
    // Windows opened and not yet asked to close.
    int open_count() const;
};
