// Compiled with every inline function kept (tests/CMakeLists.txt), so that
// this object's symbols are every inline operation of the dialect headers:
// operations_test reads them, with the library's, to find each public
// operation, as the compiler sees the headers.
#include <vtseq/Ansi.hpp>
#include <vtseq/Regis.hpp>
#include <vtseq/VT100.hpp>
#include <vtseq/VT52.hpp>
