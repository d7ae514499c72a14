// A horizontal strip of a report printed as a whole: never split over two
// pages. A dynamic band takes the height its visible, stretched components
// need (at least the designed space below the lowest one); a fixed band
// keeps its height and clips. The before-print handler runs each time the
// band is about to print, with the pipeline on the row it prints.
#pragma once

#include "platform/report/units.h"

#include <QList>
#include <QObject>

#include <functional>

namespace korva::report {

class Component;

class Band : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };

    Band(Kind kind, QObject *parent, const QString &name = {});

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    void setHeightInches(double inches) { m_height = inchesToMm(inches); }
    bool isDynamicHeight() const { return m_dynamic; }
    void setDynamicHeight(bool on) { m_dynamic = on; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const
    {
        if (m_beforePrint)
            m_beforePrint();
    }

private:
    Kind m_kind;
    double m_height = 0;
    bool m_dynamic = false;
    bool m_visible = true;
    std::function<void()> m_beforePrint;
};

} // namespace korva::report
