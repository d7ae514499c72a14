/*
 * Finds a speed button's icon by looking its name up in a small fixed table and loading the
 * matching picture from the Qt resources.
 */
#include "platform/ui/glyphs.h"

#include <iterator>

namespace korva::ui {

namespace {

struct ButtonGlyph
{
    const char *button;
    const char *glyph;
};

// Names are compared case-sensitively, so "B_Imprime" and "b_imprime" each need a row.
constexpr ButtonGlyph buttonGlyphs[] = {
    {"B_Sair", "application-exit"},         {"B_Visualiza", "document-print-preview"},
    {"B_Imprime", "document-print"},        {"b_imprime", "document-print"},
    {"B_Exportar", "document-save-as"},     {"B_Envia", "document-send"},
    {"B_Localiza", "system-search"},        {"b_detalhe", "document-properties"},
    {"SpeedButton1", "edit-select-all"},
};

} // namespace

QIcon glyph(const QString &name)
{
    return QIcon(QStringLiteral(":/glyphs/%1.png").arg(name));
}

QIcon buttonGlyph(const QString &buttonName)
{
    for (const ButtonGlyph &entry : buttonGlyphs)
        if (buttonName == QLatin1String(entry.button))
            return glyph(QLatin1String(entry.glyph));
    // A null QIcon, which leaves the button without a picture.
    return {};
}

} // namespace korva::ui
