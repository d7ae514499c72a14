// A PDF file written front to back as pages are finished: each page's
// content and page object go out at once, images when first drawn, the
// fonts (cut down to the glyphs used), the page tree and what the file says
// about itself (information, XMP metadata, identifiers) at the end. Enough
// of PDF 1.4 for reports: composite TrueType fonts, lines, RGB images with an
// alpha mask.
#pragma once

#include "platform/report/deflater.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QRawFont>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QImage;

namespace korva::report {

class PdfFont;

class PdfWriter
{
public:
    explicit PdfWriter(QIODevice &device);
    ~PdfWriter();

    void setTitle(const QString &title) { m_title = title; }
    void setCreator(const QString &creator) { m_creator = creator; }

    // The font's index for the content's "/F<index>" and its glyph table.
    int fontIndex(const QRawFont &font);
    PdfFont &font(int index) { return *m_fonts[index].font; }
    // The image's index for the content's "/Im<index>"; written on first use.
    int imageIndex(const QImage &image);

    // A page of the given size in points, its content in the page's units;
    // its content draws the forms as "/P<position in forms>".
    void addPage(const QSizeF &points, const QByteArray &content, const std::vector<int> &forms = {});
    // A form drawn by pages before its content is known, written later with writeForm.
    int reserveForm() { return reserve(); }
    // The form's content in the units of the page content that draws it, within box.
    void writeForm(int form, const QSizeF &box, const QByteArray &content);
    // Writes what only the end can know. False when the device failed.
    bool finish();

private:
    struct Font
    {
        std::unique_ptr<PdfFont> font;
        QByteArray face;
        int object = 0;
    };

    int reserve() { return m_objectCount++; }
    void beginObject(int object);
    void writeObject(int object, const QByteArray &body);
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data, bool compress = true);
    void write(const QByteArray &bytes);
    void writeFont(const Font &font);
    void writeHeader();
    QByteArray imageEntries() const;

    QIODevice &m_device;
    Deflater m_deflater;
    QCryptographicHash m_contentHash{QCryptographicHash::Md5};
    // None leaves the document without a title.
    QString m_title;
    QString m_creator;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_started = false;
    int m_objectCount = 1;
    std::vector<qint64> m_offsets;
    int m_catalog = 0, m_pageTree = 0, m_resources = 0, m_fontDictionary = 0, m_info = 0, m_metadata = 0;
    std::vector<int> m_pages;
    std::vector<Font> m_fonts;
    // Raw fonts differ by size; one PDF font serves every size of a face.
    std::vector<std::pair<QRawFont, int>> m_rawFonts;
    int m_lastFont = -1;
    QRawFont m_lastRawFont;
    QHash<qint64, int> m_imageIndexes; // by QImage::cacheKey
    std::vector<int> m_images;         // object numbers
};

} // namespace korva::report
