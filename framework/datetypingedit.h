// Date and date-time edits where a date is typed whole, as on paper:
// typing starts at the first section wherever the caret was put (a click in
// the middle, Home, select all), Left and Right move between the sections,
// Tab leaves the edit, and a date left unfinished is refused with a message
// instead of being silently put back to the old value.
#pragma once

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace korva::framework {

// "Data inválida: 14/12/1 ..." for an edit showing text in displayFormat.
QString incompleteDateMessage(const QString &text, const QString &displayFormat);
// What a key does to the typing of a date: a digit, a separator, Left or
// Right to another section, or any other key, which ends the typing.
enum class DateKey { Digit, Separator, Section, Other };
DateKey dateKeyOf(const QKeyEvent *event);

// Shows message through the message service, never letting an exception out.
void refuseIncompleteDate(QWidget *edit, const QString &message);

template <class Edit>
class DateTypingEdit : public Edit
{
public:
    using Edit::Edit;

    // Whether the text is a whole, valid date (what leaving accepts).
    bool hasWholeDate() const
    {
        QString shown = this->text();
        int position = this->lineEdit()->cursorPosition();
        return this->validate(shown, position) == QValidator::Acceptable;
    }

protected:
    // Digits fill the sections from the first one; a separator closes a
    // section begun (so "1/2/2026" works too); the toolkit's own handling of
    // separators skipped whole sections.
    void keyPressEvent(QKeyEvent *event) override
    {
        const DateKey key = dateKeyOf(event);
        if (key == DateKey::Other) {
            m_typing = false;
            Edit::keyPressEvent(event);
            return;
        }
        // A caret moved since the last key (a click) starts a new date too.
        if (!m_typing || this->lineEdit()->cursorPosition() != m_caret) {
            m_typing = true;
            m_section = key == DateKey::Section ? this->currentSectionIndex() : 0;
            m_sectionDigits = 0;
        }
        switch (key) {
        case DateKey::Section:
            m_section = qBound(0, m_section + (event->key() == Qt::Key_Left ? -1 : 1), this->sectionCount() - 1);
            m_sectionDigits = 0;
            selectSection(m_section);
            break;
        case DateKey::Separator:
            if (m_sectionDigits > 0 && m_section + 1 < this->sectionCount()) {
                ++m_section;
                m_sectionDigits = 0;
                selectSection(m_section);
            }
            break;
        case DateKey::Digit:
            if (m_sectionDigits == 0)
                selectSection(m_section);
            Edit::keyPressEvent(event);
            ++m_sectionDigits;
            if (this->currentSectionIndex() != m_section) { // the section was full
                m_section = this->currentSectionIndex();
                m_sectionDigits = 0;
            }
            break;
        case DateKey::Other:
            break;
        }
        event->accept();
        m_caret = this->lineEdit()->cursorPosition();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        if (!m_refused) {
            m_typing = false;
            Edit::focusInEvent(event);
            return;
        }
        // Taken back after a refusal: the spin box would show its old value
        // again; the user goes on typing where he was.
        m_refused = false;
        QCoreApplication::sendEvent(this->lineEdit(), event);
        QWidget::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        if (hasWholeDate()) {
            Edit::focusOutEvent(event);
            return;
        }
        // The spin box would put the old value back: keep what was typed.
        QWidget::focusOutEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !this->isVisible()
            || !this->isEnabled())
            return;
        m_refused = true;
        this->setFocus(Qt::OtherFocusReason);
        refuseIncompleteDate(this, incompleteDateMessage(this->text(), this->displayFormat()));
    }

    // Tab leaves the edit as it stands, instead of stepping through the
    // sections or letting the spin box complete a date begun.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_typing = false;
                QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return Edit::event(event);
    }

private:
    void selectSection(int index)
    {
        this->setCurrentSectionIndex(index);
        this->setSelectedSection(this->sectionAt(index));
    }

    bool m_typing = false;  // typing a date: further digits go on where the last ones went
    int m_caret = -1;       // where the last key left the caret
    int m_section = 0;      // the section being typed
    int m_sectionDigits = 0; // digits typed into it
    bool m_refused = false;  // refused on leaving, until the focus is back
};

} // namespace korva::framework
