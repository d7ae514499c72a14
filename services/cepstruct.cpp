/*
 * Pairs each element name with the member that holds it. The names are separate strings, so
 * renaming a member does not rename its element.
 */
#include "services/cepstruct.h"

namespace korva::services {

QList<soap::PropertyBinding> CepStruct::properties()
{
    using soap::bindField;
    return {
        bindField("cod_munic", &CepStruct::cod_munic), bindField("cep", &CepStruct::cep),
        bindField("endereco", &CepStruct::endereco),   bindField("uf", &CepStruct::uf),
        bindField("nome_munic", &CepStruct::nome_munic), bindField("bairro", &CepStruct::bairro),
    };
}

} // namespace korva::services
