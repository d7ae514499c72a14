// One generated page: texts, lines and images at their places on the paper,
// in millimetres from its top left corner. Items are kept compactly and read
// back as plain values; the page owns its strings and refers to styles and
// images of the generation's shared resources. Page-number texts wait in
// slots until the page count is known.
#pragma once

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korva::report {

class PageResources;

struct TextItem
{
    QString name; // the component's
    QString text;
    QRectF rect;
    QFont font;
    Qt::Alignment alignment;
    QColor color;
    bool wordWrap = false;
};

struct LineItem
{
    QString name;
    QPointF from;
    QPointF to;
    double weight = 0; // points
    QColor color;
};

struct ImageItem
{
    QString name;
    QRectF rect;
    QImage image;
    bool stretch = true;
};

class LaidOutPage
{
public:
    struct StoredText
    {
        float x, y, w, h;
        quint32 text; // into the page's strings
        quint32 style;
    };
    struct StoredLine
    {
        float x1, y1, x2, y2;
        float weight;
        quint32 style;
    };
    struct StoredImage
    {
        float x, y, w, h;
        quint32 image;
        quint32 style;
    };
    struct PageNumberSlot
    {
        quint32 text; // index into the stored texts
        quint32 format;
    };

    LaidOutPage(std::shared_ptr<const PageResources> resources, int number);

    int number() const { return m_number; } // 1-based
    QSizeF size() const;

    int textCount() const { return int(m_texts.size()); }
    TextItem text(int index) const;
    QList<TextItem> texts() const;
    QList<TextItem> textsNamed(const QString &name) const;
    // The printed texts of the component name, top to bottom as laid out.
    QStringList textsOf(const QString &name) const;
    bool containsText(const QString &text) const;

    int lineCount() const { return int(m_lines.size()); }
    LineItem line(int index) const;
    QList<LineItem> lines() const;

    int imageCount() const { return int(m_images.size()); }
    ImageItem image(int index) const;

    // For the engine and the painter.
    std::vector<StoredText> &storedTexts() { return m_texts; }
    std::vector<StoredLine> &storedLines() { return m_lines; }
    std::vector<StoredImage> &storedImages() { return m_images; }
    std::vector<PageNumberSlot> &pageNumberSlots() { return m_slots; }
    std::vector<QString> &storedStrings() { return m_strings; }
    const std::vector<StoredText> &storedTexts() const { return m_texts; }
    const std::vector<StoredLine> &storedLines() const { return m_lines; }
    const std::vector<StoredImage> &storedImages() const { return m_images; }
    const PageResources &resources() const { return *m_resources; }
    const QString &string(quint32 id) const { return m_strings[id]; }
    quint32 addString(const QString &text);

    // Writes the page numbers into their texts; a negative count is not known yet.
    void fillPageNumbers(int pageCount);

    // The page as bytes and back, over the same resources.
    void write(QDataStream &out) const;
    static std::unique_ptr<LaidOutPage> read(QDataStream &in, std::shared_ptr<const PageResources> resources);

    qint64 approximateBytes() const;

private:
    std::shared_ptr<const PageResources> m_resources;
    int m_number;
    std::vector<StoredText> m_texts;
    std::vector<StoredLine> m_lines;
    std::vector<StoredImage> m_images;
    std::vector<PageNumberSlot> m_slots;
    std::vector<QString> m_strings;
};

} // namespace korva::report
