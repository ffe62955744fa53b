// text_formats.cpp: escaping and quoting for the SVG and CSV files the program writes.
#include "shell/print/text_formats.h"
#include <cstdarg>
#include <cstdint>
#include <cstdio>

void SvgAppend(std::string *out, const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *out += text;
}

std::string XmlEscaped(const std::string &utf8)
{
    std::string out;
    for (char c : utf8)
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (uint8_t(c) >= 32)
                out += c;
        }
    return out;
}

void SvgGroupStart(std::string *out, bool *open, const std::string &kind,
                   const std::string &name_utf8)
{
    if (*open)
        *out += "</g>\n";
    *out += "<g class=\"" + kind + "\"";
    if (!name_utf8.empty())
        *out += " data-name=\"" + XmlEscaped(name_utf8) + "\"";
    *out += ">\n";
    *open = true;
}

std::string CsvField(const std::string &utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string out = "\"";
    for (char c : utf8)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}
