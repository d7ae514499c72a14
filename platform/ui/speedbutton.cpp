#include "platform/ui/speedbutton.h"

#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/modulewindow.h"

#include <QFont>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QPalette>

#include <algorithm>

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

int SpeedButton::glyphHeight() const
{
    return icon().isNull() ? 0 : iconSize().height();
}

// The style's tool-button margins would push a caption under a glyph out of
// a 26-pixel button: the pair is laid out here, one pixel apart.
QRect SpeedButton::glyphRect() const
{
    const int used = glyphHeight() + (text().isEmpty() ? 0 : 1 + fontMetrics().height());
    const int top = std::max(0, (height() - used) / 2);
    return QRect((width() - iconSize().width()) / 2, top, iconSize().width(), glyphHeight());
}

QRect SpeedButton::captionRect() const
{
    const int top = glyphHeight() > 0 ? glyphRect().bottom() + 2 : (height() - fontMetrics().height()) / 2;
    return QRect(0, top, width(), std::min(fontMetrics().height(), height() - top));
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The flat panel only, as the style draws it when hovered or pressed.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (glyphHeight() > 0)
        icon().paint(&painter, glyphRect(), Qt::AlignCenter, mode);
    painter.drawItemText(captionRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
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
    button->setFont(formFont(11, true));
    QPalette palette = button->palette();
    // Navy while enabled; a disabled button keeps the style's grey caption.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace korva::ui
