/*
 * Turns a title, a creator and a creation time into two byte strings, one in PDF syntax and one in
 * XML. Both methods convert the time to UTC and skip an empty title, so a change to one value's
 * handling belongs in both. They read the struct without changing it and can be called in either
 * order.
 */
#include "platform/report/pdfmetadata.h"

#include "platform/report/pdfsyntax.h"

namespace korva::report {

namespace {

const QString producer = QStringLiteral("Korva");

QByteArray textString(const QString &text)
{
    // FEFF is the byte order mark that tells a reader the string is big-endian UTF-16: "A" becomes
    // <FEFF0041>. Hex digits also spare parentheses and backslashes from escaping.
    QByteArray result = "<FEFF";
    for (const QChar c : text)
        pdf::appendHex16(result, c.unicode());
    return result + '>';
}

QString xmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QByteArray PdfMetadata::infoDictionary() const
{
    const QDateTime utc = created.toUTC();
    QByteArray info = "<<";
    if (!title.isEmpty())
        info += " /Title " + textString(title);
    return info + " /Creator " + textString(creator) + " /Producer " + textString(producer) + " /CreationDate (D:"
           + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>";
}

QByteArray PdfMetadata::xmpPacket() const
{
    QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:format>application/pdf</dc:format>\n");
    if (!title.isEmpty())
        xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
                   .arg(xmlText(title));
    // One arg call fills the three places in a single pass, so a "%3" inside the creator's name
    // stays as text.
    xmp += QStringLiteral("<xmp:CreateDate>%1</xmp:CreateDate>\n<xmp:CreatorTool>%2</xmp:CreatorTool>\n"
                          "<pdf:Producer>%3</pdf:Producer>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
               .arg(created.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")), xmlText(creator), xmlText(producer));
    return xmp.toUtf8();
}

} // namespace korva::report
