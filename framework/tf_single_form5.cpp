#include "framework/tf_single_form5.h"

#include "framework/speedbutton.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace korva::framework {

using ui::connectGuarded;
using ui::guarded;

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderIcons(true, false);
    setSizeable(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = createSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                               QStringLiteral("Fechar a tela"));
    addToToolBar(B_Sair);
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu3->addAction(Sair1);
    // The menu belongs to the window, so its shortcut works wherever the focus is.
    addAction(Sair1);
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connectGuarded(this, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    // Key preview: the window sees each key before the focused control.
    qApp->installEventFilter(this);
}

TF_Single_Form5::~TF_Single_Form5()
{
    qApp->removeEventFilter(this);
    guarded(this, [this] { TF_Single_Form5::FormDestroy(this); });
}

void TF_Single_Form5::FormCreate(QObject *)
{
    // Paints and other waiting window messages only: user input processed
    // here would re-enter the code that is creating this window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != QChar(13))
        return;
    QWidget *active = focusWidget();
    if (auto *grid = qobject_cast<QTableView *>(active)) {
        selectNextColumn(grid); // the grid still gets the key
        return;
    }
    if (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active))
        return;
    Key = QChar();
    focusNextChild();
}

void TF_Single_Form5::selectNextColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    const int columns = model->columnCount();
    for (int step = 0; step < columns; ++step) {
        column = column + 1 < columns ? column + 1 : 0;
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->click();
}

bool TF_Single_Form5::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        guarded(this, [this] { FormCreate(this); });
    return TF_Global_Form5::event(event);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(this); });
}

// The character a key press types, as the key-press handlers see it: Enter
// is 13, keys that type nothing give a null character.
static QChar typedCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(13);
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Only at the focused control: a key ignored there travels on to its
        // parents, and is not previewed a second time.
        if (widget->window() == this && widget == focusWidget()) {
            QChar key = typedCharacter(static_cast<QKeyEvent *>(event));
            if (!key.isNull()) {
                bool handled = false;
                guarded(this, [&] {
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
    return TF_Global_Form5::eventFilter(watched, event);
}

} // namespace korva::framework
