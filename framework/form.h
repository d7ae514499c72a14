// The window class every form of the module starts from: a dialog whose
// life events reach overridable handlers, each run through the guard.
// FormCreate runs once, when the window is first polished (on its first
// trip through the event loop or its first show, whichever comes first), so
// it sees the whole descendant built; FormShow runs on every show;
// FormKeyPress, with key preview on, sees each character typed anywhere in
// the window before the focused control does.
#pragma once

#include <QChar>
#include <QColor>
#include <QDialog>

namespace korva::framework {

class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    // A null Key swallows the character.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

protected:
    void setKeyPreview(bool on);
    // Window icons beside the caption; the close icon comes with the system menu.
    void setBorderIcons(bool minimize, bool maximize);
    // A sizeable window keeps its current size but may be resized.
    void setSizeable(bool sizeable);
    // Centred on the screen at the first show, not over the owner as a dialog would be.
    void setCentredOnScreen(bool centred) { m_centreOnScreen = centred; }
    // The windows' font, "MS Sans Serif" of 11 pixels, written in color.
    void setFormFont(const QColor &color);

    // Enter as Tab, the rule of the module's dialog windows: Enter moves to
    // the next control and types nothing; in a grid it selects the next
    // column (wrapping to the first) and still reaches the grid; a multi-line
    // text keeps it. Every other character passes untouched.
    void applyEnterRule(QChar &key);

    // Lets paints and other waiting window messages through; user input
    // processed here would re-enter the code that is creating the window.
    static void processWaitingMessages();

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_keyPreview = false;
    bool m_centreOnScreen = false;
    bool m_centred = false;
};

// Takes the focus from the window's focused control, which runs its exit
// handling now. An error raised there is rethrown here; false when the
// control kept the focus (a value it refuses to leave with).
bool leaveActiveControl(QWidget *window);

} // namespace korva::framework
