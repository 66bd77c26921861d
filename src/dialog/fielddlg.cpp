/*
 * Runs the shared list dialog on the model's fields by handing it the four members that reach that
 * list.
 */
#include "fielddlg.h"

#include "model/phymodel.h"

namespace {

// The order follows ForceList: head, add, find, remove.
const ForceList FIELDS = {&PhysicsModel::headField, &PhysicsModel::add_field,
                          &PhysicsModel::find_field, &PhysicsModel::remove_field};

} // namespace

FieldDialog::FieldDialog(Handler* next, PhysicsModel* pmp, Point location, int wid, int len,
                         const char* title, int dflag, int mmflag, int sflag, int shflag, int tflag)
    : ForceListDialog(FIELDS, next, pmp, location, wid, len, title, dflag, mmflag, sflag, shflag,
                      tflag)
{}
