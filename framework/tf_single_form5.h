// The base of the module's dialog windows: the "&Sair" button, Esc closing
// the window from anywhere in it, and Enter moving to the next control.
#pragma once

#include "framework/tf_global_form5.h"
#include "platform/ui/speedbutton.h"

class QAction;
class QMenu;

namespace korva::framework {

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    ui::SpeedButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // A descendant's override calls the inherited handler first.
    // FormDestroy is called by the destructor of the class that overrides it.
    void FormCreate(QObject *Sender) override;
    virtual void FormDestroy(QObject *Sender);
    // The Enter rule.
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_SairClick(QObject *Sender);
    void Sair1Click(QObject *Sender);
};

} // namespace korva::framework
