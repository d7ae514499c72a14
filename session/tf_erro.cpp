/*
 * Turns an exception into a modal message the user can read. Translate picks a path by the error
 * text: ordinary errors are translated by the database and shown, while accounting errors are
 * recorded, listed in their own window and cleared, with this dialog used only if a step fails.
 * Both paths share showMessage, which stores the technical text before it blocks in exec, because
 * the copy command reads that text while the dialog is open.
 */
#include "session/tf_erro.h"

#include "platform/data/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/modulewindow.h"
#include "session/tf_processarcontabilizacaoinconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>

namespace korva::session {

TF_Erro *F_Erro = nullptr;

namespace {

void runBlock(const QString &block)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({block});
    query.execSql();
}

// The artwork the window shows: a soft background and a warning sign.
QPixmap background()
{
    QPixmap pixmap(479, 209);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(0, 0, 150, 209), QColor(0xE8, 0xEE, 0xF7));
    painter.setPen(QColor(0x9A, 0xB0, 0xD0));
    // An outline drawn on the full rectangle would put its right edge at x = 479, outside the
    // pixmap's columns 0 to 478.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap icon()
{
    QPixmap pixmap(48, 49);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF2, 0xB7, 0x05));
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 2));
    painter.drawPolygon(QPolygonF({QPointF(24, 3), QPointF(45, 45), QPointF(3, 45)}));
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 17), QPointF(24, 32));
    // With a pen 4 wide and a round cap, a single point comes out as the dot of the exclamation
    // mark.
    painter.drawPoint(QPointF(24, 39));
    return pixmap;
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent)
{
    ui::prepareModuleWindow(this);
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setStyleSheet(QStringLiteral("TF_Erro { background: white; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // rect() already has the fixed size set above. Created first, this label lies beneath the
    // controls made after it.
    Image1->setGeometry(rect());
    Image1->setPixmap(background());
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(icon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->installEventFilter(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // If the button could take the focus, Enter would no longer pass through the memo's event
    // filter.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));

    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    ui::connectGuarded(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                       [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

bool TF_Erro::eventFilter(QObject *watched, QEvent *event)
{
    // The memo is the only control that takes the focus: Enter there is "Fechar".
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A key pressed with a modifier is left alone. Returning true keeps the handled key from
        // the memo; other events go on to QDialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// done() ends the exec() in which showMessage is waiting.
void TF_Erro::SpeedButton1Click(QObject *)
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    // The memo returns its line breaks as single line feeds, turned into CR LF here. With "A"
    // shown and "B" technical, the clipboard gets five lines: heading, A, a blank one, heading, B.
    const QStringList entries = {QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText().replace(u'\n', QLatin1String("\r\n")),
                                 QString(), QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString &entry : entries)
        text += entry + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

void TF_Erro::Translate(QObject *, const std::exception &error) noexcept
{
    const QString message = QString::fromUtf8(error.what());
    try {
        if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
            handleAccountingError(message);
        else
            showOrdinaryError(message);
    } catch (const std::exception &failure) {
        // Showing the error failed too: the raw text still reaches the user.
        try {
            // The method is noexcept, so an exception leaving it would end the program. This
            // second try does without the database, and if it fails as well the text goes to the
            // log.
            showMessage(message, message + QStringLiteral("\r\n") + QString::fromUtf8(failure.what()));
        } catch (...) {
            qWarning("error dialog failed: %s", error.what());
        }
    }
}

// The lookup has a try of its own and showMessage stands outside it, so a failure to show the
// dialog is not taken for a failed translation. If the lookup fails, its error follows the
// original in the technical text.
void TF_Erro::showOrdinaryError(const QString &message)
{
    QString shown;
    QString technical = message;
    try {
        data::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        shown = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception &failure) {
        // Without the database's translation the raw text is the best there is.
        shown = message;
        technical += QStringLiteral("\r\n") + QString::fromUtf8(failure.what());
    }
    showMessage(shown, technical);
}

void TF_Erro::showMessage(const QString &shown, const QString &technical)
{
    sMensagemTecnica = technical;
    // CR LF comes first in the pattern so that the pair counts as one break; with a lone CR first,
    // each pair would leave an extra blank line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString text = shown;
    text.replace(lineBreak, QStringLiteral("\n"));
    Memo1->setPlainText(text);
    // For an available area of 1920 by 1080 at 0,0 the two centres are (959, 539) and (239, 103),
    // so the window goes to (720, 436).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->setFocus();
    exec();
}

// Works in three steps: record, list, clear. Each has its own try, so a failure is collected and
// the clearing is still attempted. When nothing fails, this dialog stays closed.
void TF_Erro::handleAccountingError(const QString &message)
{
    QStringList failures;
    bool recorded = false;
    try {
        runBlock(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;"));
        recorded = true;
    } catch (const std::exception &failure) {
        failures << QString::fromUtf8(failure.what());
    }
    TF_ProcessarContabilizacaoInconsistencia *form = nullptr;
    if (recorded) {
        try {
            form = new TF_ProcessarContabilizacaoInconsistencia;
            F_ProcessarContabilizacaoInconsistencia = form;
            // The form's constructor has already opened the query; it is run again so that the
            // test below sees the current rows.
            form->Q_Inconsistencia->close();
            form->Q_Inconsistencia->open();
            if (!form->Q_Inconsistencia->isEmpty())
                form->exec();
        } catch (const std::exception &failure) {
            failures << QString::fromUtf8(failure.what());
        }
    }
    // Still null if recording failed or the constructor threw, and deleting null does nothing.
    // Deleting the form closes its query before the rows are removed below.
    delete form;
    try {
        // Runs even after a failed recording, so that old rows do not turn up in the list for the
        // next error.
        runBlock(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                 + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    } catch (const std::exception &failure) {
        failures << QString::fromUtf8(failure.what());
    }
    if (!failures.isEmpty()) {
        // If recording fails, its error is first in failures and is shown under the message. With
        // message M, recording error F1 and clearing error F2, the dialog shows M and F1 and the
        // technical text holds M, F1 and F2. If clearing alone fails, the dialog shows M.
        QStringList shown{message};
        if (!recorded)
            shown << failures.first();
        showMessage(shown.join(u'\n'), (QStringList{message} + failures).join(QStringLiteral("\r\n")));
    }
}

} // namespace korva::session
