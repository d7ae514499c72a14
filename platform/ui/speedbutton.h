// The flat tool-bar button of the module's windows and lookup dialogs:
// caption under the glyph, bold navy "MS Sans Serif", 65 x 26, never taking
// the focus (clicking one leaves the control being edited focused).
#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>

#include <functional>

namespace korva::ui {

// A handler as forms bind them to their controls' events.
using TNotifyEvent = std::function<void(QObject *Sender)>;

class SpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    // The bound click handler, run through the guard with the button as
    // sender; a window may capture it and bind another in its place.
    TNotifyEvent OnClick;

    // Where the glyph and the caption are painted: the glyph above the
    // caption, the pair centred, both inside the button however small.
    QRect glyphRect() const;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int glyphHeight() const;
};

// Without a glyph of its own the button gets the one its name calls for.
SpeedButton *createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint, const QIcon &glyph = {});

} // namespace korva::ui
