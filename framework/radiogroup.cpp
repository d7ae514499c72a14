/*
 * Builds a row or column of radio buttons whose ids are their positions in the list, and keeps the
 * chosen id in one index. Clicks and SetItemIndex() both work by checking a button; the toggle
 * handler turns that into the new index and one changed() signal. Clearing the choice is the one
 * case that sets the index directly.
 */
#include "framework/radiogroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace korva::framework {

RadioGroup::RadioGroup(QWidget *parent, const QString &name, const QString &caption, const QStringList &items,
                       Qt::Orientation orientation)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(8, 2, 8, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    // Going from 0 to 2 toggles two buttons: 0 reports unchecked and is ignored, 2 reports checked
    // and sets the index.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != m_index) {
            m_index = id;
            emit changed(id);
        }
    });
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::SetItemIndex(int index)
{
    if (index == m_index)
        return;
    if (QAbstractButton *target = m_buttons->button(index)) {
        target->setChecked(true);
        return;
    }
    // No button for the index: none is chosen.
    if (QAbstractButton *checked = m_buttons->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // this step.
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
    m_index = -1;
    emit changed(-1);
}

int RadioGroup::count() const
{
    return int(m_buttons->buttons().size());
}

QRadioButton *RadioGroup::button(int index) const
{
    return static_cast<QRadioButton *>(m_buttons->button(index));
}

} // namespace korva::framework
