// The toolkit's save dialog behind the file dialog service: the default
// extension for a name typed without one, no question about a file that
// exists, nothing when cancelled.
#include "platform/ui/filedialogservice.h"

#include "modaldriver.h"

#include <QFile>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::ui;

namespace {

// Types name into the dialog and accepts it, or cancels when name is empty.
// A question the dialog asks on its own is answered Yes and noted in asked.
QString chooseIn(const QString &name, bool *asked = nullptr)
{
    const korva::test::ModalDriver question([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (asked)
            *asked = true;
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    const korva::test::ModalDriver driver([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        if (name.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept"); // protected: the Save button's slot
        }
        return true;
    });
    return fileDialogService().saveFileName(nullptr, "xlsx");
}

TEST(FileDialogService, TheToolkitDialogAddsTheDefaultExtension)
{
    QTemporaryDir dir;
    EXPECT_EQ(chooseIn(dir.filePath("rel")), dir.filePath("rel.xlsx"));
    EXPECT_EQ(chooseIn(dir.filePath("rel.pdf")), dir.filePath("rel.pdf"));

    QFile existing(dir.filePath("antigo.xlsx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bool asked = false;
    EXPECT_EQ(chooseIn(dir.filePath("antigo.xlsx"), &asked), dir.filePath("antigo.xlsx"));
    EXPECT_FALSE(asked);

    EXPECT_TRUE(chooseIn({}).isEmpty());
}

} // namespace
