// The PDF writer: objects numbered as they are reserved, their offsets kept
// for the cross-reference table written last.
#include "platform/report/pdfwriter.h"

#include "platform/report/pdffont.h"
#include "platform/report/pdfmetadata.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QIODevice>
#include <QImage>

#include <algorithm>

namespace korva::report {

namespace {

// zlib's level: pages are deflated as they close; on a month of a million
// boxes level 3 took 38 s where the default took 49, for a fifth more bytes.
constexpr int compressionLevel = 3;

// The generation is always 0, matching the "0 obj" of beginObject and the 00000 of the
// cross-reference table: object 5 gives "5 0 R".
QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// Six capitals before a font's name say it is a subset. Taken from the
// subset itself, so files merged later share a tag only for one subset.
QByteArray subsetTag(const QByteArray &program)
{
    // The cast to quint8 below keeps bytes above 127 from going negative and landing before 'A'. A
    // byte of 27 gives 27 % 26 = 1, so 'B'.
    const QByteArray digest = QCryptographicHash::hash(program, QCryptographicHash::Md5);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(digest[i]) % 26);
    return tag;
}

} // namespace

// Numbering starts at 1, so these six objects take 1 to 6, in this order. They are reserved now
// because pages refer to the page tree and the resources long before finish writes them. Entry 0
// of the offsets stands for the head of the free list, which the table writes separately.
PdfWriter::PdfWriter(QIODevice &device) : m_device(device), m_deflater(compressionLevel)
{
    m_offsets.push_back(0);
    m_catalog = reserve();
    m_pageTree = reserve();
    m_resources = reserve();
    m_fontDictionary = reserve();
    m_info = reserve();
    m_metadata = reserve();
}

// Defined here because the header only declares PdfFont, and destroying the unique_ptr in m_fonts
// needs the complete type.
PdfWriter::~PdfWriter() = default;

// All output passes through here, which keeps m_written equal to the position of the next byte,
// counted from this writer's first one. After a failure later calls do nothing, so callers need
// not check until finish returns the result.
void PdfWriter::write(const QByteArray &bytes)
{
    if (m_failed)
        return;
    // A short write is no failure yet: writing the rest gives the device's reason (a full disk).
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = m_device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            m_failed = true;
            return;
        }
        done += n;
    }
    m_written += bytes.size();
    m_contentHash.addData(bytes);
}

void PdfWriter::writeHeader()
{
    if (m_started)
        return;
    m_started = true;
    // The comment of four bytes above 127 tells transfer tools that the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// The header goes out before the offset is taken, so the first object lies at 15, the header's
// length, and not at 0. finish relies on this: an offset of 0 means the object was never written.
// Objects may be written in any order, and the numbers skipped by the resize hold 0 until their
// turn.
void PdfWriter::beginObject(int object)
{
    writeHeader();
    if (object >= int(m_offsets.size()))
        m_offsets.resize(object + 1, 0);
    m_offsets[object] = m_written;
    write(QByteArray::number(object) + " 0 obj\n");
}

void PdfWriter::writeObject(int object, const QByteArray &body)
{
    beginObject(object);
    write(body + "\nendobj\n");
}

// The data is deflated before the object begins because /Length stands ahead of it. It counts the
// bytes as stored, without the line end before endstream.
void PdfWriter::writeStream(int object, const QByteArray &dictionary, const QByteArray &data, bool compress)
{
    const QByteArray &bytes = compress ? m_deflater.deflated(data) : data;
    beginObject(object);
    write("<< " + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length "
          + QByteArray::number(bytes.size()) + " >>\nstream\n");
    write(bytes);
    write("\nendstream\nendobj\n");
}

// Looks in three places, cheapest first: the font of the previous call, the raw fonts seen so far,
// then the faces. One face at two sizes gets two entries in m_rawFonts with the same index, so
// both sizes add to one glyph set. Indexes stay valid because m_fonts only grows.
int PdfWriter::fontIndex(const QRawFont &font)
{
    if (m_lastFont >= 0 && m_lastRawFont == font)
        return m_lastFont;
    m_lastRawFont = font;
    for (const auto &[raw, index] : m_rawFonts) {
        if (raw == font)
            return m_lastFont = index;
    }
    const QByteArray face = PdfFont::faceKey(font);
    int index = 0;
    while (index < int(m_fonts.size()) && m_fonts[index].face != face)
        ++index;
    // No face matched, so index is already the position the new entry will take. Its object number
    // is reserved now, but the font is written in finish, once its glyphs are known.
    if (index == int(m_fonts.size()))
        m_fonts.push_back({std::make_unique<PdfFont>(font), face, reserve()});
    m_rawFonts.emplace_back(font, index);
    return m_lastFont = index;
}

// Copies of a QImage share their cache key until one is changed, so an image drawn repeatedly is
// stored once. Indexes start at 1, as imageEntries names them.
int PdfWriter::imageIndex(const QImage &image)
{
    const auto known = m_imageIndexes.constFind(image.cacheKey());
    if (known != m_imageIndexes.cend())
        return *known;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Copied line by line because QImage pads lines to a multiple of four bytes: a width of 5 has
    // 15 bytes of pixels in a line of 16.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    const QByteArray size = "/Width " + QByteArray::number(image.width()) + " /Height "
                            + QByteArray::number(image.height()) + " /BitsPerComponent 8";
    QByteArray mask;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray values;
        bool opaque = true;
        for (int y = 0; y < alpha.height(); ++y) {
            const char *line = reinterpret_cast<const char *>(alpha.constScanLine(y));
            values.append(line, alpha.width());
            opaque = opaque && std::all_of(line, line + alpha.width(), [](char a) { return quint8(a) == 255; });
        }
        // An image whose alpha is 255 throughout gets no mask, though its format has the channel.
        // Otherwise the mask goes out first as an object of its own, between no other object's
        // lines, and the image refers to it.
        if (!opaque) {
            const int object = reserve();
            writeStream(object, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray", values);
            mask = " /SMask " + reference(object);
        }
    }
    const int object = reserve();
    writeStream(object, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB" + mask, pixels);
    m_images.push_back(object);
    const int index = int(m_images.size());
    m_imageIndexes.insert(image.cacheKey(), index);
    return index;
}

// Lists the images known at the time of the call. For a page with forms that is when addPage runs,
// so the images its content draws must have gone through imageIndex before.
QByteArray PdfWriter::imageEntries() const
{
    QByteArray images;
    for (int i = 0; i < int(m_images.size()); ++i)
        images += " /Im" + QByteArray::number(i + 1) + ' ' + reference(m_images[i]);
    return images;
}

// The page refers to the shared resources by number. They are written in finish, so they also
// cover fonts and images first used on later pages.
void PdfWriter::addPage(const QSizeF &points, const QByteArray &content, const std::vector<int> &forms)
{
    const int contents = reserve();
    writeStream(contents, {}, content);
    const int page = reserve();
    m_pages.push_back(page);
    // A page with forms of its own names them beside the shared fonts and images.
    QByteArray resources = reference(m_resources);
    if (!forms.empty()) {
        QByteArray xobjects = imageEntries();
        for (size_t i = 0; i < forms.size(); ++i)
            xobjects += " /P" + QByteArray::number(qsizetype(i)) + ' ' + reference(forms[i]);
        resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font " + reference(m_fontDictionary) + " /XObject <<"
                    + xobjects + " >> >>";
    }
    writeObject(page, "<< /Type /Page /Parent " + reference(m_pageTree) + " /MediaBox [0 0 "
                          + QByteArray::number(points.width(), 'f', 2) + ' '
                          + QByteArray::number(points.height(), 'f', 2) + "] /Resources " + resources
                          + " /Contents " + reference(contents) + " >>");
}

// The form must be a number from reserveForm; pages may refer to it before it is written, as the
// table resolves it. Its resources are the shared ones, which name fonts and images but no "/P"
// forms, so a form cannot draw another by such a name.
void PdfWriter::writeForm(int form, const QSizeF &box, const QByteArray &content)
{
    writeStream(form, "/Type /XObject /Subtype /Form /BBox [0 0 " + QByteArray::number(box.width(), 'f', 2) + ' '
                          + QByteArray::number(box.height(), 'f', 2) + "] /Resources " + reference(m_resources),
                content);
}

// Called from finish, because the subset, widths and ToUnicode map depend on the glyphs used by
// the whole document. The subset comes first, since its tag is part of the name that three of the
// objects carry.
void PdfWriter::writeFont(const Font &font)
{
    const PdfFont &f = *font.font;
    const QByteArray subset = f.subset();
    const QByteArray name = subsetTag(subset) + '+' + f.baseName();
    const int descendant = reserve(), descriptor = reserve(), program = reserve(), unicode = reserve();
    writeObject(font.object, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                                 + " /Encoding /Identity-H /DescendantFonts [" + reference(descendant)
                                 + "] /ToUnicode " + reference(unicode) + " >>");
    // The identity map makes the two-byte codes in the content glyph ids directly. /DW is the
    // width of glyphs that /W leaves out.
    writeObject(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                                + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                + " /FontDescriptor " + reference(descriptor)
                                + " /CIDToGIDMap /Identity /DW 1000 /W " + f.widths() + " >>");
    writeObject(descriptor, f.descriptor(name) + " /FontFile2 " + reference(program) + " >>");
    // /Length1 is the size of the font program before deflating, unlike the /Length that
    // writeStream adds.
    writeStream(program, "/Length1 " + QByteArray::number(subset.size()), subset);
    writeStream(unicode, {}, f.toUnicode());
}

// Call once, after the last page and form. Fonts come first because writeFont reserves further
// numbers, and the table must follow the last object.
bool PdfWriter::finish()
{
    QByteArray fonts;
    for (int i = 0; i < int(m_fonts.size()); ++i) {
        if (m_fonts[i].font->embeddable()) {
            writeFont(m_fonts[i]);
            fonts += " /F" + QByteArray::number(i) + ' ' + reference(m_fonts[i].object);
        }
    }
    writeObject(m_fontDictionary, "<<" + fonts + " >>");
    writeObject(m_resources, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font " + reference(m_fontDictionary)
                                 + " /XObject <<" + imageEntries() + " >> >>");
    QByteArray kids;
    kids.reserve(qsizetype(m_pages.size()) * 10);
    for (const int page : m_pages)
        kids += reference(page) + ' ';
    writeObject(m_pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(m_pages.size()))
                                + " >>");
    writeObject(m_catalog, "<< /Type /Catalog /Pages " + reference(m_pageTree) + " /Metadata " + reference(m_metadata)
                               + " >>");
    const PdfMetadata metadata{m_title, m_creator, QDateTime::currentDateTimeUtc()};
    writeObject(m_info, metadata.infoDictionary());
    // Uncompressed, so that tools which do not read PDF still find it.
    writeStream(m_metadata, "/Type /Metadata /Subtype /XML", metadata.xmpPacket(), false);
    // A new file's two identifiers are equal, taken from all that precedes them.
    const QByteArray id = '<' + m_contentHash.result().toHex().toUpper() + '>';
    // Taken before the table is written, since startxref must give the position where it begins.
    const qint64 xref = m_written;
    // Covers reserved numbers above the last one written, so /Size is the highest object number
    // plus one.
    m_offsets.resize(m_objectCount, 0);
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size())) + "\n0000000000 65535 f \n";
    // Entries must be exactly 20 bytes, as readers find them by multiplication: offset 15 becomes
    // "0000000015 00000 n " and a line end.
    for (size_t object = 1; object < m_offsets.size(); ++object) {
        // Reserved for a font drawn as paths and never written.
        table += m_offsets[object] == 0 ? QByteArray("0000000000 65535 f \n")
                                        : QByteArray::number(m_offsets[object]).rightJustified(10, '0') + " 00000 n \n";
    }
    write(table + "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size())) + " /Root "
          + reference(m_catalog) + " /Info " + reference(m_info) + " /ID [" + id + id + "] >>\nstartxref\n" + QByteArray::number(xref)
          + "\n%%EOF\n");
    return !m_failed;
}

} // namespace korva::report
