// office_sheet.h: the circuit as a drawing office draws it, on A4 landscape sheets: the
// symbols as vector paths, the names and markings as text, the current paths numbered
// along the top, each coil's contact mirror under it, a device list, and a title block
// for the school, the class, the student and the exercise.
#pragma once
#include "shell/print/vector_picture.h"
#include <string>

struct SheetFields {
    std::string school, class_name, student, exercise; // UTF-8; "" leaves a blank to write on
};

struct OfficeOptions {
    SheetFields fields;
    bool wire_numbers = false; // every potential numbered on its wires
};

// The sheets of the circuit, then the device list; file is the element file's name,
// "" for a circuit no file holds. Visits each element and node a bounded number of
// times, however many sheets there are.
VectorPicture OfficeSheetsA4(const char *file, const OfficeOptions &options);
// Sets the field of "KEY=VALUE" (school, class, student or exercise); false for another
// key or no '='. A value's control characters and broken UTF-8 become '?'.
bool SetSheetField(SheetFields *fields, const std::string &key_value);
