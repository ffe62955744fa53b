// text_formats.h: text as the files the program writes for other programs carry it: SVG
// (XML) and CSV, both UTF-8.
#pragma once
#include <string>

// printf onto the end of out, for SVG's numbers and attributes.
void SvgAppend(std::string *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
// UTF-8 text with what XML reserves escaped and the control characters left out.
std::string XmlEscaped(const std::string &utf8);
// An SVG group of a picture's shapes begins (the one open before it, if any, ends): its
// class the kind, and the name, when there is one, as data-name.
void SvgGroupStart(std::string *out, bool *open, const std::string &kind,
                   const std::string &name_utf8);
// One field of a CSV row: quoted, with its quotes doubled, where a spreadsheet would read it
// otherwise (RFC 4180).
std::string CsvField(const std::string &utf8);
