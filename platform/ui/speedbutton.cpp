#include "platform/ui/speedbutton.h"

#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"

#include <QFont>
#include <QPalette>

namespace korva::ui {

SpeedButton::SpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    connectGuarded(this, &QToolButton::clicked, this, [this] {
        // A copy: the handler may rebind the button while it runs.
        if (const TNotifyEvent handler = OnClick)
            handler(this);
    });
}

SpeedButton *createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint, const QIcon &glyph)
{
    auto *button = new SpeedButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Without a glyph the caption stands alone, centred.
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glyph.isNull() ? buttonGlyph(name) : glyph);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(65, 26);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    // Navy while enabled; a disabled button keeps the style's grey caption.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace korva::ui
