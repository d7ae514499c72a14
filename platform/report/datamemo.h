// A text field of several lines (observations), wrapped at words; its text
// prints whole, without display format.
#pragma once

#include "platform/report/datatext.h"

namespace korva::report {

class DataMemo : public DataText
{
    Q_OBJECT
public:
    explicit DataMemo(QObject *parent, const QString &name = {}, const QString &dataField = {});

    QString currentText() const override;
    bool multiLine() const override { return true; }
};

} // namespace korva::report
