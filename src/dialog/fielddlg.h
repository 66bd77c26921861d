// FieldDialog: edits the model's fields, the forces that act on single
// particles; the twin of ForceDialog (forcedlg.h), on the other list.
#pragma once
#include "forcedlg.h"

class FieldDialog : public ForceListDialog {
public:
    FieldDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag);
};
