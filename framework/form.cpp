/*
 * Gives dialogs a form's life cycle on top of Qt's events: FormCreate on polishing, FormShow on
 * each showing made by the program, and FormKeyPress ahead of the focused control. Key preview
 * works through an event filter on the whole application, so the filter must pick out its own
 * window's keys. Handlers run inside ui::guarded, because Qt's event code is no place for
 * exceptions to pass through.
 */
#include "framework/form.h"

#include "platform/ui/guard.h"
#include "platform/ui/modulewindow.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTextEdit>

namespace korva::framework {

Form::Form(QWidget *parent)
    : QDialog(parent)
{
    ui::prepareModuleWindow(this);
}

Form::~Form()
{
    setKeyPreview(false);
}

void Form::FormCreate(QObject *) {}

void Form::FormShow(QObject *) {}

void Form::FormKeyPress(QObject *, QChar &) {}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    // A module unloaded late may outlive the process's application object.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (on)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

void Form::setBorderIcons(bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    // Replaces all the flags, and Qt hides a visible window when they change, so this belongs
    // before the window is shown.
    setWindowFlags(flags);
}

void Form::setSizeable(bool sizeable)
{
    if (sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Freezes the size of this moment, so any resize() has to come first. The branch above
        // undoes it by opening both limits again.
        setFixedSize(size());
    }
}

void Form::setFormFont(const QColor &color)
{
    setFont(ui::formFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

bool Form::event(QEvent *event)
{
    // Qt polishes a widget before it is first shown, so FormCreate comes ahead of FormShow.
    if (event->type() == QEvent::Polish)
        ui::guarded(this, [this] { FormCreate(this); });
    return QDialog::event(event);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done after QDialog's own handling, which may place the window too, and only once, so a
    // window the user moved stays there when shown again. On a 1920x1040 area a 400x300 frame goes
    // to 760,370.
    if (m_centreOnScreen && !m_centred && screen()) {
        m_centred = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    // Spontaneous events come from the window system, such as a restore after minimizing, and must
    // not run FormShow again.
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(this); });
}

// The character a key press types, as the key-press handlers see it: Enter
// is 13, keys that type nothing give a null character.
static QChar typedCharacter(const QKeyEvent *event)
{
    // Shift and the keypad only change which character is typed; with any other modifier, as in
    // Ctrl+S, the key is a command and gives null.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(13);
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Only at the focused control: a key ignored there travels on to its
        // parents, and is not previewed a second time.
        if (widget->window() == this && widget == focusWidget()) {
            QChar key = typedCharacter(static_cast<QKeyEvent *>(event));
            if (!key.isNull()) {
                // Stays false when the handler throws, so a key whose handling failed is
                // swallowed, as is one the handler set to null.
                bool handled = false;
                ui::guarded(this, [&] {
                    FormKeyPress(this, key);
                    handled = true;
                });
                if (!handled || key.isNull()) {
                    event->accept();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::processWaitingMessages()
{
    // Repaints and timers run, while clicks and keys stay queued, so the user cannot start
    // something else in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

static void selectNextColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // With no current cell the search starts at -1, so the first step tries column 0.
    int column = current.isValid() ? current.column() : -1;
    const int columns = model->columnCount();
    // Wraps within the row and skips hidden columns: of four columns with 0 hidden, column 3 leads
    // to 1. The step limit ends the search when all are hidden.
    for (int step = 0; step < columns; ++step) {
        column = column + 1 < columns ? column + 1 : 0;
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

// Makes Enter act as Tab. Multi-line editors keep the key for their line break; elsewhere it is
// set to null, which makes eventFilter() swallow it when this is called from FormKeyPress.
void Form::applyEnterRule(QChar &key)
{
    if (key != QChar(13))
        return;
    QWidget *active = focusWidget();
    if (auto *grid = qobject_cast<QTableView *>(active)) {
        selectNextColumn(grid); // the grid still gets the key
        return;
    }
    if (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active))
        return;
    key = QChar();
    focusNextChild();
}

// Makes the focused control run its exit handling now, and tells whether it let go. A
// DateTypingEdit holding an unfinished date takes the focus back, which gives false. With nothing
// focused there is nothing to leave, so the answer is true.
bool leaveActiveControl(QWidget *window)
{
    QWidget *active = window->focusWidget();
    if (!active)
        return true;
    ui::ExceptionCapture exitErrors;
    active->clearFocus();
    // Comes before the focus test, so an error from the exit handling reaches the caller instead
    // of a plain true or false.
    exitErrors.rethrow();
    return !active->hasFocus();
}

} // namespace korva::framework
