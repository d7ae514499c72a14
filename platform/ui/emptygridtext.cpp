/*
 * Lays a label over a grid's viewport and shows it while the model has no rows. The constructor
 * subscribes to the model's row changes and filters the viewport's events. Both paths end in
 * refresh, which works out text, geometry and visibility anew.
 */
#include "platform/ui/emptygridtext.h"

#include "platform/ui/moduleapplication.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>

namespace korva::ui {

EmptyGridText::EmptyGridText(QAbstractItemView *grid)
    : QLabel(grid->viewport()), m_grid(grid)
{
    setObjectName(QStringLiteral("EmptyGridText"));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setMargin(4);
    // Clicks pass through to the viewport beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->viewport()->installEventFilter(this);
    // Only the model set at this moment is connected, so the grid needs its model before the label
    // is built.
    if (QAbstractItemModel *model = grid->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyGridText::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyGridText::refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyGridText::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyGridText::refresh);
    }
    refresh();
}

void EmptyGridText::refresh()
{
    const QString text = ModuleApplication::instance()->localizedText(QString::fromLatin1(key), {});
    const bool empty = !m_grid->model() || m_grid->model()->rowCount() == 0;
    setText(text);
    setGeometry(m_grid->viewport()->rect());
    setVisible(empty && !text.isEmpty());
}

bool EmptyGridText::eventFilter(QObject *watched, QEvent *event)
{
    // The label is in no layout, so it has to follow the viewport's size itself.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        refresh();
    return QLabel::eventFilter(watched, event);
}

} // namespace korva::ui
