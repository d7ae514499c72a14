// A database file with the shipping lines and slaughter lots a report test
// needs, queries on it, and reading the laid-out pages in reading order.
#pragma once

#include "temporarydatabase.h"

#include "platform/data/query.h"
#include "platform/report/document.h"
#include "platform/sql/connection.h"

#include <algorithm>
#include <memory>

namespace korva::report::test {

struct ShippingRow
{
    int order;
    QString line;
    int product;
    QString day; // YYYY-MM-DD
    QString weight; // as SQL writes it
    QString observation; // empty: NULL
};

class ReportFixture : public korva::test::AdoptedDatabase
{
protected:
    void fill(sql::Connection &owner) override
    {
        owner.execute("CREATE TABLE REMESSA (SEQ NUMBER(8), PEDIDO NUMBER(8), LINHA VARCHAR2(30), PRODUTO NUMBER(8), "
                      "PRODUCAO DATE, PESO NUMBER(12,3), OBSERVACAO VARCHAR2(2000))");
        owner.execute("CREATE TABLE LOTE (NUMERO NUMBER(8), ORIGEM VARCHAR2(30))");
    }

    void insert(const QList<ShippingRow> &rows)
    {
        for (const ShippingRow &r : rows) {
            sql::Binds binds;
            binds.insert("OBS", r.observation.isEmpty() ? sql::Value() : sql::Value(r.observation));
            owner->execute(QString("INSERT INTO REMESSA SELECT %1, %2, '%3', %4, TO_DATE('%5', 'YYYY-MM-DD'), %6, :OBS FROM DUAL")
                               .arg(++sequence)
                               .arg(r.order)
                               .arg(r.line)
                               .arg(r.product)
                               .arg(r.day, r.weight),
                           binds);
        }
    }
    // count rows of order 1, one line and product, one day, weight 1 each.
    void insertPlain(int count, int order = 1)
    {
        QList<ShippingRow> rows;
        for (int i = 0; i < count; ++i)
            rows.append({order, "BOVINO", 10, "2026-12-01", "1", {}});
        insert(rows);
    }
    void insertLots(int count)
    {
        for (int i = 1; i <= count; ++i)
            owner->execute(QString("INSERT INTO LOTE SELECT %1, 'ORIGEM %1' FROM DUAL").arg(i));
    }

    std::unique_ptr<data::Query> openShipping() { return open("SELECT * FROM REMESSA ORDER BY SEQ"); }

    int sequence = 0;
};

struct Placed
{
    int page; // 1-based
    TextItem item;
};

// Every text of the document, page by page, top to bottom, left to right.
inline QList<Placed> readingOrder(const Document &document)
{
    QList<Placed> result;
    for (int p = 0; p < document.pageCount(); ++p) {
        QList<TextItem> texts = document.page(p).texts();
        std::stable_sort(texts.begin(), texts.end(), [](const TextItem &a, const TextItem &b) {
            if (std::abs(a.rect.top() - b.rect.top()) > 0.01)
                return a.rect.top() < b.rect.top();
            return a.rect.left() < b.rect.left();
        });
        for (const TextItem &t : texts)
            result.append({p + 1, t});
    }
    return result;
}

inline QList<Placed> named(const Document &document, const QString &name)
{
    QList<Placed> result;
    for (const Placed &p : readingOrder(document)) {
        if (p.item.name == name)
            result.append(p);
    }
    return result;
}

} // namespace korva::report::test
