// Down and Page Down in a search box go on into the grid below it, as they
// would in a list: Down to its first row, Page Down a page further.
#pragma once

#include <QObject>
#include <QPointer>

class QTableView;
class QWidget;

namespace korva::lookup {

class SearchToGridKeys : public QObject
{
    Q_OBJECT
public:
    SearchToGridKeys(QWidget *search, QTableView *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QTableView> m_grid;
};

} // namespace korva::lookup
