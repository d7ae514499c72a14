// The laid-out page: appends texts, lines and images in compact form, keeps
// each string once, and reads them back as plain values.
#include "platform/report/laidoutpage.h"

#include "platform/report/pageresources.h"

namespace korva::report {

namespace {

// Writes the count, then the structs' raw memory, so the reader must share this struct layout and
// byte order, and T has to be trivially copyable.
template <typename T>
void writeItems(QDataStream &out, const std::vector<T> &items)
{
    out << quint32(items.size());
    out.writeRawData(reinterpret_cast<const char *>(items.data()), int(items.size() * sizeof(T)));
}

template <typename T>
void readItems(QDataStream &in, std::vector<T> &items)
{
    quint32 count = 0;
    in >> count;
    // Resizing first gives readRawData the memory to fill.
    items.resize(count);
    in.readRawData(reinterpret_cast<char *>(items.data()), int(count * sizeof(T)));
}

} // namespace

LaidOutPage::LaidOutPage(std::shared_ptr<const PageResources> resources, int number)
    : m_resources(std::move(resources)), m_number(number)
{
}

QSizeF LaidOutPage::size() const
{
    return m_resources->pageSize();
}

// Appends without looking for an equal string, so each call gives a separate entry and
// fillPageNumbers can overwrite one text without changing another.
quint32 LaidOutPage::addString(const QString &text)
{
    m_strings.push_back(text);
    return quint32(m_strings.size() - 1);
}

// Joins a stored text with its string and style into an item of copies, which stays valid without
// the page. The index must lie between 0 and textCount() - 1.
TextItem LaidOutPage::text(int index) const
{
    const StoredText &t = m_texts[size_t(index)];
    const TextStyle &s = m_resources->style(t.style);
    return {s.name, m_strings[t.text], QRectF(t.x, t.y, t.w, t.h), s.font, s.alignment, s.color, s.wordWrap};
}

QList<TextItem> LaidOutPage::texts() const
{
    QList<TextItem> result;
    result.reserve(textCount());
    for (int i = 0; i < textCount(); ++i)
        result.append(text(i));
    return result;
}

QList<TextItem> LaidOutPage::textsNamed(const QString &name) const
{
    QList<TextItem> result;
    for (int i = 0; i < textCount(); ++i) {
        // A stored text has no name of its own; the style carries it. Testing that first avoids
        // building items that do not match.
        if (m_resources->style(m_texts[size_t(i)].style).name == name)
            result.append(text(i));
    }
    return result;
}

QStringList LaidOutPage::textsOf(const QString &name) const
{
    QStringList result;
    for (const TextItem &item : textsNamed(name))
        result.append(item.text);
    return result;
}

bool LaidOutPage::containsText(const QString &text) const
{
    for (const StoredText &t : m_texts) {
        if (m_strings[t.text] == text)
            return true;
    }
    return false;
}

LineItem LaidOutPage::line(int index) const
{
    const StoredLine &l = m_lines[size_t(index)];
    const TextStyle &s = m_resources->style(l.style);
    return {s.name, QPointF(l.x1, l.y1), QPointF(l.x2, l.y2), l.weight, s.color};
}

QList<LineItem> LaidOutPage::lines() const
{
    QList<LineItem> result;
    for (int i = 0; i < lineCount(); ++i)
        result.append(line(i));
    return result;
}

ImageItem LaidOutPage::image(int index) const
{
    const StoredImage &im = m_images[size_t(index)];
    const TextStyle &s = m_resources->style(im.style);
    // For an image the style's wordWrap flag carries stretch.
    return {s.name, QRectF(im.x, im.y, im.w, im.h), m_resources->image(im.image), s.wordWrap};
}

// Goes from slot to stored text to string and overwrites the string. The slots are kept, so a
// later call with the true count replaces what an earlier one wrote.
void LaidOutPage::fillPageNumbers(int pageCount)
{
    for (const PageNumberSlot &slot : m_slots)
        m_strings[m_texts[slot.text].text] = m_resources->pageNumberText(slot.format, m_number, pageCount);
}

// The order of the parts must match read(). Resources are not written: style, image and format ids
// make sense only with the resources the page was made with.
void LaidOutPage::write(QDataStream &out) const
{
    out << qint32(m_number);
    writeItems(out, m_texts);
    writeItems(out, m_lines);
    writeItems(out, m_images);
    writeItems(out, m_slots);
    out << quint32(m_strings.size());
    for (const QString &s : m_strings) {
        // The length counts UTF-16 units and the units follow unconverted: "Hi" takes 4 bytes for
        // the count 2 and 4 for the characters.
        out << quint32(s.size());
        out.writeRawData(reinterpret_cast<const char *>(s.constData()), int(s.size() * sizeof(QChar)));
    }
}

std::unique_ptr<LaidOutPage> LaidOutPage::read(QDataStream &in, std::shared_ptr<const PageResources> resources)
{
    qint32 number = 0;
    in >> number;
    auto page = std::make_unique<LaidOutPage>(std::move(resources), number);
    readItems(in, page->m_texts);
    readItems(in, page->m_lines);
    readItems(in, page->m_images);
    readItems(in, page->m_slots);
    quint32 count = 0;
    in >> count;
    page->m_strings.resize(count);
    for (QString &s : page->m_strings) {
        quint32 size = 0;
        in >> size;
        s.resize(qsizetype(size));
        in.readRawData(reinterpret_cast<char *>(s.data()), int(size * sizeof(QChar)));
    }
    return page;
}

// Counts vector capacity, not size, as that is the memory held. A string adds a flat 16 bytes plus
// 2 per character, so 10 characters add 36. The shared resources are left out; Document adds them
// once.
qint64 LaidOutPage::approximateBytes() const
{
    qint64 bytes = qint64(sizeof(LaidOutPage) + m_texts.capacity() * sizeof(StoredText)
                          + m_lines.capacity() * sizeof(StoredLine) + m_images.capacity() * sizeof(StoredImage)
                          + m_slots.capacity() * sizeof(PageNumberSlot) + m_strings.capacity() * sizeof(QString));
    for (const QString &s : m_strings)
        bytes += 16 + s.size() * 2;
    return bytes;
}

} // namespace korva::report
