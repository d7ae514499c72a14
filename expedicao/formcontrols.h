// The controls of the report window, made alike: filter check boxes, code
// fields (whole numbers, no separators), lookup buttons that never take the
// focus, bold navy descriptions, and masked date edits.
#pragma once

#include <QString>

#include <functional>

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace korva::framework {
class TNumEdit;
}

namespace korva::expedicao {

QCheckBox *createFilterCheckBox(QWidget *parent, const QString &name, const QString &caption);
framework::TNumEdit *createCodeEdit(QWidget *parent, const QString &name);
QLineEdit *createTextEdit(QWidget *parent, const QString &name, int width);
QToolButton *createLookupButton(QWidget *parent, const QString &name, const QString &hint = {});
QLabel *createDescriptionLabel(QWidget *parent, const QString &name);
QLabel *createCaption(QWidget *parent, const QString &name, const QString &text);
QDateEdit *createDateEdit(QWidget *parent, const QString &name);
QDateTimeEdit *createDateTimeEdit(QWidget *parent, const QString &name);

// Runs handler, through the guard, for every key pressed in the control; the key still reaches it.
void onKeyDown(QWidget *control, std::function<void(int key, Qt::KeyboardModifiers shift)> handler);

// Enabled value controls are painted in the window colour, disabled ones in the menu colour.
void paintFilterControl(QWidget *control, bool enabled);

} // namespace korva::expedicao
