// One generated page: texts, lines and images at their places on the paper,
// in millimetres from its top left corner. Items are kept compactly (a month
// of shipping is millions of them) and read back as plain values.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace korva::report {

class Document;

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
        quint32 text;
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

    LaidOutPage(const Document &document, int number) : m_document(&document), m_number(number) {}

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
    const std::vector<StoredText> &storedTexts() const { return m_texts; }
    const std::vector<StoredLine> &storedLines() const { return m_lines; }
    const std::vector<StoredImage> &storedImages() const { return m_images; }
    const Document &document() const { return *m_document; }

private:
    const Document *m_document;
    int m_number;
    std::vector<StoredText> m_texts;
    std::vector<StoredLine> m_lines;
    std::vector<StoredImage> m_images;
};

} // namespace korva::report
