// One form's text table: per component and property, and per named extra
// string (message captions, button texts), the text in each language.
// Linked to a dispatcher, it applies the dispatcher's language at once and
// follows every later change.
#pragma once

#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messageservice.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace korva::ui {

class FormTranslator : public QObject
{
    Q_OBJECT

public:
    // The translator is a child of form. Fill the table before linking.
    explicit FormTranslator(QWidget *form);

    // texts[0] is language 1 (Portuguese), texts[1] language 2, and so on.
    // component is an objectName inside the form, or the form's own name (or
    // empty) for the form. property is "caption"/"text", "hint"/"toolTip",
    // "title", or any Qt property name of the component. A descendant form
    // adds its texts late, and may replace an inherited one: once linked, an
    // added text applies at once.
    void addText(const QString &component, const QString &property, const QStringList &texts);
    void addString(const QString &name, const QStringList &texts);

    LanguageDispatcher *dispatcher() const { return m_dispatcher; }
    // Takes the dispatcher's language now; nullptr unlinks.
    void link(LanguageDispatcher *dispatcher);

    int language() const { return m_language; }
    void setLanguage(int language);

    // The named extra string in the current language.
    QString text(const QString &name) const;

    // A message box in the form's language. Its caption is the string named
    // after the icon's kind ("SMsgDlgWarning", "SMsgDlgError",
    // "SMsgDlgInformation", "SMsgDlgConfirm") and its buttons are captioned
    // by "SMsgDlgOK", "SMsgDlgCancel", "SMsgDlgYes" and "SMsgDlgNo"; a string
    // the table lacks leaves the English caption or the toolkit's text.
    MessageRequest messageRequest(const QString &text, MessageIcon icon, MessageButtons buttons) const;
    MessageResult messageDlg(const QString &text, MessageIcon icon, MessageButtons buttons) const;

private:
    struct Entry
    {
        QString component;
        QString property;
        QStringList texts;
    };

    static QString pick(const QStringList &texts, int language);
    void apply();
    void applyEntry(const Entry &entry);

    QWidget *m_form;
    int m_language = LanguageDispatcher::Portuguese;
    QList<Entry> m_entries;
    QMap<QString, QStringList> m_strings;
    QPointer<LanguageDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
};

} // namespace korva::ui
