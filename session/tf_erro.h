// The module's error dialog: every error raised while the module's windows
// handle a user action ends here, shown as the database's translation with
// the raw text kept for support; errors of the online accounting posting
// open the list of inconsistencies instead.
#pragma once

#include <QDialog>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korva::session {

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    QLabel *Image1;
    QToolButton *SpeedButton1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;
    QString sMensagemTecnica;

    // The module application's exception handler. Never throws.
    void Translate(QObject *Sender, const std::exception &error) noexcept;
    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOrdinaryError(const QString &message);
    void handleAccountingError(const QString &message);
    void showMessage(const QString &shown, const QString &technical);
};

extern TF_Erro *F_Erro;

} // namespace korva::session
