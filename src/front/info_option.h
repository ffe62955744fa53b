// info_option.h: the two options every program of ours answers and then ends with.
#pragma once

// --help prints usage, --version "PROGRAM VERSION", both to standard output; true when
// arg was one of them.
bool PrintInfoOption(const char *arg, const char *usage, const char *program);
