// whole_file.cpp: a file written whole or not at all, through a temporary beside it.
#include "files/whole_file.h"
#include "platform/dos.h"
#include <algorithm>

bool WriteWholeFile(const char *path, const std::string &bytes)
{
    std::string temporary = std::string(path) + "$";
    // One left by a write cut off goes first, as a link if it is one: the temporary is
    // made new, never through whatever stands there.
    DosPresence stale = DosLookUp(temporary.c_str());
    if ((stale == DosRegularFile || stale == DosLink) && DosErase(temporary.c_str()) != DosChanged)
        return false;
    DosFileError error;
    DosFile *file = DosCreateNew(temporary.c_str(), &error);
    if (file == nullptr)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += 65536) {
        int n = int(std::min<size_t>(65536, bytes.size() - at));
        ok = DosWriteRecord(file, bytes.data() + at, n);
    }
    ok = ok && DosCommit(file);
    ok = DosClose(file) && ok;
    ok = ok && DosRename(temporary.c_str(), path) == DosChanged;
    if (!ok)
        DosErase(temporary.c_str());
    return ok;
}
