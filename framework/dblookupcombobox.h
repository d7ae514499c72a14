// A drop-down list of a query's rows, shown by one field (ListField) and
// chosen by another (KeyField). Choosing an item, by the user or through
// SetKeyValue, moves the query to its row; closeUp() follows each choice the
// user makes, from the list or with the keys. The items are read again
// whenever the query opens.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data

namespace korva::framework {

class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void setListSource(data::DataSource *source);
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString &field) { m_keyField = field; }
    QString ListField() const { return m_listField; }
    void setListField(const QString &field) { m_listField = field; }

    // Null while nothing is chosen.
    QVariant KeyValue() const { return currentData(); }
    // A key the list lacks chooses nothing.
    void SetKeyValue(const QVariant &key);

signals:
    void closeUp();

private:
    data::Query *query() const;
    void reload();
    void moveQueryTo(int index);

    QPointer<data::DataSource> m_source;
    QString m_keyField;
    QString m_listField;
};

} // namespace korva::framework
