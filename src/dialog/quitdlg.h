// QuitDialog: the question asked before the program ends with a changed
// model: save it first, quit without saving, or go back. It looks like the
// message window and is modal like it; the answer goes to its listener.
#pragma once
#include "toolkit/grphwin.h"

class Button;
class MessageText;
class winPanel;

class QuitDialog : public GrphWin {
public:
    enum Answer { SAVE_FIRST, QUIT_ANYWAY, GO_BACK };

    // Hears the answer, once, as the dialog asks to be closed.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void quitAnswered(QuitDialog* dialog, Answer answer) = 0;
    };

    // At (150, 150), 300 x 200, titled "EXIT", on top; listener is only
    // named and must outlive the dialog.
    explicit QuitDialog(Listener* listener);
    ~QuitDialog() override;

    void handleEvent(const Event& action) override;
    // Closes the dialog as its BACK button does.
    void goBack();

    Button* getSaveButton() const { return saveButton; }
    Button* getQuitButton() const { return quitButton; }
    Button* getBackButton() const { return backButton; }
    MessageText* getQuestion() const { return question; }

private:
    Listener* listener; // named only
    int answered;
    // Children of pan, and pan of the dialog; these only name them.
    Button* saveButton;
    Button* quitButton;
    Button* backButton;
    MessageText* question;
    winPanel* pan;

    void answer(Answer a);
};
