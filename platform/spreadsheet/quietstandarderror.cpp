/*
 * Points descriptor 2 at the null device and later back at a saved duplicate, leaving errno
 * untouched both times.
 */
#include "platform/spreadsheet/quietstandarderror.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define open _open
static const char nullDevice[] = "NUL";
#else
#include <unistd.h>
static const char nullDevice[] = "/dev/null";
#endif

namespace korva::spreadsheet {

QuietStandardError::QuietStandardError()
{
    const int saved = errno;
    // Text buffered before this point still belongs on the real standard error.
    std::fflush(stderr);
    m_saved = dup(2);
    const int null = open(nullDevice, O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
    errno = saved;
}

QuietStandardError::~QuietStandardError()
{
    const int saved = errno; // the caller reads the library's errno after this
    // Must precede the dup2, or text buffered during the quiet time would appear after all.
    std::fflush(stderr);
    if (m_saved >= 0) {
        dup2(m_saved, 2);
        close(m_saved);
    }
    errno = saved;
}

} // namespace korva::spreadsheet
