// WorldView: the world view as the model sees it, for the field picture.
// The main window installs one over its Display (PhysicsModel::
// set_world_display).
#pragma once
#include "model/phymodel.h"
#include "toolkit/display.h"

class WorldView : public WorldDisplay {
public:
    explicit WorldView(Display* display) : display(display) {}
    void setDisplayPoint(float* point3D, int col) override
    {
        display->setDisplayPoint(point3D, col);
    }

private:
    Display* display; // not owned: the view tree owns it
};
