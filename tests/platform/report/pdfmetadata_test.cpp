// What a written PDF says about itself, read back with poppler: the title,
// date, creator and producer alike in the information dictionary and in the
// XMP metadata, and the identifiers of the trailer.
#include "platform/report/pdfcanvas.h"
#include "platform/report/pdfwriter.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korva::report;

namespace {

const QString dcNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString xmpNamespace = QStringLiteral("http://ns.adobe.com/xap/1.0/");
const QString pdfNamespace = QStringLiteral("http://ns.adobe.com/pdf/1.3/");

// A one-page file whose page holds a line of the given length.
QByteArray written(const QString &title, double lineLength = 100)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfWriter writer(buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Korva"));
    PdfCanvas canvas(writer);
    canvas.beginPage(QSizeF(105, 148));
    canvas.drawLine(QPointF(0, 0), QPointF(lineLength, lineLength));
    canvas.endPage();
    EXPECT_TRUE(writer.finish());
    return buffer.data();
}

// The catalog's metadata stream as written: poppler-qt hands it over read
// as PDF's own encoding, which garbles the UTF-8 of an XMP packet.
QString metadataStream(const QByteArray &file)
{
    const QString text = QString::fromLatin1(file); // one character per byte
    const QRegularExpressionMatch reference = QRegularExpression(QStringLiteral("/Metadata (\\d+) 0 R")).match(text);
    if (!reference.hasMatch())
        return {};
    const qsizetype object = text.indexOf(u'\n' + reference.captured(1) + QStringLiteral(" 0 obj\n"));
    const QRegularExpressionMatch stream =
        QRegularExpression(QStringLiteral("/Length (\\d+) >>\nstream\n")).match(text, std::max<qsizetype>(object, 0));
    if (object < 0 || !stream.hasMatch())
        return {};
    return QString::fromUtf8(file.mid(stream.capturedEnd(), stream.captured(1).toLongLong()));
}

// The text of each element of the XMP packet, by its namespace followed by its name.
std::map<QString, std::string> xmpTexts(const QString &xmp)
{
    std::map<QString, std::string> texts;
    QXmlStreamReader xml(xmp);
    std::vector<QString> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            open.push_back(xml.namespaceUri().toString() + xml.name().toString());
        else if (xml.isEndElement())
            open.pop_back();
        else if (xml.isCharacters() && !xml.isWhitespace())
            for (const auto &element : open) // a property's text sits inside its rdf:Alt
                texts[element] += xml.text().toString().toStdString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << '\n' << xmp.toStdString();
    return texts;
}

} // namespace

TEST(PdfMetadata, TheXmpPacketSaysWhatTheInformationDictionarySays)
{
    for (const QString &title : {QStringLiteral("Conferência de Expedição - Analítico"),
                                 QStringLiteral("Caixas < 10 kg & \"refugo\" 中")}) {
        SCOPED_TRACE(title.toStdString());
        const QByteArray file = written(title);
        const auto document = Poppler::Document::loadFromData(file);
        ASSERT_TRUE(document);
        EXPECT_FALSE(document->metadata().isEmpty()); // found through the catalog
        const auto info = [&](const char *key) { return document->info(QString::fromLatin1(key)).toStdString(); };
        EXPECT_EQ(info("Title"), title.toStdString());
        auto xmp = xmpTexts(metadataStream(file));
        EXPECT_EQ(xmp[dcNamespace + "title"], title.toStdString());
        EXPECT_EQ(xmp[dcNamespace + "format"], "application/pdf");
        const QDateTime created = document->date(QStringLiteral("CreationDate"));
        ASSERT_TRUE(created.isValid());
        const QDateTime xmpCreated = QDateTime::fromString(QString::fromStdString(xmp[xmpNamespace + "CreateDate"]), Qt::ISODate);
        EXPECT_EQ(xmpCreated.toUTC().toString(Qt::ISODate).toStdString(), created.toUTC().toString(Qt::ISODate).toStdString());
        EXPECT_NE(info("Producer"), "");
        EXPECT_EQ(xmp[pdfNamespace + "Producer"], info("Producer"));
        EXPECT_EQ(xmp[xmpNamespace + "CreatorTool"], info("Creator"));
    }
}

TEST(PdfMetadata, TheTrailerIdentifiesTheFileByWhatItHolds)
{
    const auto ids = [](double lineLength) {
        const auto document = Poppler::Document::loadFromData(written(QStringLiteral("Remessa"), lineLength));
        QByteArray permanent, update;
        EXPECT_TRUE(document && document->getPdfId(&permanent, &update));
        // A new file: both are the same, sixteen bytes in hex.
        EXPECT_EQ(permanent, update);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{32}$")).match(QString::fromLatin1(permanent)).hasMatch())
            << permanent.toStdString();
        return permanent;
    };
    EXPECT_NE(ids(100), ids(200));
}
