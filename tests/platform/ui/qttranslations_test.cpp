// Qt's own dialogs speak the module's language, and only while it is loaded.
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/qttranslations.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korva::ui;

namespace {

// Builds a new box on each call, because the button takes its text when it is created. The result
// therefore reflects the translations installed at that moment.
QString cancelText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

// Tells Portuguese from Spanish, which cancelText() cannot: both say "Cancelar", but saving is
// "Salvar" in one and "Guardar" in the other.
QString saveText()
{
    QDialogButtonBox buttons(QDialogButtonBox::Save);
    return buttons.button(QDialogButtonBox::Save)->text();
}

struct LanguageCase
{
    int language;
    QString cancel, save;
};

class QtTranslationsLanguages : public testing::TestWithParam<LanguageCase>
{
};

// The language is set before the link, so link() has to load the matching translation itself,
// without a change signal.
TEST_P(QtTranslationsLanguages, StandardButtonsFollowTheLanguage)
{
    LanguageDispatcher dispatcher;
    dispatcher.setLanguage(GetParam().language);
    QtTranslations translations;
    translations.link(&dispatcher);
    EXPECT_EQ(cancelText(), GetParam().cancel);
    EXPECT_EQ(saveText(), GetParam().save);
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTranslationsLanguages,
                         testing::Values(LanguageCase{LanguageDispatcher::Portuguese, "Cancelar", "Salvar"},
                                         LanguageCase{LanguageDispatcher::Spanish, "Cancelar", "Guardar"},
                                         LanguageCase{LanguageDispatcher::English, "Cancel", "Save"}));

TEST(QtTranslations, SwitchesWhenTheLanguageChanges)
{
    LanguageDispatcher dispatcher;
    dispatcher.setLanguage(LanguageDispatcher::English);
    QtTranslations translations;
    translations.link(&dispatcher);
    // Asserted first, so that the later "Salvar" can only come from the switch and not from a
    // translation that was there from the start.
    ASSERT_EQ(saveText(), "Save");
    dispatcher.setLanguage(LanguageDispatcher::Portuguese);
    EXPECT_EQ(saveText(), "Salvar");
}

TEST(QtTranslations, TheModuleApplicationInstallsThemAndTakesThemAwayOnUnload)
{
    const QString hostText = saveText();
    // Confirms that Qt starts out in English here. It also fails if an earlier test left its
    // translation installed.
    ASSERT_EQ(hostText, "Save");
    LanguageDispatcher dispatcher;
    // No language is set: a new dispatcher stands at Portuguese, so handing it over is enough to
    // turn the button into "Salvar".
    ModuleApplication::instance()->setLanguageDispatcher(&dispatcher);
    EXPECT_EQ(saveText(), "Salvar");
    // The dispatcher is still alive at this point, so it is the end of the application object that
    // removes the translation.
    ModuleApplication::destroy();
    EXPECT_EQ(saveText(), hostText);
}

TEST(QtTranslations, UnlinkingRemovesThem)
{
    LanguageDispatcher dispatcher;
    QtTranslations translations;
    translations.link(&dispatcher);
    ASSERT_EQ(saveText(), "Salvar");
    // Linking to null takes the translation out while both objects live on, which separates this
    // case from removal on destruction.
    translations.link(nullptr);
    EXPECT_EQ(saveText(), "Save");
}

} // namespace
