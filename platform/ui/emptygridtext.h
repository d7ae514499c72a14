// The text a grid shows over its empty data area, as the original grids
// did: "cxSGridNoDataInfoText" of the module's translations. Without a
// translation the area stays blank, as it always has here.
#pragma once

#include <QLabel>

class QAbstractItemView;

namespace korva::ui {

class EmptyGridText : public QLabel
{
    Q_OBJECT
public:
    static constexpr char key[] = "cxSGridNoDataInfoText";

    // A child of grid's data area, following its model's rows.
    explicit EmptyGridText(QAbstractItemView *grid);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_grid;
};

} // namespace korva::ui
