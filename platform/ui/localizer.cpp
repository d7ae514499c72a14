// Sections are read in the order they stand in the file: which one is
// "entry 1" depends on it, and QSettings would sort them.
#include "platform/ui/localizer.h"

#include <QFile>
#include <QStringDecoder>

namespace korva::ui {

static QString decoded(const QByteArray &bytes)
{
    // Files written on Windows are often in its Latin code page, not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool Localizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_sections.clear();
    m_languages.clear();
    m_selected.clear();
    QString section;
    for (const QString &raw : decoded(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (!m_languages.contains(section))
                m_languages << section;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!section.isEmpty() && eq > 0)
            m_sections[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

void Localizer::selectLanguage(int index)
{
    m_selected = m_languages.isEmpty() ? QString() : m_languages.value(index, m_languages.last());
}

QString Localizer::text(const QString &key, const QString &builtIn) const
{
    if (!m_active || m_selected.isEmpty())
        return builtIn;
    return m_sections.value(m_selected).value(key, builtIn);
}

} // namespace korva::ui
