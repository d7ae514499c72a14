/*
 * Creates the report window's input controls with shared sizes, names and formats, and adds key
 * handling and background painting to them. The create functions each build one widget under the
 * given parent, which owns it, and set its object name through named(). onKeyDown and
 * paintFilterControl work on a control that already exists. Nothing is kept here between calls.
 */
#include "expedicao/formcontrols.h"

#include "framework/tdateedit.h"
#include "framework/tdatetimeedit.h"
#include "framework/tnumedit.h"
#include "platform/ui/guard.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace korva::expedicao {

namespace {

constexpr int rowHeight = 21;
const QColor windowColour(Qt::white);
const QColor menuColour(0xF0, 0xF0, 0xF0);

// Returns the pointer with its own type, so the caller can go on to call methods of the derived
// widget.
template <typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Becomes a child of the control it watches, so it lives exactly as long as that control and needs
// no other owner.
class KeyDownFilter : public QObject
{
public:
    KeyDownFilter(QWidget *control, std::function<void(int, Qt::KeyboardModifiers)> handler)
        : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The handler runs before the control has processed the key, so it still sees the old
        // content. Holding a key down calls it again for each repeat.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            ui::guarded(watched, [&] { m_handler(key->key(), key->modifiers()); });
        }
        // False lets the event continue to the control; true would swallow the key.
        return false;
    }

private:
    std::function<void(int, Qt::KeyboardModifiers)> m_handler;
};

} // namespace

void onKeyDown(QWidget *control, std::function<void(int key, Qt::KeyboardModifiers shift)> handler)
{
    new KeyDownFilter(control, std::move(handler));
}

QCheckBox *createFilterCheckBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    box->setFixedSize(150, rowHeight);
    return box;
}

framework::TNumEdit *createCodeEdit(QWidget *parent, const QString &name)
{
    auto *edit = named(new framework::TNumEdit(parent), name);
    edit->SetDecimals(0);
    edit->SetShowSeparator(false);
    // Starts at 0, the value the lookups treat as no filter.
    edit->SetValue(0);
    edit->setFixedSize(80, rowHeight);
    return edit;
}

QLineEdit *createTextEdit(QWidget *parent, const QString &name, int width)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setFixedSize(width, rowHeight);
    return edit;
}

QToolButton *createLookupButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(hint);
    // A click leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(23, rowHeight);
    return button;
}

QLabel *createDescriptionLabel(QWidget *parent, const QString &name)
{
    auto *label = named(new QLabel(parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // Without a colour group this sets all three, so the text stays navy when the label is
    // disabled.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    label->setMinimumWidth(200);
    return label;
}

QLabel *createCaption(QWidget *parent, const QString &name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QDateEdit *createDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = named(new framework::TDateEdit(parent), name);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setFixedSize(100, rowHeight);
    return edit;
}

QDateTimeEdit *createDateTimeEdit(QWidget *parent, const QString &name)
{
    auto *edit = named(new framework::TDateTimeEdit(parent), name);
    // Capital MM is the month and small mm the minutes; HH counts to 23, so an afternoon time
    // reads 14:07:09.
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    edit->setCalendarPopup(true);
    edit->setFixedSize(150, rowHeight);
    return edit;
}

// Changes only the colour, not the enabled state, so it has to be called again whenever that state
// changes.
void paintFilterControl(QWidget *control, bool enabled)
{
    QPalette palette = control->palette();
    // All three groups get the same colour, so the look follows the argument and not the window's
    // activity or the widget's own state.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, enabled ? windowColour : menuColour);
    control->setPalette(palette);
}

} // namespace korva::expedicao
