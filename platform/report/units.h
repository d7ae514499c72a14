// Lengths are kept in millimetres; layouts written in inches convert on entry.
#pragma once

namespace korva::report {

enum class Unit { Millimetres, Inches };

constexpr double mmPerInch = 25.4;
constexpr double mmPerPoint = 25.4 / 72.0;

constexpr double inchesToMm(double inches) { return inches * mmPerInch; }
constexpr double mmToInches(double mm) { return mm / mmPerInch; }
constexpr double toMm(double value, Unit unit) { return unit == Unit::Inches ? inchesToMm(value) : value; }
constexpr double fromMm(double mm, Unit unit) { return unit == Unit::Inches ? mmToInches(mm) : mm; }

} // namespace korva::report
