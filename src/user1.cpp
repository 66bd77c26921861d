#include "user1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "atddrvr/maxim.h"
#include "dialog/aboutdlg.h"
#include "dialog/engdlg.h"
#include "dialog/fielddlg.h"
#include "dialog/filedlg.h"
#include "dialog/forcedlg.h"
#include "dialog/graphdlg.h"
#include "dialog/messadlg.h"
#include "dialog/mntrwin.h"
#include "dialog/partdlg.h"
#include "dialog/worldview.h"
#include "model/matchtable.h"
#include "model/modelfile.h"
#include "model/phymodel.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/textcopy.h"
#include "titles.h"
#include "toolkit/board.h"
#include "toolkit/button.h"
#include "toolkit/display.h"
#include "toolkit/grphwin.h"
#include "toolkit/labelbox.h"
#include "toolkit/scrlbar.h"
#include "toolkit/winmgr.h"
#include "toolkit/winpan.h"

namespace {

const char* const START_FILE = "kinema.srt";

// One read-out label of the world window, as the model sees it.
class LabelReadout : public ModelReadout {
public:
    explicit LabelReadout(labelBox* l) : label(l) {}
    void setShowString(const char* s) override { label->setShowString(s); }
    void setShow(double value) override { label->setShow(value); }

private:
    labelBox* label; // owned by the world window's panel
};

void point(float* p, double x, double y, double z)
{
    p[0] = static_cast<float>(x);
    p[1] = static_cast<float>(y);
    p[2] = static_cast<float>(z);
    p[3] = 1.0f;
}

// A name the user cannot mean as a file: nothing but blanks, or a pattern.
} // namespace

// The model's links to the windows, kept together because they live as
// long as the main window and the model does not own them.
struct User1Hooks {
    User1Hooks(labelBox* x, labelBox* y, Display* world, PhysicsModel* model)
        : lx(x), ly(y), field(world), monitors(modelWindowHandler(model))
    {}
    LabelReadout lx, ly;
    MessageReporter reporter;
    WorldView field;
    MntrWinMaker monitors; // the windows' close requests go to the model
};

User1::User1(int prd)
    : Client(prd), hold_display_scale(1.0f), theModel(nullptr), theLoadDialog(nullptr),
      theSaveDialog(nullptr), Fname(nullptr), drawings(0), startDir(dir_current()), hasFile(0),
      theQuitDialog(nullptr), quitFromExit(0), saveThenQuit(nullptr), leaving(0)
{
    readStartFile();
    traceFlag = forceFlag = velocityFlag = singleStepFlag = stepconnection = 0;
    drawnVelocity = drawnForce = 0;
    buildWorldWindow();
    drawnLists = theModel->engine().lists_generation();
    buildPalette();
    keepRendering(0);
    theWinMgr.setExitGuard(this);
}

// The model lives as long as the main window: the program's exit and the
// tests end both together. The window manager is not told: at the
// program's end it has gone before the clients (whoever destroys a main
// window earlier, a test, takes the guard back itself).
User1::~User1()
{
    delete theModel;
    delete[] Fname;
}

// "kinema.srt" holds the last model file's name on its first line; without
// it the file dialogs start on the pattern "*.*". Only a regular file is
// read: a FIFO in its place would hold the start for ever. The whole line
// is the name, so that a name kept as a full path, however long and with
// blanks in it, comes back as it was written; a file of one word reads as
// that word.
void User1::readStartFile()
{
    std::string line;
    if (std::FILE* f = file_open_regular(START_FILE, "r")) {
        int c;
        // A NUL ends the name as it would end any C text: cut there before
        // trimming, or a blank before it would stay and the name change at
        // the next start.
        while ((c = std::fgetc(f)) != EOF && c != '\n' && c != '\0')
            line += static_cast<char>(c);
        std::fclose(f);
    }
    size_t first = line.find_first_not_of(" \t\r\f\v");
    size_t last = line.find_last_not_of(" \t\r\f\v");
    setFname(first == std::string::npos ? "*.*" : line.substr(first, last - first + 1).c_str());
}

void User1::setFname(const char* onoma)
{
    replace_text(Fname, onoma);
}

void User1::buildWorldWindow()
{
    win = new GrphWin(this, Point(150, 50), 350, 390, title_text(TITLE_WORLD), 0, 1, 1, 1, 1);
    win->setActiveStyle(DISPLAY_WIN);
    win->setnonActiveStyle(DISPLAY_WIN);
    winPanel* pan = new winPanel(win);
    win->addView(pan);
    buildWorldControls(pan);
}

namespace {

labelBox* addReadout(winPanel* pan, Point at)
{
    labelBox* l = new labelBox(pan, at, 110, 20, "", 1);
    l->setJustification(LEFT);
    l->setActiveStyle(MONITOR_1);
    l->setnonActiveStyle(PLAIN);
    l->setPanelColor(7);
    pan->addView(l);
    return l;
}

scrollBar* addRotationBar(winPanel* pan, Handler* next, Point at)
{
    scrollBar* s = new scrollBar(pan, next, at, 20, 100, 1, 0, 0, 1);
    s->setScale(360);
    s->setStep(5);
    s->setPanelColor(7);
    pan->addView(s);
    return s;
}

template <class B, class... Args>
B* add(winPanel* pan, Args... args)
{
    B* b = new B(pan, args...);
    pan->addView(b);
    return b;
}

} // namespace

// In the order the controls are laid on the panel; the model comes between
// the step button and the strip's raised board.
void User1::buildWorldControls(winPanel* pan)
{
    xtext = addReadout(pan, Point(10, 310));
    ytext = addReadout(pan, Point(10, 335));
    brd2 = add<Board>(pan, Point(5, 308), 120, 50, 3);
    world = add<Display>(pan);
    scrz = addRotationBar(pan, this, Point(10, 30));
    scry = addRotationBar(pan, this, Point(35, 30));
    scrx = addRotationBar(pan, this, Point(60, 30));
    fieldviewButton = add<Button>(pan, this, Point(10, 145), 20, 20, "field.BMP");
    zoomin = add<Button>(pan, this, Point(40, 145), 20, 20, "in.BMP");
    zoomout = add<Button>(pan, this, Point(70, 145), 20, 20, "out.BMP");
    runButton = add<Button>(pan, this, Point(10, 180), 80, 20, title_text(TITLE_RUN));
    stopButton = add<Button>(pan, this, Point(10, 205), 80, 20, title_text(TITLE_STOP));
    resetButton = add<Button>(pan, this, Point(10, 230), 80, 20, title_text(TITLE_RESET));
    displayTraceButton = add<ToggleButton>(pan, this, Point(10, 255), 20, 20, "trj.BMP", 0);
    displayForceButton = add<ToggleButton>(pan, this, Point(40, 255), 20, 20, "f.BMP", 0);
    displayVelocityButton = add<ToggleButton>(pan, this, Point(70, 255), 20, 20, "V.BMP", 0);
    singleStepButton = add<ToggleButton>(pan, this, Point(10, 278), 20, 20, "step.BMP", 0);
    stepperButton = add<Button>(pan, this, Point(40, 278), 20, 20, "next.BMP");
    theModel = new PhysicsModel();
    hooks.reset(new User1Hooks(xtext, ytext, world, theModel));
    theModel->set_reporter(&hooks->reporter);
    theModel->set_readouts(&hooks->lx, &hooks->ly);
    theModel->set_world_display(&hooks->field);
    theModel->set_display_maker(&hooks->monitors);
    // Graphs of the particle "signal" plot the converter's readings.
    theModel->set_signal_source(fetch_maxim);
    add<Board>(pan, Point(5, 5), 90, 300, 3);
}

void User1::buildPalette()
{
    pallete = new GrphWin(this, Point(10, 10), 120, 350, title_text(TITLE_CONTROL), 0, 1, 1, 1, 1);
    winPanel* pan = new winPanel(pallete);
    pallete->addView(pan);
    Button** buttons[] = {&loadButton,  &objectButton, &fieldButton, &forceButton,
                          &graphButton, &engButton,    &saveButton,  &exitButton};
    const TitleRow rows[] = {TITLE_LOAD,  TITLE_PARTICLE, TITLE_FIELD, TITLE_FORCE,
                             TITLE_GRAPH, TITLE_ENGINE,   TITLE_SAVE,  TITLE_EXIT};
    for (int k = 0; k < 8; ++k)
        *buttons[k] = add<Button>(pan, this, Point(10, 25 + 30 * k), 100, 25, title_text(rows[k]));
    aboutButton = add<Button>(pan, this, Point(10, 265), 100, 25, "ABOT.BMP");
}

void User1::handleEvent(const Event& action)
{
    switch (action.getType()) {
    case SCRL_EVENT: {
        const ScrollEvent& s = static_cast<const ScrollEvent&>(action);
        rotate(s.getSource(), s.getDistance());
        break;
    }
    case BUTTON_EVENT:
        buttonPressed(static_cast<const ButtonEvent&>(action).getSource());
        break;
    case DIALOG: {
        const DialogEvent& d = static_cast<const DialogEvent&>(action);
        fileChosen(d.getSource(), d.getString());
        break;
    }
    default:
        break;
    }
}

// One unit of a bar is one degree; the constant is the program's own
// eight-digit 2 pi, not the full-precision one.
void User1::rotate(scrollBar* source, int distance)
{
    world->clear();
    world->paintAllArea();
    float a = static_cast<float>(distance / 360.0 * 6.2831853);
    if (source == scrz)
        world->setz_rot(a);
    else if (source == scry)
        world->sety_rot(a);
    else if (source == scrx)
        world->setx_rot(a);
    renewWorld();
}

// A zoom or a rotation starts the picture afresh: the particles come back
// at the next drawing.
void User1::renewWorld()
{
    brd2->paintAllArea();
    xtext->paintAllArea();
    ytext->paintAllArea();
    drawStage(2);
}

void User1::zoom(float factor)
{
    world->clear();
    world->paintAllArea();
    hold_display_scale = hold_display_scale * factor;
    if (hold_display_scale < MIN_DISPLAY_SCALE)
        hold_display_scale = MIN_DISPLAY_SCALE;
    world->set_scale(hold_display_scale);
    renewWorld();
}

void User1::buttonPressed(View* source)
{
    if (source == fieldviewButton) {
        theModel->field_view();
    } else if (source == zoomin) {
        // The "+" magnifier enlarges the picture, the "-" one shrinks it.
        if (hold_display_scale <= 500.0f)
            zoom(2.0f);
    } else if (source == zoomout) {
        zoom(0.5f);
    } else if (displaySwitch(source) || runControl(source) || dialogButton(source)) {
    } else if (source == loadButton) {
        openFileDialog(&theLoadDialog, &theSaveDialog, TITLE_LOAD_MODEL);
    } else if (source == saveButton) {
        openFileDialog(&theSaveDialog, &theLoadDialog, TITLE_SAVE_MODEL);
    } else if (source == exitButton) {
        exitPressed();
    }
}

int User1::displaySwitch(View* source)
{
    if (source == displayTraceButton) {
        traceFlag = !traceFlag;
        if (!traceFlag)
            dropTrails();
    } else if (source == displayForceButton)
        forceFlag = !forceFlag;
    else if (source == displayVelocityButton)
        velocityFlag = !velocityFlag;
    else if (source == singleStepButton)
        singleStepFlag ? (singleStepFlag = stepconnection = 0) : (singleStepFlag = 1);
    else if (source == stepperButton)
        stepconnection = 1;
    else
        return 0;
    return 1;
}

int User1::runControl(View* source)
{
    if (source == runButton)
        theModel->start_run();
    else if (source == stopButton)
        theModel->pause_run();
    else if (source == resetButton)
        theModel->restart_run();
    else
        return 0;
    return 1;
}

namespace {

// Shows a dialog just opened over the palette.
template <class D>
D* openOver(GrphWin* pallete, D* d)
{
    pallete->paintAllArea();
    d->paintAllArea();
    return d;
}

} // namespace

// Nothing in the main window asks which of these dialogs is open, so no
// pointer to one is kept: the window manager owns each from its creation
// and deletes it when it closes, and a kept pointer would then dangle.
int User1::dialogButton(View* source)
{
    PhysicsModel* m = theModel;
    if (source == objectButton)
        openOver(pallete, new ParticleDialog(this, m, Point(30, 100), 550, 300,
                                             title_text(TITLE_PARTICLE), 0, 0, 0, 1, 1));
    else if (source == fieldButton)
        openOver(pallete, new FieldDialog(this, m, Point(100, 100), 450, 300,
                                          title_text(TITLE_FIELD), 0, 0, 0, 1, 1));
    else if (source == forceButton)
        openOver(pallete, new ForceDialog(this, m, Point(100, 100), 460, 300,
                                          title_text(TITLE_FORCE), 0, 0, 0, 1, 1));
    else if (source == graphButton)
        openOver(pallete, new GraphDialog(this, m, Point(30, 100), 550, 330,
                                          title_text(TITLE_GRAPH), 0, 0, 0, 1, 1));
    else if (source == engButton)
        openOver(pallete, new EngineDialog(this, m, Point(150, 100), 400, 300,
                                           title_text(TITLE_NUMERICAL_METHOD), 0, 0, 0, 1, 1));
    else if (source == aboutButton)
        openOver(pallete, new AboutDialog(this, Point(150, 100), 400, 200, title_text(TITLE_ABOUT),
                                          0, 0, 0, 1, 1));
    else
        return 0;
    return 1;
}

// Only the file dialog opened last may answer: the other pointer is
// cleared, so a dialog built where an old one was freed can never be taken
// for it (SAVE would otherwise reload the old file over the user's edits).
void User1::openFileDialog(FDialog** opened, FDialog** other, TitleRow titleRow)
{
    *other = nullptr;
    saveThenQuit = nullptr;
    *opened = openOver(pallete, new FDialog(nullptr, Point(100, 150), 400, 300,
                                            title_text(titleRow), Fname, 0, 0, 0, 1, 1));
}

// The name arrives while the dialog and the directory it walked to still
// exist; the dialog then closes, so its pointer is let go.
void User1::fileChosen(View* source, const char* name)
{
    if (source == nullptr || theWinMgr.stackPosition(source) == 0)
        return;
    if (source == theLoadDialog) {
        theLoadDialog = nullptr;
        loadChosen(name);
    } else if (source == theSaveDialog) {
        theSaveDialog = nullptr;
        int quit = source == saveThenQuit;
        saveThenQuit = nullptr;
        if (saveChosen(name) && quit)
            leave(quitFromExit);
    }
}

void User1::message(const char* mes)
{
    MessageDialog* d = new MessageDialog(mes, this, Point(150, 150), 300, 200,
                                         title_text(TITLE_MESSAGE), 0, 0, 0, 1, 1);
    d->paintAllArea();
}

// A relative name is relative to the directory the file dialog walked to,
// which is current until the dialog closes: the file is opened by the name
// as it came, since a full path built from the directory's name cannot be
// opened where the directory lies deeper than the system's path limit. The
// name kept is relative to the starting directory when the file lies below
// it, else the full path, so that it names the same file for the next SAVE
// and in "kinema.srt".
int User1::keptName(const char* name, std::string* kept)
{
    if (dir_unusable_name(name)) {
        message(title_text(TITLE_GIVE_FILE_NAME));
        return 0;
    }
    std::string full = name;
    std::string here = name[0] == '/' ? "" : dir_current();
    if (!here.empty())
        full = (here == "/" ? "" : here) + "/" + name;
    std::string base = startDir == "/" ? "" : startDir;
    *kept = full;
    if (!base.empty() && full.compare(0, base.size() + 1, base + "/") == 0)
        *kept = full.substr(base.size() + 1);
    return 1;
}

void User1::loadChosen(const char* name)
{
    std::string kept;
    if (keptName(name, &kept) && load(name))
        setFname(kept.c_str());
}

int User1::saveChosen(const char* name)
{
    std::string kept;
    if (!keptName(name, &kept) || !save(name))
        return 0;
    setFname(kept.c_str());
    return 1;
}

// EXIT with a changed model asks first, as Escape does.
void User1::exitPressed()
{
    if (!leaving && modelChanged()) {
        ask(1);
        return;
    }
    leave(1);
}

// The start file is written only on the way out through EXIT: the program's
// escape key leaves it as it was. A FIFO or a device in its place is left
// alone: opening one to write would wait for a reader and hold the exit for
// ever.
void User1::writeStartFile()
{
    std::FILE* f = file_create_regular(START_FILE);
    if (f) {
        std::fprintf(f, "%s\n", Fname);
        std::fclose(f);
    }
}

// The window manager ends the program when the escape key reaches it.
void User1::leave(int fromExit)
{
    if (fromExit)
        writeStartFile();
    leaving = 1;
    theEventGenerator.storeGUIEvent(new KbdEvent(27, 0));
}

void User1::ask(int fromExit)
{
    quitFromExit = fromExit;
    theQuitDialog = new QuitDialog(this);
    theQuitDialog->paintAllArea();
}

int User1::mayExit()
{
    if (leaving)
        return 1;
    if (theQuitDialog) {
        theQuitDialog->goBack();
        return 0;
    }
    if (!modelChanged())
        return 1;
    ask(0);
    return 0;
}

// SAVE first opens the save dialog as SAVE does; the program ends once that
// dialog has saved the model, and not when it is left or the save fails.
void User1::quitAnswered(QuitDialog* dialog, QuitDialog::Answer answer)
{
    if (dialog != theQuitDialog)
        return;
    theQuitDialog = nullptr;
    if (answer == QuitDialog::QUIT_ANYWAY) {
        leave(quitFromExit);
    } else if (answer == QuitDialog::SAVE_FIRST) {
        openFileDialog(&theSaveDialog, &theLoadDialog, TITLE_SAVE_MODEL);
        saveThenQuit = theSaveDialog;
    }
}

int User1::idleProcess()
{
    if (Client::idleProcess() == 1)
        return 1;
    int idle = advance();
    showTime();
    return idle;
}

// The model's time in the world window's title, so that a run is seen to go
// on (or to stand) whatever window is on top; at time 0 the title is the
// plain one.
void User1::showTime()
{
    std::string title = title_text(TITLE_WORLD);
    if (theModel->time_counter != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "  %s %.2f", title_text(TITLE_MODEL_TIME),
                      theModel->time_counter);
        title += buffer;
    }
    if (title != win->getTitle())
        win->setTitle(title.c_str());
}

// One active turn: a step of the model (in single-step mode only when one
// was asked for) and its drawing; 1 when nothing was done.
int User1::advance()
{
    if (singleStepFlag == 1) {
        if (stepconnection != 1)
            return 1;
        stepconnection = 0;
    }
    if (theModel->simulation_stage == STAGE_RUNNING) {
        theModel->oneMoreStep();
        if (theModel->stop_event)
            runStopped();
    }
    if (theModel->simulation_stage == STAGE_RUNNING) {
        // A strobe interval shortened while running holds from now: the
        // instant the old one set is never waited for.
        if (theModel->strobetime > theModel->time_counter + theModel->strobeinterval)
            theModel->strobetime = theModel->time_counter + theModel->strobeinterval;
        if (theModel->strobeflag != 1) {
            screenOutput();
        } else if (theModel->time_counter >= theModel->strobetime) {
            screenOutput();
            theModel->strobetime = theModel->strobetime + theModel->strobeinterval;
            // Instants left behind while the strobe was off (or while steps
            // were longer than the interval) are not made up for by drawing
            // every step: the next one is an interval after this drawing.
            if (theModel->strobetime < theModel->time_counter)
                theModel->strobetime = theModel->time_counter + theModel->strobeinterval;
        }
    }
    return 0;
}

// When a graph's formula fails, the model has stopped and gone back to its
// start: the particles are not drawn then, so the picture keeps where the
// run was when the error came (and the drawing memory still matches it).
void User1::screenOutput()
{
    ++drawings;
    drawStage(2);
    theModel->calcUpdateAllGraphs();
    if (theModel->simulation_stage == STAGE_STOPPED)
        return;
    drawParticles();
}

// The stop condition has paused the run at its instant: that state is
// drawn whatever the strobe says, and a message names the particle and
// the time. RUN goes on from there.
void User1::runStopped()
{
    screenOutput();
    if (theModel->simulation_stage != STAGE_PAUSED)
        return;
    char text[200];
    std::snprintf(text, sizeof text, "%s %.60s\n%s %.9g", title_text(TITLE_STOPPED_BY),
                  theModel->stop_particle.c_str(), title_text(TITLE_STOPPED_AT),
                  theModel->stop_time);
    message(text);
}

// Each particle's old point and the arrows the last drawing drew are erased
// before the new ones are drawn; a trail cut by an erased arrow gets its
// point back.
void User1::drawParticles()
{
    eraseVanished();
    drawn.clear();
    for (Particle* p = theModel->headParticle; p; p = p->nextParticle) {
        float scale_mass = static_cast<float>(p->f_scale * p->m);
        int colour = p->draw_color();
        float pt[4], vpt[4], fpt[4];
        point(pt, p->previousx, p->previousy, p->previousz);
        point(vpt, p->previousvx, p->previousvy, p->previousvz);
        point(fpt, p->previousfx, p->previousfy, p->previousfz);
        eraseDrawing(pt, vpt, fpt);
        if (traceFlag == 1)
            world->setDisplayPoint(pt, colour);
        p->previousx = p->x;
        p->previousy = p->y;
        p->previousz = p->z;
        p->previousvx = p->vx * p->v_scale + p->x;
        p->previousvy = p->vy * p->v_scale + p->y;
        p->previousvz = p->vz * p->v_scale + p->z;
        p->previousfx = scale_mass * p->fx + p->x;
        p->previousfy = scale_mass * p->fy + p->y;
        p->previousfz = scale_mass * p->fz + p->z;
        Drawn d = {p, {}, {}, {}};
        point(d.pt, p->x, p->y, p->z);
        point(d.vpt, p->previousvx, p->previousvy, p->previousvz);
        point(d.fpt, p->previousfx, p->previousfy, p->previousfz);
        if (velocityFlag == 1)
            world->setDisplayLine(d.vpt, d.pt, 14);
        if (forceFlag == 1)
            world->setDisplayLine(d.fpt, d.pt, 3);
        world->setDisplayPoint(d.pt, colour);
        drawn.push_back(d);
    }
    drawnVelocity = velocityFlag;
    drawnForce = forceFlag;
    drawnLists = theModel->engine().lists_generation();
}

// The trails go at once: the picture starts afresh with the stage and what
// the last drawing drew of every particle still there, its point and
// arrows, which the next drawing erases as usual.
void User1::dropTrails()
{
    world->clear();
    Rect r = world->getArea();
    world->areaS(&r);
    world->paintVisible(r);
    drawStage(2);
    for (const Drawn& d : drawn) {
        if (!stillDrawn(d))
            continue;
        float pt[4], vpt[4], fpt[4];
        std::copy(d.pt, d.pt + 4, pt);
        std::copy(d.vpt, d.vpt + 4, vpt);
        std::copy(d.fpt, d.fpt + 4, fpt);
        if (drawnVelocity == 1)
            world->setDisplayLine(vpt, pt, 14);
        if (drawnForce == 1)
            world->setDisplayLine(fpt, pt, 3);
        world->setDisplayPoint(pt, d.particle->draw_color());
    }
}

// A particle of the last drawing that is still in the model, where that
// drawing left it (a new particle built where a deleted one lay starts with
// a drawing memory of its own).
int User1::stillDrawn(const Drawn& d) const
{
    for (const Particle* p = theModel->headParticle; p; p = p->nextParticle)
        if (p == d.particle) {
            float now[4];
            point(now, p->previousx, p->previousy, p->previousz);
            return std::equal(now, now + 3, d.pt);
        }
    return 0;
}

void User1::eraseDrawing(const float* pt, const float* vpt, const float* fpt)
{
    float a[4], v[4], f[4];
    std::copy(pt, pt + 4, a);
    std::copy(vpt, vpt + 4, v);
    std::copy(fpt, fpt + 4, f);
    if (traceFlag == 0)
        world->setDisplayPoint(a, 0);
    if (drawnVelocity == 1)
        world->setDisplayLine(v, a, 0);
    if (drawnForce == 1)
        world->setDisplayLine(f, a, 0);
}

// A particle deleted since the last drawing leaves its point and arrows:
// they are erased from what that drawing kept. A new particle built where
// a deleted one lay is told apart by its drawing memory, which starts
// afresh.
void User1::eraseVanished()
{
    if (theModel->engine().lists_generation() == drawnLists)
        return;
    std::unordered_set<const Particle*> alive;
    for (const Particle* p = theModel->headParticle; p; p = p->nextParticle)
        alive.insert(p);
    for (const Drawn& d : drawn) {
        const Particle* p = d.particle;
        float now[4];
        if (alive.count(p))
            point(now, p->previousx, p->previousy, p->previousz);
        if (!alive.count(p) || !std::equal(now, now + 3, d.pt))
            eraseDrawing(d.pt, d.vpt, d.fpt);
    }
}

namespace {

struct Segment {
    float a[3], b[3];
};

// The axes, the cube's twelve edges and the three axis letters, in the
// order they are drawn.
const Segment STAGE[] = {
    {{0, 0, 0}, {50, 0, 0}},
    {{0, 0, 0}, {0, 50, 0}},
    {{0, 0, 0}, {0, 0, 50}},
    {{-100, -100, -100}, {100, -100, -100}}, // a0-a1
    {{100, -100, -100}, {100, -100, 100}},   // a1-a5
    {{100, -100, 100}, {-100, -100, 100}},   // a5-a3
    {{-100, -100, 100}, {-100, -100, -100}}, // a3-a0
    {{-100, 100, -100}, {100, 100, -100}},   // a2-a4
    {{100, 100, -100}, {100, 100, 100}},     // a4-a6
    {{100, 100, 100}, {-100, 100, 100}},     // a6-a7
    {{-100, 100, 100}, {-100, 100, -100}},   // a7-a2
    {{-100, -100, -100}, {-100, 100, -100}}, // a0-a2
    {{100, -100, -100}, {100, 100, -100}},   // a1-a4
    {{100, -100, 100}, {100, 100, 100}},     // a5-a6
    {{-100, -100, 100}, {-100, 100, 100}},   // a3-a7
    {{45, 10, 0}, {50, 5, 0}},               // X
    {{45, 5, 0}, {50, 10, 0}},
    {{-10, 50, 0}, {-7.5f, 47.5f, 0}}, // Y
    {{-10, 45, 0}, {-5, 50, 0}},
    {{-10, 10, 50}, {-5, 10, 50}}, // Z
    {{-5, 10, 50}, {-10, 5, 50}},
    {{-10, 5, 50}, {-5, 5, 50}},
};

} // namespace

void User1::drawStage(int croma)
{
    for (const Segment& s : STAGE) {
        float a[4] = {s.a[0], s.a[1], s.a[2], 1.0f};
        float b[4] = {s.b[0], s.b[1], s.b[2], 1.0f};
        world->setDisplayLine(a, b, croma);
    }
}

namespace {

// A window minimised or maximised is kept at the place it comes back to.
WindowPlace placeOf(GrphWin* w)
{
    Rect r = w->normalArea();
    WindowPlace p = {r.left, r.top, r.width(), r.height()};
    return p;
}

void place(GrphWin* w, const WindowPlace& p)
{
    w->placeNormal(Point(p.x, p.y), p.width, p.height);
}

} // namespace

TitleRow load_failure_row(ModelFileStatus status)
{
    return status == MODEL_FILE_NOT_KINEMAX ? TITLE_NOT_A_MODEL : TITLE_NO_SUCH_FILE;
}

TitleRow save_failure_row(ModelSaveStatus status)
{
    switch (status) {
    case MODEL_FILE_IS_DIRECTORY:
        return TITLE_SAVE_IS_DIRECTORY;
    case MODEL_FILE_NOT_PLAIN:
        return TITLE_SAVE_NOT_PLAIN;
    case MODEL_FILE_READ_ONLY:
        return TITLE_SAVE_READ_ONLY;
    case MODEL_FILE_DISK_FULL:
        return TITLE_SAVE_DISK_FULL;
    case MODEL_FILE_NO_PERMISSION:
        return TITLE_SAVE_NO_PERMISSION;
    case MODEL_FILE_NO_FOLDER:
        return TITLE_SAVE_NO_FOLDER;
    default:
        return TITLE_SAVE_FAILED;
    }
}

// The file is written whole or not at all: a failed save leaves the old
// file as it was and says why in a message window.
int User1::save(const char* n)
{
    ModelFileHead head = {placeOf(win), placeOf(pallete)};
    ModelSaveStatus saved = save_model_file(n, *theModel, head);
    if (saved != MODEL_FILE_SAVED) {
        message(title_text(save_failure_row(saved)));
        return 0;
    }
    setFname(n);
    keepRendering(1);
    return 1;
}

// The name is taken only from a file that is a model; the windows go where
// the file puts them, kept on the screen. The world view starts empty, as
// a repaint shows it: nothing the model before drew belongs to this one.
int User1::load(const char* n)
{
    ModelFileHead head = {placeOf(win), placeOf(pallete)};
    ModelFileStatus status = load_model_file(n, *theModel, &head, file_open_regular);
    if (status != MODEL_FILE_READ) {
        message(title_text(load_failure_row(status)));
        return 0;
    }
    setFname(n);
    world->clear();
    drawn.clear();
    place(win, head.world);
    place(pallete, head.palette);
    keepRendering(1);
    return 1;
}

// The model rendered by the one model writer, into memory. Without the
// places the head holds zeros, so that only the contents are compared.
int User1::rendering(int withPlaces, std::string* text)
{
    ModelFileHead head = {};
    if (withPlaces)
        head = {placeOf(win), placeOf(pallete)};
    return file_render([&](std::FILE* f) { write_model_file(f, *theModel, head); }, text);
}

void User1::keepRendering(int withPlaces)
{
    hasFile = withPlaces;
    if (!rendering(withPlaces, &keptRendering))
        keptRendering.clear();
}

// A rendering that cannot be made counts as a change: asking once too
// often costs a click, not a model.
int User1::modelChanged()
{
    std::string now;
    if (!rendering(hasFile, &now))
        return 1;
    return now != keptRendering;
}
