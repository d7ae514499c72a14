// Small database helpers the module's windows share: the company, the user
// and the server clock of the session, single-value lookups, SQL text
// replacement and the hand-over of the host's connection parameters. Each
// runs its statement on a query of its own on "Data_Base", released before
// it returns.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

namespace korva::data {
class Query;
}

namespace korva::session {

// The session's current company; 0 when the server has none.
QVariant GetEmpresa();
// The corporate name in upper case; "<Todas>" for a code <= 0; empty when unknown.
QString GetNomeEmpresa(double codigoEmpresa);
// The current company's logo; a null image when there is none or it cannot be read.
QImage GetLogotipoEmpresa();
// The Oracle user of the session.
QString GetUsuario();
// The first column of the first row of "SELECT expression FROM sources WHERE
// keyColumn = :1 [AND (condition)]" with the key bound as text; Null when no
// row. Only the key may come from a user: the other texts are the program's own.
QVariant GetValorCampo(const QString &sources, const QString &expression, const QString &keyColumn,
                       const QString &condition, const QVariant &key);
// The server's date and time.
QDateTime GetDataServidor();

// Every occurrence of oldText replaced, left to right, never searching a replacement again.
QString SubstituiTexto(const QString &text, const QString &oldText, const QString &newText);
// SubstituiTexto on every line of the query's SQL.
void SubstituiSQL(data::Query &query, const QString &oldText, const QString &newText);
// Reads and consumes the host's hand-over rows; one "name=value" line each.
QString SincronizaSessao();

} // namespace korva::session
