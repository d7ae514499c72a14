// Links a query to the controls that show it.
#pragma once

#include <QObject>
#include <QPointer>

namespace korva::data {

class Query;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *query)
    {
        m_dataSet = query;
        emit dataSetChanged();
    }

signals:
    void dataSetChanged();

private:
    QPointer<Query> m_dataSet;
};

} // namespace korva::data
