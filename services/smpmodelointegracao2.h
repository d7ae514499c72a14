// A preventive monitoring request (SMP) of the risk-management service, as
// the service's type "SMPModeloIntegracao" describes it. Every element is
// written only after it was assigned; the request owns its drivers, points,
// trackers, vehicles and start date.
#pragma once

#include "services/basemodelointegracao2.h"
#include "services/motoristamodelointegracao2.h"
#include "services/rastreadormodelointegracao2.h"
#include "services/smppontomodelointegracao2.h"
#include "services/veiculomodelointegracao2.h"

#include "platform/soap/propertybinding.h"
#include "platform/soap/xsdatetime.h"

#include <QString>

namespace korva::services {

// Every element has the same four parts: a value member, a Specified flag, a getter and setter,
// and an Is...Stored method that returns the flag. The getters work at any time and give the
// default while nothing was assigned, so only the flag tells whether a value was meant. An element
// added here must also get its row in properties(), and one that holds pointers must be freed in
// the destructor.
class SMPModeloIntegracao2 : public BaseModeloIntegracao2
{
public:
    // Starts with every flag false, every number 0, the date null and the strings and arrays
    // empty, all from the member initialisers below.
    SMPModeloIntegracao2() = default;
    // Virtual through the base class, so deleting a request through a base pointer still frees the
    // objects it owns.
    ~SMPModeloIntegracao2() override;

    qint16 AnoSMP() const { return m_AnoSMP; }
    void SetAnoSMP(qint16 value);
    // Answers whether the setter was ever called, not whether the value differs from 0.
    bool IsAnoSMPStored() const { return m_AnoSMPSpecified; }
    QString CNPJEmbarcador() const { return m_CNPJEmbarcador; }
    void SetCNPJEmbarcador(const QString &value);
    bool IsCNPJEmbarcadorStored() const { return m_CNPJEmbarcadorSpecified; }
    QString CNPJTransportadora() const { return m_CNPJTransportadora; }
    void SetCNPJTransportadora(const QString &value);
    bool IsCNPJTransportadoraStored() const { return m_CNPJTransportadoraSpecified; }
    // Null until a date is assigned, so test before using it. The object stays the request's: the
    // caller may change it in place but must not delete it or keep the pointer beyond the
    // request's life.
    soap::XsDateTime *DataInicioViagem() const { return m_DataInicioViagem; }
    void SetDataInicioViagem(soap::XsDateTime *value); // takes ownership
    bool IsDataInicioViagemStored() const { return m_DataInicioViagemSpecified; }
    QString DocumentoControle() const { return m_DocumentoControle; }
    void SetDocumentoControle(const QString &value);
    bool IsDocumentoControleStored() const { return m_DocumentoControleSpecified; }
    qint32 IdEmitenteEmbarcador() const { return m_IdEmitenteEmbarcador; }
    void SetIdEmitenteEmbarcador(qint32 value);
    bool IsIdEmitenteEmbarcadorStored() const { return m_IdEmitenteEmbarcadorSpecified; }
    qint32 IdEmitenteTransportadora() const { return m_IdEmitenteTransportadora; }
    void SetIdEmitenteTransportadora(qint32 value);
    bool IsIdEmitenteTransportadoraStored() const { return m_IdEmitenteTransportadoraSpecified; }
    qint32 IdRota() const { return m_IdRota; }
    void SetIdRota(qint32 value);
    bool IsIdRotaStored() const { return m_IdRotaSpecified; }
    // Wider than NumeroSMP, which is 32 bits: an identifier of 4294967297 kept in a qint32 would
    // come back as 1.
    qint64 IdSMP() const { return m_IdSMP; }
    void SetIdSMP(qint64 value);
    bool IsIdSMPStored() const { return m_IdSMPSpecified; }
    qint16 IdTipoOperacao() const { return m_IdTipoOperacao; }
    // Takes 16 bits, -32768 to 32767; an int variable holding 40000 is converted silently and
    // arrives as -25536.
    void SetIdTipoOperacao(qint16 value);
    bool IsIdTipoOperacaoStored() const { return m_IdTipoOperacaoSpecified; }
    QString Manifesto() const { return m_Manifesto; }
    void SetManifesto(const QString &value);
    bool IsManifestoStored() const { return m_ManifestoSpecified; }
    // Hands out the request's own list by reference. The list cannot be changed through it, but
    // the items can, since the vector holds non-const pointers; they remain owned by the request.
    const ArrayOfMotoristaModeloIntegracao &Motoristas() const { return m_Motoristas; }
    // Each item must be allocated with new and belong to no other object, and must not appear
    // twice in the list, because the request frees every entry.
    void SetMotoristas(ArrayOfMotoristaModeloIntegracao value); // takes ownership of the items
    bool IsMotoristasStored() const { return m_MotoristasSpecified; }
    QString NomeRota() const { return m_NomeRota; }
    void SetNomeRota(const QString &value);
    bool IsNomeRotaStored() const { return m_NomeRotaSpecified; }
    QString NomeSolicitante() const { return m_NomeSolicitante; }
    void SetNomeSolicitante(const QString &value);
    bool IsNomeSolicitanteStored() const { return m_NomeSolicitanteSpecified; }
    qint32 NumeroSMP() const { return m_NumeroSMP; }
    void SetNumeroSMP(qint32 value);
    bool IsNumeroSMPStored() const { return m_NumeroSMPSpecified; }
    QString Observacao() const { return m_Observacao; }
    void SetObservacao(const QString &value);
    bool IsObservacaoStored() const { return m_ObservacaoSpecified; }
    // The vector's order is separate from the Ordem value a point carries; nothing in this class
    // sorts the points or compares the two.
    const ArrayOfSMPPontoModeloIntegracao &Pontos() const { return m_Pontos; }
    void SetPontos(ArrayOfSMPPontoModeloIntegracao value); // takes ownership of the items
    bool IsPontosStored() const { return m_PontosSpecified; }
    const ArrayOfRastreadorModeloIntegracao &Rastreadores() const { return m_Rastreadores; }
    void SetRastreadores(ArrayOfRastreadorModeloIntegracao value); // takes ownership of the items
    bool IsRastreadoresStored() const { return m_RastreadoresSpecified; }
    QString Status() const { return m_Status; }
    void SetStatus(const QString &value);
    bool IsStatusStored() const { return m_StatusSpecified; }
    const ArrayOfVeiculoModeloIntegracao &Veiculos() const { return m_Veiculos; }
    void SetVeiculos(ArrayOfVeiculoModeloIntegracao value); // takes ownership of the items
    bool IsVeiculosStored() const { return m_VeiculosSpecified; }

    // In the type's element order.
    static QList<soap::PropertyBinding> properties();

private:
    // The initial 0 is only a defined value for the getter; it does not count as a year that was
    // given.
    qint16 m_AnoSMP = 0;
    // Written only by SetAnoSMP. The other flags work the same way, each raised by its own setter
    // alone, so code inside the class that changes a member directly must raise the flag itself.
    bool m_AnoSMPSpecified = false;
    QString m_CNPJEmbarcador;
    bool m_CNPJEmbarcadorSpecified = false;
    QString m_CNPJTransportadora;
    bool m_CNPJTransportadoraSpecified = false;
    // Owned; null means no date object is held, which is separate from the flag below.
    soap::XsDateTime *m_DataInicioViagem = nullptr;
    bool m_DataInicioViagemSpecified = false;
    QString m_DocumentoControle;
    bool m_DocumentoControleSpecified = false;
    qint32 m_IdEmitenteEmbarcador = 0;
    bool m_IdEmitenteEmbarcadorSpecified = false;
    qint32 m_IdEmitenteTransportadora = 0;
    bool m_IdEmitenteTransportadoraSpecified = false;
    qint32 m_IdRota = 0;
    bool m_IdRotaSpecified = false;
    qint64 m_IdSMP = 0;
    bool m_IdSMPSpecified = false;
    qint16 m_IdTipoOperacao = 0;
    bool m_IdTipoOperacaoSpecified = false;
    QString m_Manifesto;
    bool m_ManifestoSpecified = false;
    // Owns the objects its pointers refer to, as do the three other arrays; erasing an entry
    // without deleting the object would leak it.
    ArrayOfMotoristaModeloIntegracao m_Motoristas;
    bool m_MotoristasSpecified = false;
    QString m_NomeRota;
    bool m_NomeRotaSpecified = false;
    QString m_NomeSolicitante;
    bool m_NomeSolicitanteSpecified = false;
    qint32 m_NumeroSMP = 0;
    bool m_NumeroSMPSpecified = false;
    QString m_Observacao;
    bool m_ObservacaoSpecified = false;
    ArrayOfSMPPontoModeloIntegracao m_Pontos;
    bool m_PontosSpecified = false;
    ArrayOfRastreadorModeloIntegracao m_Rastreadores;
    bool m_RastreadoresSpecified = false;
    QString m_Status;
    bool m_StatusSpecified = false;
    ArrayOfVeiculoModeloIntegracao m_Veiculos;
    bool m_VeiculosSpecified = false;
};

} // namespace korva::services
