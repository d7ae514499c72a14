// A component that prints a text: the text of the current row, how it wraps,
// whether it stretches downwards to show all of it, and whether a label's
// width follows its caption.
#pragma once

#include "platform/report/component.h"

namespace korva::report {

class TextComponent : public Component
{
    Q_OBJECT
public:
    using Component::Component;

    // The text as it prints for the pipeline's current row.
    virtual QString currentText() const = 0;

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // Whether the text prints in lines of its own: a memo's always, another's
    // when it wraps. On one line, a line break prints as a space.
    virtual bool multiLine() const { return m_wordWrap; }
    // Grows the component (and a dynamic band) to the height of its wrapped text; never shrinks it.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    // Off: blank lines of the text are dropped before printing.
    bool keepEmptyLines() const { return m_keepEmptyLines; }
    void setKeepEmptyLines(bool on) { m_keepEmptyLines = on; }
    // On: the width is the printed text's, anchored by the alignment.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

private:
    bool m_wordWrap = false;
    bool m_stretch = false;
    bool m_keepEmptyLines = true;
    bool m_autoSize = false;
};

} // namespace korva::report
