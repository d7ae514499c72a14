#include "platform/data/rowstore.h"

#include <cmath>

namespace korva::data {

using sql::Type;

RowStore::RowStore(const std::vector<Type> &types)
{
    for (Type type : types)
        m_columns.push_back(Column{type, {}, {}, {}, {}, {}, {}});
}

std::uint32_t RowStore::intern(Column &column, const QString &text)
{
    auto it = column.ids.constFind(text);
    if (it != column.ids.constEnd())
        return *it;
    const auto id = std::uint32_t(column.dictionary.size());
    column.dictionary << text;
    column.ids.insert(text, id);
    return id;
}

void RowStore::appendRow(const std::vector<sql::Value> &row)
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        Column &column = m_columns[c];
        const sql::Value &value = row[c];
        column.nulls.push_back(value.isNull());
        switch (column.type) {
        case Type::Number:
        case Type::Date:
            column.numbers.push_back(value.isNull() ? 0.0 : value.toDouble());
            break;
        case Type::Text:
            column.texts.push_back(value.isNull() ? 0 : intern(column, value.toText()));
            break;
        case Type::Blob:
            column.others.push_back(value.isNull() ? QVariant() : QVariant(value.toBlob()));
            break;
        case Type::Unknown:
            column.others.push_back(value.isNull() ? QVariant() : QVariant(value.toText()));
            break;
        }
    }
    ++m_rows;
}

bool RowStore::isNull(int row, int column) const
{
    return m_columns[size_t(column)].nulls[size_t(row)];
}

QVariant RowStore::value(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (c.nulls[size_t(row)])
        return {};
    switch (c.type) {
    case Type::Number: {
        const double number = c.numbers[size_t(row)];
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QVariant(qint64(number));
        return QVariant(number);
    }
    case Type::Date:
        return sql::dateTimeFromDays(c.numbers[size_t(row)]);
    case Type::Text:
        return c.dictionary[qsizetype(c.texts[size_t(row)])];
    case Type::Blob:
    case Type::Unknown:
        return c.others[size_t(row)];
    }
    return {};
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    Column &c = m_columns[size_t(column)];
    c.nulls[size_t(row)] = value.isNull();
    if (value.isNull())
        return;
    switch (c.type) {
    case Type::Number:
        c.numbers[size_t(row)] = value.toDouble();
        break;
    case Type::Date:
        c.numbers[size_t(row)] = sql::daysFromDateTime(value.toDateTime());
        break;
    case Type::Text:
        c.texts[size_t(row)] = intern(c, value.toString());
        break;
    case Type::Blob:
    case Type::Unknown:
        c.others[size_t(row)] = value;
        break;
    }
}

} // namespace korva::data
