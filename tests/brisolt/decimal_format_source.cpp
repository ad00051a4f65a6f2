// The gauge's two-decimal formatter, compiled into the test program so that
// it can be tested on any double, apart from the callbacks' clamps.
#include "../../brisolt/decimal_format.cpp"
