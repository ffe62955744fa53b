// whole_file.cpp: a file written whole or not at all, through a temporary beside it.
#include "print/whole_file.h"
#include "platform/dos.h"
#include <algorithm>

// The bytes go to a temporary named path plus "$", which is renamed to the path only after
// writing, committing and closing have all succeeded; any failure erases it.
bool WriteWholeFile(const char *path, const std::string &bytes)
{
    std::string temporary = std::string(path) + "$";
    DosFileError error;
    DosFile *file = DosCreate(temporary.c_str(), &error);
    if (file == nullptr)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += 65536) {
        int n = int(std::min<size_t>(65536, bytes.size() - at));
        ok = DosWriteRecord(file, bytes.data() + at, n);
    }
    ok = ok && DosCommit(file);
    // Called before ok is tested, so the file is closed even after a failed write.
    ok = DosClose(file) && ok;
    ok = ok && DosRename(temporary.c_str(), path);
    if (!ok)
        DosErase(temporary.c_str());
    return ok;
}
