/*
 * Passes Down and Page Down from the search widget to the grid through an event filter. The filter
 * is a child of that widget and is deleted with it; the grid is held by a guarded pointer, tested
 * on each key press because the grid may be gone first.
 */
#include "lookup/searchtogridkeys.h"

#include "lookup/lookupwidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace korva::lookup {

SearchToGridKeys::SearchToGridKeys(QWidget *search, QTableView *grid)
    : QObject(search), m_grid(grid)
{
    search->installEventFilter(this);
}

bool SearchToGridKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_grid || !m_grid->isEnabled() || !m_grid->isVisible())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keypad keys count as plain; a key with Ctrl, Shift or Alt stays with the search widget.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Down:
        m_grid->setFocus(Qt::OtherFocusReason);
        selectGridRow(m_grid, 0);
        return true;
    case Qt::Key_PageDown: {
        m_grid->setFocus(Qt::OtherFocusReason);
        if (!m_grid->currentIndex().isValid())
            selectGridRow(m_grid, 0);
        QKeyEvent page(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &page);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace korva::lookup
