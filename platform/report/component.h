// What a band or a region holds: a box in millimetres from the top left of
// its container, a font, an alignment, a colour, visibility and a name (the
// objectName, so code finds it with findChild). A component may follow the
// growth of another one above it (shiftRelativeTo): it keeps its designed
// distance from that component's bottom.
#pragma once

#include "platform/report/units.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRectF>

namespace korva::report {

class Report;

class Component : public QObject
{
    Q_OBJECT
public:
    // parent is the band or region that holds the component.
    explicit Component(QObject *parent, const QString &name = {});

    double left() const { return m_rect.left(); }
    double top() const { return m_rect.top(); }
    double width() const { return m_rect.width(); }
    double height() const { return m_rect.height(); }
    QRectF rect() const { return m_rect; }
    void setTop(double mm) { m_rect.moveTop(mm); }
    void setHeight(double mm) { m_rect.setHeight(mm); }
    void setGeometry(double left, double top, double width, double height) { m_rect = QRectF(left, top, width, height); }
    void setTopInches(double inches) { setTop(inchesToMm(inches)); }
    void setHeightInches(double inches) { setHeight(inchesToMm(inches)); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; ++m_styleVersion; }
    // A shorthand for the report fonts: family, points, bold, italic.
    void setFont(const QString &family, double points, bool bold = false, bool italic = false);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; ++m_styleVersion; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; ++m_styleVersion; }
    // Bumped by every change of font, alignment or colour, so the engine can cache styles.
    quint32 styleVersion() const { return m_styleVersion; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    Component *shiftRelativeTo() const { return m_shiftRelativeTo; }
    void setShiftRelativeTo(Component *component) { m_shiftRelativeTo = component; }

    // The report whose band holds this component (through regions).
    Report *report() const;

private:
    QRectF m_rect{0, 0, 20, 4};
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor m_color = Qt::black;
    quint32 m_styleVersion = 0;
    bool m_visible = true;
    QPointer<Component> m_shiftRelativeTo;
};

} // namespace korva::report
