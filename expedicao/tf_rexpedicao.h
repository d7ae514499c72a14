// The shipping-conference report window ("Relatório de Expedição").
#pragma once

#include <QDialog>

namespace korva::expedicao {

class TF_RExpedicao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RExpedicao(QWidget *parent = nullptr);
};

// The report window created last.
extern TF_RExpedicao *F_RExpedicao;

} // namespace korva::expedicao
