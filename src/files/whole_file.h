// whole_file.h: a small file written whole or not at all: a drawing, a chart, the
// recovery copy's record.
#pragma once
#include <string>

// Writes bytes into a temporary file beside path (its name with "$" added), puts it on
// the disk and renames it over path, so that a file of that name is replaced whole or
// left as it was. Program-form names (dos.h). False on any failure, with the temporary
// file removed; when only the disk's confirmation of the rename failed, the file has
// been replaced, whole.
bool WriteWholeFile(const char *path, const std::string &bytes);
