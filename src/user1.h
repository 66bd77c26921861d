// User1: the main window, the program's one client. It builds the world
// window and the control palette, owns the model, answers every control,
// opens the dialogs, loads and saves models, remembers the last model file
// in "kinema.srt", and in its idle turns advances and draws the simulation.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialog/quitdlg.h"
#include "model/modelfile.h"
#include "titles.h"
#include "toolkit/client.h"
#include "toolkit/winmgr.h"

class Board;
class Button;
class Display;
class FDialog;
class GrphWin;
class Particle;
class PhysicsModel;
class ToggleButton;
class labelBox;
class scrollBar;
class View;
class winPanel;
struct User1Hooks;

// The rows of the text table that tell the user why a load or a save
// failed; the model names the failure, the main window shows these.
TitleRow load_failure_row(ModelFileStatus status);
TitleRow save_failure_row(ModelSaveStatus status);

// The smallest zoom factor: halving stops here, so zooming out always
// brings the picture back (a float halved about 150 times would be 0).
const float MIN_DISPLAY_SCALE = 1.0f / (1 << 20);

class User1 : public Client, public ExitGuard, public QuitDialog::Listener {
public:
    // Builds both windows, their controls and the model; prd is the period
    // of the idle work (2 for the program).
    explicit User1(int prd);
    // The model and the windows stay: the window manager owns the windows,
    // and the model lives for the whole run.
    ~User1() override;
    User1(const User1&) = delete;
    User1& operator=(const User1&) = delete;

    void handleEvent(const Event& action) override;
    // One idle turn: 1 when nothing was done, 0 after an active turn.
    int idleProcess() override;
    // Draws the stage, updates the graphs, erases and redraws every particle.
    void screenOutput();
    void runStopped();
    // Draws the axes, the cube and the axis letters in colour croma.
    void drawStage(int croma);

    // Reads and writes a model file; n is used as given and becomes the
    // current name. 1 on success; a failure is shown in a message window.
    int load(const char* n);
    int save(const char* n);
    // The name a user chose in a file dialog or gave on the command line:
    // a blank or wildcard name is refused with a message, a relative one is
    // taken from the current directory, then the model is loaded or saved.
    void loadChosen(const char* name);
    // 1 when the model was saved.
    int saveChosen(const char* name);
    void setFname(const char* onoma);
    const char* getFname() const { return Fname; }

    PhysicsModel* getModel() const { return theModel; }
    Display* getWorld() const { return world; }
    GrphWin* getWorldWindow() const { return win; }
    GrphWin* getPalette() const { return pallete; }
    float getDisplayScale() const { return hold_display_scale; }
    int getTraceFlag() const { return traceFlag; }
    int getForceFlag() const { return forceFlag; }
    int getVelocityFlag() const { return velocityFlag; }
    int getSingleStepFlag() const { return singleStepFlag; }
    int getStepConnection() const { return stepconnection; }
    FDialog* getLoadDialog() const { return theLoadDialog; }
    FDialog* getSaveDialog() const { return theSaveDialog; }
    // The drawings made by screenOutput since the start (tests, benchmarks).
    long getDrawings() const { return drawings; }

    // Whether SAVE would now write something other than what the model was
    // loaded from or last saved as (the windows' places included). A new
    // model never loaded or saved counts only its contents, not the places.
    int modelChanged();
    // Escape reached the window manager: a changed model is not left
    // without asking; Escape while the question is open goes back.
    int mayExit() override;
    void quitAnswered(QuitDialog* dialog, QuitDialog::Answer answer) override;
    QuitDialog* getQuitDialog() const { return theQuitDialog; }

private:
    float hold_display_scale;
    PhysicsModel* theModel; // owned, destroyed with the main window
    // The widgets are owned by the view trees of their windows, the windows
    // and dialogs by the window manager: these pointers only name them.
    Display* world;
    Button* fieldviewButton;
    Button* zoomin;
    Button* zoomout;
    Button* loadButton;
    Button* objectButton;
    Button* fieldButton;
    Button* forceButton;
    Button* graphButton;
    Button* engButton;
    Button* aboutButton;
    Button* saveButton;
    Button* exitButton;
    FDialog* theLoadDialog;
    FDialog* theSaveDialog;
    GrphWin* win;
    GrphWin* pallete;
    scrollBar* scrz;
    scrollBar* scry;
    scrollBar* scrx;
    Button* runButton;
    Button* stopButton;
    Button* resetButton;
    Button* stepperButton;
    ToggleButton* displayTraceButton;
    ToggleButton* displayForceButton;
    ToggleButton* displayVelocityButton;
    ToggleButton* singleStepButton;
    labelBox* xtext;
    labelBox* ytext;
    Board* brd2;
    int traceFlag;
    int forceFlag;
    int velocityFlag;
    int singleStepFlag;
    int stepconnection;
    // Whether the last drawing drew the velocity and the force arrows: the
    // next one erases what was drawn, so an arrow switched off goes at the
    // next step instead of staying in the kept picture for good.
    int drawnVelocity;
    int drawnForce;
    // What the last drawing drew of each particle, so that one deleted
    // since is erased as well: its own drawing memory went with it.
    struct Drawn {
        const Particle* particle;
        float pt[4], vpt[4], fpt[4];
    };
    std::vector<Drawn> drawn;
    unsigned long drawnLists; // the model's list generation at that drawing
    char* Fname;              // owned
    long drawings;
    std::string startDir;              // where the program started: file names are kept
                                       // relative to it when they lie below it
    std::unique_ptr<User1Hooks> hooks; // the model's links to the windows
    // What SAVE wrote or LOAD read, as the model writer renders the model
    // then; the places are in it once the model has a file.
    std::string keptRendering;
    int hasFile;
    // The question before leaving, while it is open (the window manager
    // owns it); whether EXIT asked it, so that the start file is written;
    // the save dialog its SAVE answer opened; and a leave agreed to.
    QuitDialog* theQuitDialog;
    int quitFromExit;
    FDialog* saveThenQuit;
    int leaving;

    void readStartFile();
    void buildWorldWindow();
    void buildWorldControls(winPanel* pan);
    void buildPalette();
    void rotate(scrollBar* source, int distance);
    void zoom(float factor);
    void renewWorld();
    void buttonPressed(View* source);
    int runControl(View* source);
    int displaySwitch(View* source);
    int dialogButton(View* source);
    void openFileDialog(FDialog** opened, FDialog** other, TitleRow titleRow);
    void fileChosen(View* source, const char* name);
    void exitPressed();
    void writeStartFile();
    void leave(int fromExit);
    void ask(int fromExit);
    int rendering(int withPlaces, std::string* text);
    void keepRendering(int withPlaces);
    void message(const char* text);
    int keptName(const char* name, std::string* kept);
    void drawParticles();
    void eraseDrawing(const float* pt, const float* vpt, const float* fpt);
    void eraseVanished();
    void dropTrails();
    int advance();
    void showTime();
    int stillDrawn(const Drawn& d) const;
};
