// cp737.h: code page 737 (Greek), the byte encoding of every text inside the program,
// and its conversion to and from Unicode.
#pragma once
#include <cstdint>
#include <string>

// Code page 737 byte to its Unicode code point, and back (0 when there is none).
uint32_t Cp737ToUnicode(uint8_t byte);
uint8_t UnicodeToCp737(uint32_t codepoint);
// A UTF-8 text as code page 737 bytes (characters it lacks become '?'); out holds max bytes.
void Utf8ToCp737(const char *utf8, char *out, int max);
std::string Utf8ToCp737(const std::string &utf8);
// A code point onto a UTF-8 text; a text of code page 737 bytes as UTF-8.
void AppendUtf8(std::string *out, uint32_t codepoint);
std::string Cp737ToUtf8(const std::string &text);
