// Reads a written .xlsx back the way a spreadsheet program would see it:
// unzips its parts with the unzip tool and reads the sheet names, each
// cell's kind, value and number format, and the column widths. Texts come
// back with the `_xHHHH_` escapes of characters XML cannot hold undone.
#pragma once

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace korva::test {

struct XlsxCell
{
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    QString value;  // the text, or the number as the file writes it
    QString format; // a number's format code; empty for General

    // "s:ABC", "n:1.5", "n:45356 dd/mm/yyyy": kind, value and format in one text.
    QString describe() const
    {
        if (kind == Kind::Text)
            return QStringLiteral("s:") + value;
        return QStringLiteral("n:") + value + (format.isEmpty() ? QString() : u' ' + format);
    }
};

class XlsxReader
{
public:
    explicit XlsxReader(const QString &path) : m_path(path)
    {
        m_ok = readWorkbook() && readStyles();
        readSharedStrings();
    }

    // False when the file is not a workbook.
    bool ok() const { return m_ok; }
    QStringList sheetNames() const { return m_sheetNames; }

    // The sheet's cells row by row (1-based sheet), each described; missing
    // cells inside a row are empty texts.
    QList<QStringList> rows(int sheet) const
    {
        QList<QStringList> result;
        const QMap<int, QMap<int, XlsxCell>> cells = readCells(sheet);
        for (auto row = cells.begin(); row != cells.end(); ++row) {
            while (result.size() < row.key())
                result.append(QStringList());
            QStringList &line = result[row.key() - 1];
            for (auto cell = row->begin(); cell != row->end(); ++cell) {
                while (line.size() < cell.key())
                    line.append(QString());
                line[cell.key() - 1] = cell->describe();
            }
        }
        return result;
    }

    // Column (1-based) to the width the file records for it.
    QMap<int, double> columnWidths(int sheet) const
    {
        QMap<int, double> widths;
        eachElement(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)), [&widths](QXmlStreamReader &xml) {
            if (xml.name() != u"col")
                return;
            const auto a = xml.attributes();
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                widths[c] = a.value("width").toDouble();
        });
        return widths;
    }

private:
    QByteArray part(const QString &name) const
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_path, name});
        if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
            return {};
        return unzip.readAllStandardOutput();
    }

    // Visits every start element of a part.
    template <typename Visit>
    static void eachElement(const QByteArray &data, Visit visit)
    {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                visit(xml);
        }
    }

    bool readWorkbook()
    {
        const QByteArray data = part(QStringLiteral("xl/workbook.xml"));
        eachElement(data, [this](QXmlStreamReader &xml) {
            if (xml.name() == u"sheet")
                m_sheetNames << xml.attributes().value("name").toString();
        });
        return !data.isEmpty();
    }

    bool readStyles()
    {
        const QByteArray data = part(QStringLiteral("xl/styles.xml"));
        QMap<int, QString> codes;
        bool inCellFormats = false;
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto a = xml.attributes();
                if (xml.name() == u"numFmt")
                    codes[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
                else if (xml.name() == u"cellXfs")
                    inCellFormats = true;
                else if (xml.name() == u"xf" && inCellFormats)
                    m_cellFormats << codes.value(a.value("numFmtId").toInt());
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                inCellFormats = false;
            }
        }
        return !data.isEmpty();
    }

    void readSharedStrings()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == u"si")
                m_sharedStrings << QString();
            else if (token == QXmlStreamReader::StartElement && xml.name() == u"t" && !m_sharedStrings.isEmpty())
                m_sharedStrings.last() += unescaped(xml.readElementText());
        }
    }

    // "_x0001_" is the character U+0001; "_x005F_" the underscore, which
    // keeps a text that looks like an escape as it is.
    static QString unescaped(const QString &text)
    {
        static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString result;
        qsizetype from = 0;
        for (auto it = escape.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            result += QStringView(text).sliced(from, match.capturedStart() - from);
            result += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
            from = match.capturedEnd();
        }
        return result + text.sliced(from);
    }

    // "B12" to column 2.
    static int columnOf(QStringView reference)
    {
        int column = 0;
        for (QChar c : reference) {
            if (!c.isLetter())
                break;
            column = column * 26 + (c.unicode() - 'A' + 1);
        }
        return column;
    }

    QMap<int, QMap<int, XlsxCell>> readCells(int sheet) const
    {
        QMap<int, QMap<int, XlsxCell>> cells;
        QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
        int row = 0;
        int column = 0;
        QString type;
        XlsxCell *cell = nullptr;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"row") {
                row = a.value("r").toInt();
            } else if (xml.name() == u"c") {
                static const QRegularExpression digits(QStringLiteral("\\d+$"));
                const QString reference = a.value("r").toString();
                column = columnOf(reference);
                row = reference.mid(reference.indexOf(digits)).toInt();
                type = a.value("t").toString();
                cell = &cells[row][column];
                cell->kind = type.isEmpty() || type == u"n" ? XlsxCell::Kind::Number : XlsxCell::Kind::Text;
                if (a.hasAttribute("s"))
                    cell->format = m_cellFormats.value(a.value("s").toInt());
            } else if (cell && xml.name() == u"v") {
                const QString v = xml.readElementText();
                cell->value = type == u"s" ? m_sharedStrings.value(v.toInt()) : v;
            } else if (cell && xml.name() == u"t") {
                cell->value += unescaped(xml.readElementText()); // an inline string
            }
        }
        return cells;
    }

    QString m_path;
    bool m_ok = false;
    QStringList m_sheetNames;
    QStringList m_sharedStrings;
    QStringList m_cellFormats; // format code of each cell style, by index
};

} // namespace korva::test
