// A request for the shipping-conference report as plain values: what the
// report window's controls hold at the moment of the click, or what the batch
// command was told. Every statement of the report is built from this alone.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace korva::expedicao {

enum class PrintType { Analitico = 0, Sintetico = 1 };
enum class Quebra { Linha = 0, Pedido = 1 };

struct NumberFilter {
    bool on = false;
    qint64 value = 0;
};

struct TextFilter {
    bool on = false;
    QString text;
};

struct DateRange {
    bool on = false;
    QDate start;
    QDate end;
};

struct DateTimeRange {
    bool on = false;
    QDateTime start;
    QDateTime end;
};

struct ReportRequest {
    qint64 empresa = 0;
    // The company's order-entry filter mode: "R" is region mode, anything else team mode.
    QString Filtro_Digitacao_Pedido = QStringLiteral("R");
    PrintType tipoImpressao = PrintType::Analitico;
    Quebra quebra = Quebra::Linha;
    bool codRastreabilidade = false; // "Imprimir Código de Rastreabilidade"
    bool observacao = false;         // "Imprimir Observação nos Pedidos"; the layouts read it

    NumberFilter regiao;      // region or team, by the filter mode
    NumberFilter romaneio;
    NumberFilter pedido;
    NumberFilter agente;
    NumberFilter cliente;
    NumberFilter produto;     // code of the shown product
    TextFilter linhas;        // comma-separated line codes
    TextFilter caixa;
    NumberFilter op;          // production order
    DateRange producao;
    DateRange embalagem;      // packing (label) date
    DateTimeRange movimento;
    DateRange faturamento;
    TextFilter unidadeFabril; // last three characters of a box number

    bool regionMode() const { return Filtro_Digitacao_Pedido == QLatin1String("R"); }
    bool synthetic() const { return tipoImpressao == PrintType::Sintetico; }
    // The production-order condition applies only to a positive number, which
    // is what "its text sorts after "0"" means for a numeric field's text.
    bool opSelects() const { return op.on && op.value > 0; }
};

} // namespace korva::expedicao
