#include "expedicao/tf_rexpedicao.h"

namespace korva::expedicao {

TF_RExpedicao *F_RExpedicao = nullptr;

TF_RExpedicao::TF_RExpedicao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RExpedicao"));
    setWindowTitle(QStringLiteral("Relatório de Expedição"));
    resize(800, 630);
}

} // namespace korva::expedicao
