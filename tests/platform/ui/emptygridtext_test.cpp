// The module's translations reach the grids' own texts.
#include "platform/ui/emptygridtext.h"
#include "platform/ui/localizer.h"
#include "platform/ui/moduleapplication.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::ui;

namespace {

// The DevExpress localizer's ini: one section per language, the module
// selects the second one.
const char translations[] = "[English (United States)]\n"
                            "cxSGridNoDataInfoText=<No data to display>\n"
                            "cxSDateToday=Today\n"
                            "[Portugu\xc3\xaas (Brasil)]\n"
                            "cxSGridNoDataInfoText=<Sem dados para exibir>\n"
                            "cxSDateToday=Hoje\n";

// Writes the two-language ini to a temporary folder, loads it, selects the Portuguese section and
// hands the localizer to the module application, then shows a grid with two columns and no rows.
// The localizer is not activated here, and each test creates the EmptyGridText itself, so a test
// decides which of the two comes first.
class GridTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("traducaodevexpress.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(translations);
        file.close();
        ASSERT_TRUE(localizer.loadFromFile(path));
        // The index counts the ini's sections from zero, so 1 is the Portuguese one and "<Sem
        // dados para exibir>" is the expected text.
        localizer.selectLanguage(1);
        ModuleApplication::instance()->setLocalizer(&localizer);
        grid.setModel(&model);
        grid.resize(300, 200);
        // Needed by shown(): a child of a hidden widget reports isVisible() as false.
        grid.show();
    }
    // Runs before the fixture's members are destroyed, so the application object is gone before
    // the localizer whose address it was given.
    void TearDown() override { ModuleApplication::destroy(); }

    const EmptyGridText *shown() const
    {
        // Null stands for both cases, no text object under the grid and one that is hidden.
        const auto *text = grid.findChild<EmptyGridText *>();
        return text && text->isVisible() ? text : nullptr;
    }

    QTemporaryDir dir;
    Localizer localizer;
    QStandardItemModel model{0, 2};
    QTableView grid;
};

TEST_F(GridTexts, AnEmptyGridShowsTheTranslatedTextWhileTheLocalizerIsActive)
{
    localizer.setActive(true);
    new EmptyGridText(&grid);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->text(), "<Sem dados para exibir>");

    // No test code calls refresh() here, so the text has to follow the model's row changes by
    // itself, in both directions.
    model.appendRow({new QStandardItem("1"), new QStandardItem("x")});
    EXPECT_EQ(shown(), nullptr);
    model.removeRows(0, 1);
    EXPECT_NE(shown(), nullptr);
}

TEST_F(GridTexts, WithoutAnActiveTranslationTheEmptyGridStaysBlank)
{
    new EmptyGridText(&grid);
    EXPECT_EQ(shown(), nullptr);
    localizer.setActive(true);
    // The localizer is active now but detached from the application, which shows that activation
    // alone is not enough to bring up a text.
    ModuleApplication::instance()->setLocalizer(nullptr);
    grid.findChild<EmptyGridText *>()->refresh();
    EXPECT_EQ(shown(), nullptr);
}

} // namespace
