// Whether a lookup dialog shows its search bar.
#pragma once

namespace korva::lookup {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

} // namespace korva::lookup
