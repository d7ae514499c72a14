/*
 * Keeps the texts of a form's components and of named strings in several languages, and writes the
 * former into the form when the language changes. link subscribes to a dispatcher, whose signal
 * leads through setLanguage and apply to applyEntry for each stored entry. Component texts added
 * before link wait for it; those added while linked are applied at once. Named strings are not
 * pushed anywhere: text and messageRequest look them up in the current language when called.
 */
#include "platform/ui/formtranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <QtDebug>

namespace korva::ui {

static bool isCaption(const QString &property)
{
    return property.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0
        || property.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
}

static bool isHint(const QString &property)
{
    return property.compare(QLatin1String("hint"), Qt::CaseInsensitive) == 0
        || property.compare(QLatin1String("toolTip"), Qt::CaseInsensitive) == 0;
}

static bool isTitle(const QString &property)
{
    return property.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
}

FormTranslator::FormTranslator(QWidget *form)
    : QObject(form)
    , m_form(form)
{
}

// One entry is kept per component and property, so adding a pair again replaces its texts. The
// component's name is matched by case, the property's is not.
void FormTranslator::addText(const QString &component, const QString &property,
                             const QStringList &texts)
{
    Entry *entry = nullptr;
    for (Entry &existing : m_entries) {
        if (existing.component == component
            && existing.property.compare(property, Qt::CaseInsensitive) == 0)
            entry = &existing;
    }
    if (entry) {
        entry->texts = texts;
    } else {
        m_entries.append({component, property, texts});
        // Taken after the append, which may move the list's elements.
        entry = &m_entries.last();
    }
    if (m_dispatcher)
        applyEntry(*entry);
}

void FormTranslator::addString(const QString &name, const QStringList &texts)
{
    m_strings.insert(name, texts);
}

// The former connection goes first, so the form follows one dispatcher at a time. The signal tells
// only of later changes, hence the direct setLanguage call. With nullptr the form keeps the texts
// it shows.
void FormTranslator::link(LanguageDispatcher *dispatcher)
{
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    m_connection = connect(dispatcher, &LanguageDispatcher::languageChanged, this,
                           &FormTranslator::setLanguage);
    setLanguage(dispatcher->language());
}

void FormTranslator::setLanguage(int language)
{
    m_language = language;
    apply();
}

// Languages count from 1: of {"Sim", "Yes"}, language 2 picks index 1, "Yes", while 0 or 3 falls
// back to the first, "Sim". An empty list gives an empty text.
QString FormTranslator::pick(const QStringList &texts, int language)
{
    if (language >= 1 && language <= texts.size())
        return texts.at(language - 1);
    return texts.value(0);
}

QString FormTranslator::text(const QString &name) const
{
    const auto found = m_strings.constFind(name);
    if (found == m_strings.constEnd()) {
        qWarning() << "FormTranslator: texto desconhecido" << name;
        return {};
    }
    return pick(*found, m_language);
}

// A caption without a translation falls back to English, whereas a button without one is left out
// of buttonTexts.
MessageRequest FormTranslator::messageRequest(const QString &text, MessageIcon icon,
                                              MessageButtons buttons) const
{
    static const struct
    {
        MessageIcon icon;
        const char *name;
        const char *english;
    } captions[] = {
        {MessageIcon::Warning, "SMsgDlgWarning", "Warning"},
        {MessageIcon::Error, "SMsgDlgError", "Error"},
        {MessageIcon::Information, "SMsgDlgInformation", "Information"},
        {MessageIcon::Question, "SMsgDlgConfirm", "Confirm"},
    };
    static const struct
    {
        MessageButton button;
        const char *name;
    } buttonNames[] = {
        {MessageButton::Ok, "SMsgDlgOK"},
        {MessageButton::Cancel, "SMsgDlgCancel"},
        {MessageButton::Yes, "SMsgDlgYes"},
        {MessageButton::No, "SMsgDlgNo"},
    };

    MessageRequest request;
    request.icon = icon;
    request.text = text;
    request.buttons = buttons;
    for (const auto &caption : captions) {
        if (caption.icon == icon) {
            const QString name = QString::fromLatin1(caption.name);
            // Tested with contains first, since text logs a warning for an unknown name.
            request.caption = m_strings.contains(name) ? this->text(name)
                                                       : QString::fromLatin1(caption.english);
        }
    }
    for (const auto &button : buttonNames) {
        const QString name = QString::fromLatin1(button.name);
        if (buttons.testFlag(button.button) && m_strings.contains(name))
            request.buttonTexts.insert(button.button, this->text(name));
    }
    return request;
}

MessageResult FormTranslator::messageDlg(const QString &text, MessageIcon icon,
                                         MessageButtons buttons) const
{
    return messageService().show(messageRequest(text, icon, buttons));
}

void FormTranslator::apply()
{
    for (const Entry &entry : std::as_const(m_entries))
        applyEntry(entry);
}

// The first branch that fits the target's class wins and returns; what none of them takes falls
// through to the property lookup at the end.
void FormTranslator::applyEntry(const Entry &entry)
{
    const QString value = pick(entry.texts, m_language);
    // findChild searches only below the form, so the form itself has to be recognised by an empty
    // component or its own name.
    const bool isForm = entry.component.isEmpty() || entry.component == m_form->objectName();
    QObject *target = isForm ? m_form : m_form->findChild<QObject *>(entry.component);
    if (!target) {
        qWarning() << "FormTranslator: componente não encontrado" << entry.component;
        return;
    }

    auto *widget = qobject_cast<QWidget *>(target);
    if (isHint(entry.property)) {
        if (widget) {
            widget->setToolTip(value);
            return;
        }
        if (auto *action = qobject_cast<QAction *>(target)) {
            action->setToolTip(value);
            return;
        }
    }
    // A widget of no class listed here goes on to the lookup: "text" on a QLineEdit is set there
    // as its own property, while "caption" finds none and is logged.
    if (isCaption(entry.property) || isTitle(entry.property)) {
        if (isForm) {
            m_form->setWindowTitle(value);
            return;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(target)) {
            button->setText(value);
            return;
        }
        if (auto *label = qobject_cast<QLabel *>(target)) {
            label->setText(value);
            return;
        }
        if (auto *action = qobject_cast<QAction *>(target)) {
            action->setText(value);
            return;
        }
        if (auto *group = qobject_cast<QGroupBox *>(target)) {
            group->setTitle(value);
            return;
        }
        if (widget && widget->isWindow()) {
            widget->setWindowTitle(value);
            return;
        }
    }
    // Anything else is taken as the component's own Qt property.
    const QByteArray name = entry.property.toLatin1();
    // Checked because setProperty would quietly create a dynamic property for an undeclared name.
    // Unlike the tests above, this lookup is case-sensitive.
    if (target->metaObject()->indexOfProperty(name.constData()) >= 0) {
        target->setProperty(name.constData(), value);
        return;
    }
    qWarning() << "FormTranslator: propriedade não traduzível" << entry.component
               << entry.property;
}

} // namespace korva::ui
