/*
 * Lists the invoice's members under their element names, in the order given here. The texts and
 * the three qint32 numbers go through the same bindField(), which takes no stored test, so a
 * number never set goes out as its initial 0.
 */
#include "services/nfestruct.h"

namespace korva::services {

QList<soap::PropertyBinding> NFeStruct::properties()
{
    using soap::bindField;
    using S = NFeStruct;
    return {
        bindField("chave", &S::chave),
        bindField("situacao", &S::situacao),
        bindField("serie", &S::serie),
        bindField("dtautorizacao", &S::dtautorizacao),
        bindField("dtemissao", &S::dtemissao),
        bindField("dtcancelamento", &S::dtcancelamento),
        bindField("docdestinatario", &S::docdestinatario),
        bindField("nomedestinatario", &S::nomedestinatario),
        bindField("cnpj", &S::cnpj),
        bindField("nnf", &S::nnf),
        bindField("codnf", &S::codnf),
        bindField("xmldestinatario", &S::xmldestinatario),
        bindField("eventos", &S::eventos),
        bindField("email", &S::email),
    };
}

} // namespace korva::services
