// Translations of the grid and editor texts, read from an ini file in which
// each section is one language of key=text entries.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace korva::ui {

class Localizer
{
public:
    // Reads the file's languages and texts; false when it cannot be read.
    bool loadFromFile(const QString &path);
    QStringList languages() const { return m_languages; }

    // Selects a language by its position, counting from 0; past the end the
    // last one; none when the file holds no language.
    void selectLanguage(int index);
    QString selectedLanguage() const { return m_selected; }

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // The selected language's text for key, or the built-in text when inactive or missing.
    QString text(const QString &key, const QString &builtIn) const;

private:
    QStringList m_languages;
    QHash<QString, QHash<QString, QString>> m_sections;
    QString m_selected;
    bool m_active = false;
};

} // namespace korva::ui
