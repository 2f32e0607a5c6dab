#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vt {

// Whether the arguments ask for the headless command rather than the window.
bool isHeadlessRequest(const std::vector<std::string>& args);

// Runs `velotrace --summary|--table|--page|--json|--export-csv OUT [--section N]
// [--resolution R] FILE`. Returns the exit code: 0 done, 1 a coordinate that
// is no number, 2 a file that cannot be read or written, 64 bad usage.
int runHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vt
