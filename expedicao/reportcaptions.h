// What the page headers print beside the request itself: the texts the
// caller already has (the user, the company as listed, the typed title, the
// descriptions shown beside the chosen codes), as plain values.
#pragma once

#include <QString>

#include <optional>

namespace korva::expedicao {

struct ReportCaptions {
    QString usuario; // the connection's user
    QString empresa; // the company as its list shows it, "( 01) ..."
    // Printed only on the report of the request's print type; none keeps its own title.
    std::optional<QString> titulo;
    // Descriptions of the chosen codes; a code of 0 or less prints "<Todas>" instead.
    QString regiao;
    QString romaneio;
    QString pedido;
    QString agente;
    QString cliente;
    QString produto;
    QString op;
};

} // namespace korva::expedicao
