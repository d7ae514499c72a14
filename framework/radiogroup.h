// A captioned group of radio buttons holding one choice, its ItemIndex (-1
// for none). changed() follows every change of the choice, made by the user
// or by code; clicked() only the user's clicks, after changed().
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace korva::framework {

class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items,
               Qt::Orientation orientation = Qt::Horizontal);

    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index);
    int count() const;
    QRadioButton *button(int index) const;

signals:
    void changed(int index);
    void clicked(int index);

private:
    QButtonGroup *m_buttons;
    int m_index = -1;
};

} // namespace korva::framework
