// Time marks for the start-up benchmarks. When the environment variable CV_MARKS names a file, every mark appends
// one line to it: the process id, milliseconds since the process was created, the working set and the private
// bytes in MB, and the mark's name, separated by blanks. Without the variable a mark costs one test of a flag, so
// the marks stay in the shipped program.
#pragma once

namespace rt {

void Mark(const char* name);

}  // namespace rt
