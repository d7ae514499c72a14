// The flat tool-bar button: glyph above caption inside its 65 x 26 box,
// the glyph its name calls for, and a disabled button that looks disabled.
#include "platform/ui/speedbutton.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>

using korva::ui::createSpeedButton;
using korva::ui::SpeedButton;

// Every case gets its fixed size before its rectangles are read, because both are compared with
// the button's own rect.
TEST(SpeedButton, GlyphAndCaptionFitTheButton)
{
    const struct {
        const char *name;
        const char *caption;
        QSize size;
    } cases[] = {
        {"B_Imprime", "&Imprime", {65, 26}}, {"B_Visualiza", "&Visualiza", {65, 26}},
        {"B_Sair", "&Sair", {65, 50}},       {"B_Outro", "&Outro", {65, 26}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpeedButton> button(createSpeedButton(nullptr, c.name, c.caption, {}));
        button->setFixedSize(c.size);
        const QRect caption = button->captionRect();
        EXPECT_TRUE(button->rect().contains(caption));
        // The whole line, descenders and the mnemonic's underline included.
        EXPECT_GE(caption.height(), button->fontMetrics().height());
        // The ampersand only marks the mnemonic and takes no width of its own, so it is removed
        // before measuring: "&Sair" needs room for "Sair".
        EXPECT_GE(caption.width(), button->fontMetrics().horizontalAdvance(QString(c.caption).remove('&')));
        if (button->icon().isNull())
            continue;
        const QRect glyph = button->glyphRect();
        EXPECT_TRUE(button->rect().contains(glyph));
        // QRect::bottom() is the last row inside the rectangle, so the strict comparison means
        // that no row is shared: a glyph ending at row 12 lets the caption start at row 13.
        EXPECT_LT(glyph.bottom(), caption.top());
    }
}

TEST(SpeedButton, TheNameGivesTheGlyphAndADisabledCaptionIsGrey)
{
    std::unique_ptr<SpeedButton> print(createSpeedButton(nullptr, "B_Imprime", "&Imprime", {}));
    std::unique_ptr<SpeedButton> other(createSpeedButton(nullptr, "B_Outro", "&Outro", {}));
    EXPECT_FALSE(print->icon().isNull());
    // An icon can be non-null and still give no pixmap, so one is asked for as well.
    EXPECT_FALSE(print->icon().pixmap(12, 12).isNull());
    EXPECT_TRUE(other->icon().isNull());
    const QPalette palette = print->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
    // The disabled group needs a colour of its own; setting navy for all groups would pass the
    // line above and fail here.
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 128));
}
