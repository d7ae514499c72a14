// Paints a laid-out page with any QPainter: screen, printer or PDF. The
// caller's painter maps one unit to one millimetre of paper; texts are drawn
// in the measuring grid of TextMetrics so they break where the layout
// measured them.
#pragma once

#include <QRectF>

class QPainter;

namespace korva::report {

class LaidOutPage;

class PagePainter
{
public:
    // Paints the items of page that touch the exposed rectangle (in millimetres; empty: all).
    static void paint(QPainter &painter, const LaidOutPage &page, const QRectF &exposed = {});
};

} // namespace korva::report
