// Dates as grids and reports show them: "dd/mm/yyyy", with the time when
// there is one, or through a display format ("dd/MM/yyyy hh:mm"). From a day
// count no QDateTime is made: the wall-clock fields are what is stored.
#pragma once

#include <QDateTime>
#include <QString>

namespace korva::data {

QString dateText(double days, const QString &displayFormat = {});
QString dateText(const QDateTime &value, const QString &displayFormat = {});

} // namespace korva::data
