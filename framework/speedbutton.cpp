/*
 * Builds one flat tool-bar button with a fixed size, font and colour and returns it; the parent
 * widget owns it, and the caller connects its action.
 */
#include "framework/speedbutton.h"

#include <QFont>
#include <QPalette>
#include <QToolButton>

namespace korva::framework {

QToolButton *createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(65, 26);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    // Changing a copy of the button's own palette leaves its other colours as they were.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace korva::framework
