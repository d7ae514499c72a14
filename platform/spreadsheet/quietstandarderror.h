// Sends the standard error to the null device while it lives. libxlsxwriter
// prints its failures there besides returning them; the returned code makes
// the one message the user gets, so its own lines must not reach the screen.
// Only for short calls: the whole process loses its standard error meanwhile.
#pragma once

namespace korva::spreadsheet {

class QuietStandardError
{
public:
    QuietStandardError();
    ~QuietStandardError();

    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int m_saved = -1;
};

} // namespace korva::spreadsheet
