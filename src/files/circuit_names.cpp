// circuit_names.cpp: a circuit's file names by the Open and Save dialogs' rules, and
// the directory, file and extension parts of the program's paths.
#include "files/circuit_names.h"
#include "platform/dos.h"
#include "platform/linux_path.h"

#include <cctype>
#include <cstdint>
#include <cstring>

// ---- the parts of a path ------------------------------------------------------------
size_t FilePartAt(const std::string &name)
{
    size_t cut = name.find_last_of("\\:");
    return cut == std::string::npos ? 0 : cut + 1;
}

std::string FilePart(const std::string &name)
{
    return name.substr(FilePartAt(name));
}

std::string WithoutExtension(const std::string &name)
{
    size_t dot = name.find_last_of(".\\:");
    return dot != std::string::npos && name[dot] == '.' ? name.substr(0, dot) : name;
}

// ---- a circuit's files --------------------------------------------------------------
bool DialogCanType(const char *name)
{
    size_t n = 0;
    for (; name[n] != 0; n++)
        if (!isalnum(uint8_t(name[n])) && !strchr(".:\\/", name[n]))
            return false;
    return n <= 31;
}

// Whether name ends in ext (".cir"), in any case.
static bool EndsIn(const char *name, const char *ext)
{
    size_t n = strlen(name);
    if (n < 4)
        return false;
    const char *end = name + n - 4;
    for (int i = 0; i < 4; i++)
        if (tolower(uint8_t(end[i])) != ext[i])
            return false;
    return true;
}

bool IsElementFileName(const char *name)
{
    return EndsIn(name, ".cir");
}

bool IsNodeFileName(const char *name)
{
    return EndsIn(name, ".ndt");
}

CircuitFiles CircuitFileNames(const char *typed, bool writing)
{
    std::string name = typed;
    std::string dir = name.substr(0, FilePartAt(name));
    std::string rest = name.substr(dir.size());
    if (!writing && !DialogCanType(typed)) {
        size_t dot = rest.rfind('.');
        std::string stem = rest.substr(0, dot);
        return {dot == std::string::npos ? dir + stem + ".cir" : name, dir + stem + ".ndt"};
    }
    size_t dot = rest.find('.');
    std::string base = rest.substr(0, dot).substr(0, 8);
    std::string ext = dot == std::string::npos ? "" : rest.substr(dot).substr(0, 4);

    bool own_extension = writing ? ext.empty() || ext == ".ndt" : ext.empty();
    return {own_extension ? dir + base + ".cir" : name, dir + base + ".ndt"};
}

std::string FaultFileName(const CircuitFiles &files)
{
    return WithoutExtension(files.node) + ".flt";
}

std::string ResultFileName(const std::string &element)
{
    return WithoutExtension(element) + ".res";
}

std::string MissingNodeFile(const char *linux_path)
{
    std::string name = ProgramPath(linux_path);
    if (!IsElementFileName(name.c_str()))
        return "";
    std::string node = CircuitFileNames(name.c_str(), false).node;
    return DosLookUp(node.c_str()) == DosAbsent ? FilePart(node) : "";
}

bool IsFaultFileName(const char *name)
{
    return EndsIn(name, ".flt");
}

bool IsResultFileName(const char *name)
{
    return EndsIn(name, ".res");
}
