/*
 * Fills a combo box from a query, one item per row in row order, with the key as item data. That
 * order links the two: item 0 is record 1, and moving the query relies on it. The list is rebuilt
 * when the query opens or the source gets another data set.
 */
#include "framework/dblookupcombobox.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

namespace korva::framework {

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        moveQueryTo(index);
        emit closeUp();
    });
}

void DBLookupComboBox::setListSource(data::DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    const auto attach = [this] {
        if (data::Query *q = query())
            connect(q, &data::Query::afterOpen, this, &DBLookupComboBox::reload, Qt::UniqueConnection);
        // Read at once as well, since the query may already be open and would then send no
        // afterOpen.
        reload();
    };
    connect(source, &data::DataSource::dataSetChanged, this, attach);
    attach();
}

data::Query *DBLookupComboBox::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DBLookupComboBox::reload()
{
    // Taken before clear(), which drops the item data, so the choice can be restored by key even
    // if its row has moved.
    const QVariant chosen = KeyValue();
    const QSignalBlocker quiet(this);
    clear();
    data::Query *q = query();
    if (!q || !q->isActive() || m_keyField.isEmpty() || m_listField.isEmpty())
        return;
    const int rows = q->recordCount();
    const int key = q->fieldByName(m_keyField).index();
    data::Field &list = q->fieldByName(m_listField);
    for (int row = 0; row < rows; ++row)
        addItem(list.displayTextOf(q->valueAt(row, list.index())), q->valueAt(row, key));
    setCurrentIndex(chosen.isNull() ? -1 : findData(chosen));
}

void DBLookupComboBox::SetKeyValue(const QVariant &key)
{
    int index = -1;
    // Keys are compared as numbers, so an int 7 finds a 7.0 from the database; the first match
    // wins.
    for (int i = 0; i < count() && index < 0; ++i)
        if (!key.isNull() && itemData(i).toDouble() == key.toDouble())
            index = i;
    setCurrentIndex(index);
    // Setting the index from code does not emit activated, so the query is moved here, and
    // closeUp() is not sent.
    moveQueryTo(index);
}

void DBLookupComboBox::moveQueryTo(int index)
{
    data::Query *q = query();
    if (index >= 0 && q && q->isActive())
        q->setRecNo(index + 1);
}

} // namespace korva::framework
