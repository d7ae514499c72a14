// Date and date-time edits where a date is typed whole, as on paper:
// typing starts at the first section wherever the caret was put (a click in
// the middle, Home, select all), Left and Right move between the sections,
// Tab leaves the edit, and what was typed is read as one date once it is
// whole, never section by section against the date the edit held (which took
// 31 typed over a 30-day month for 3 and pushed the other digits along).
// A date left unfinished or one that does not exist (31/04) is refused with
// a message instead of being silently put back or changed. F4 and Alt+Down
// open the calendar, which speaks the module's language.
// Display formats are numeric ("dd/MM/yyyy HH:mm:ss").
#pragma once

#include "framework/modulelocale.h"
#include "framework/typeddate.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <optional>

namespace korva::framework {

// "Data inválida: 14/12/1 ..." for an edit showing text in displayFormat.
QString incompleteDateMessage(const QString &text, const QString &displayFormat);
// "Data inválida: 31/04/2026" for a whole date that does not exist.
QString impossibleDateMessage(const QString &text);
// What a key does to the typing of a date: a digit, a separator, Left or
// Right to another section, or any other key, which ends the typing.
enum class DateKey { Digit, Separator, Section, Other };
DateKey dateKeyOf(const QKeyEvent *event);
// F4 or Alt+Down, which open a drop-down from the keyboard.
bool opensCalendar(const QKeyEvent *event);
// Presses the drop-down button of a date edit with a calendar popup.
void pressCalendarButton(QDateTimeEdit *edit);

// Shows a refusal through the message service, never letting an exception out.
void refuseDate(QWidget *edit, const QString &message);

template <class Edit>
class DateTypingEdit : public Edit
{
public:
    using Edit::Edit;

    // Whether the text is a whole date the edit can hold (what leaving accepts).
    bool hasWholeDate() const { return shownDate().has_value(); }

protected:
    // Digits fill the sections from the first one; a separator closes a
    // section begun (so "1/2/2026" works too); the toolkit's own handling of
    // separators skipped whole sections.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (this->calendarPopup() && opensCalendar(event)) {
            pressCalendarButton(this);
            event->accept();
            return;
        }
        const DateKey key = dateKeyOf(event);
        if (key == DateKey::Other) {
            if (m_typing)
                takeShownDate();
            m_typing = false;
            Edit::keyPressEvent(event);
            return;
        }
        // A caret moved since the last key (a click) starts a new date too.
        if (!m_typing || this->lineEdit()->cursorPosition() != m_caret)
            startTyping(key);
        const int last = int(m_layout.sections.size()) - 1;
        switch (key) {
        case DateKey::Section:
            m_section = qBound(0, m_section + (event->key() == Qt::Key_Left ? -1 : 1), last);
            m_sectionDigits = 0;
            break;
        case DateKey::Separator:
            if (m_sectionDigits > 0 && m_section < last) {
                ++m_section;
                m_sectionDigits = 0;
            }
            break;
        case DateKey::Digit:
            typeDigit(event->text().front(), last);
            break;
        case DateKey::Other:
            break;
        }
        if (m_typing)
            showTyped();
        event->accept();
        m_caret = this->lineEdit()->cursorPosition();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The calendar is made on first use and may open on any click.
        if (this->calendarPopup())
            this->calendarWidget()->setLocale(moduleLocale());
        Edit::mousePressEvent(event);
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
        if (takeShownDate()) {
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
        refuseDate(this, refusal());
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
    // The sections as shown, where typing goes on; a section the text does
    // not hold whole shows the value held.
    void startTyping(DateKey key)
    {
        m_typing = true;
        m_layout = dateLayoutOf(this->displayFormat());
        m_sections = sectionDigits(this->text(), m_layout);
        for (qsizetype i = 0; i < m_sections.size(); ++i)
            if (m_sections.at(i).isEmpty())
                m_sections[i] = sectionText(this->dateTime(), m_layout.sections.at(i));
        m_section = key == DateKey::Section ? this->currentSectionIndex() : 0;
        m_sectionDigits = 0;
    }

    void typeDigit(QChar digit, int last)
    {
        const int width = m_layout.sections.at(m_section).width;
        if (m_sectionDigits == width)
            return; // the last section is full: nothing more goes in
        if (m_sectionDigits == 0)
            m_sections[m_section].clear();
        m_sections[m_section] += digit;
        if (++m_sectionDigits < width)
            return;
        if (m_section < last) {
            ++m_section;
            m_sectionDigits = 0;
            return;
        }
        showTyped();
        takeShownDate();
    }

    // The typed text, kept from the spin box, which would read it against its
    // old value; the section typed next selected.
    void showTyped()
    {
        QLineEdit *line = this->lineEdit();
        const QString text = composeDateText(m_layout, m_sections);
        if (text == this->textFromDateTime(this->dateTime()) && line->text() == text) {
            // Nothing typed yet: the spin box follows the section too.
            this->setCurrentSectionIndex(m_section);
            this->setSelectedSection(this->sectionAt(m_section));
            return;
        }
        const QSignalBlocker quiet(line);
        if (line->text() != text) {
            const QValidator *validator = line->validator();
            line->setValidator(nullptr); // it would put 30 for a 31 typed before an April
            line->setText(text);
            line->setValidator(validator);
        }
        const int start = sectionStart(m_layout, m_sections, m_section);
        if (m_sectionDigits == 0)
            line->setSelection(start, int(m_sections.at(m_section).size()));
        else
            line->setCursorPosition(start + m_sectionDigits);
    }

    std::optional<QDateTime> shownDate() const
    {
        const TypedDate typed = readTypedDate(this->text(), dateLayoutOf(this->displayFormat()), this->dateTime());
        if (typed.state != TypedDateState::Whole || typed.value < this->minimumDateTime()
            || typed.value > this->maximumDateTime())
            return std::nullopt;
        return typed.value;
    }

    // Takes the date shown when it is whole, as the edit writes it.
    bool takeShownDate()
    {
        const std::optional<QDateTime> shown = shownDate();
        if (!shown)
            return false;
        m_typing = false;
        this->setDateTime(*shown);
        return true;
    }

    QString refusal() const
    {
        const QString text = this->text().trimmed();
        if (readTypedDate(text, dateLayoutOf(this->displayFormat()), this->dateTime()).state == TypedDateState::Unfinished)
            return incompleteDateMessage(text, this->displayFormat());
        return impossibleDateMessage(text);
    }

    DateLayout m_layout;     // of the display format, while typing
    QStringList m_sections;  // the digits of each section, while typing
    bool m_typing = false;   // typing a date: further digits go on where the last ones went
    int m_caret = -1;        // where the last key left the caret
    int m_section = 0;       // the section being typed
    int m_sectionDigits = 0; // digits typed into it
    bool m_refused = false;  // refused on leaving, until the focus is back
};

} // namespace korva::framework
