/*
 * Turns a refused request or an empty report into Portuguese text and boxes for the user, and
 * stops a lookup when the order or manifest has no shipped items.
 */
#include "expedicao/requestmessages.h"

#include "platform/ui/abort.h"
#include "platform/ui/moduleapplication.h"

#include <QCoreApplication>

namespace korva::expedicao {

// Reads only the icon and the message; focus and abort are left for the caller to act on.
void showProblem(const RequestProblem &problem)
{
    if (problem.icon == ui::MessageIcon::Error) {
        ui::showError(QStringLiteral("Erro"), problem.message);
        return;
    }
    showPlainMessage(problem.message);
}

void showPlainMessage(const QString &text)
{
    // A plain message box carries the application's title.
    const QString caption =
        ui::ModuleApplication::exists() ? ui::ModuleApplication::instance()->title() : QCoreApplication::applicationName();
    ui::showInformation(caption, text);
}

QString noSalesParametersMessage(qint64 company)
{
    return QStringLiteral("A empresa %1 não tem parâmetros de vendas cadastrados.").arg(company);
}

QString companyNotListedMessage(qint64 company)
{
    return QStringLiteral("A empresa %1 desta sessão não está entre as empresas que você pode ver.\n"
                          "Escolha uma empresa na lista.")
        .arg(company);
}

QString noCompanyMessage()
{
    return QStringLiteral("Escolha uma empresa.");
}

// Returns normally when something was shipped; otherwise the dialog is shown first, because the
// abort that ends the lookup is silent.
void CheckShippedItems(double pedido, double romaneio)
{
    if (hasShippedItems(pedido, romaneio))
        return;
    showProblem({shippedItemsMessage(), {}, ui::MessageIcon::Error, true});
    ui::abortSilently();
}

} // namespace korva::expedicao
