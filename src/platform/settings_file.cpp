// settings_file.cpp: the settings file through the table of file system calls.
#include "platform/settings_file.h"
#include "platform/file_calls.h"
#include "platform/state_folder.h"
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserSettingsFile()
{
    const char *config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/talven/settings";
    const char *home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/talven/settings";
    return "";
}

bool ReadSettingsFile(const char *linux_path, std::string *text)
{
    text->clear();
    if (!linux_path[0])
        return false;
    int fd = Sys.open(linux_path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0); // a FIFO never holds it up
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = Sys.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 65536;
    char buffer[4096];
    while (ok) {
        ssize_t n = Sys.read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text->append(buffer, size_t(n));
        ok = text->size() <= 65536;
    }
    Sys.close(fd);
    if (!ok)
        text->clear();
    return ok;
}

bool WriteSettingsFile(const char *linux_path, const std::string &text)
{
    std::string path = linux_path;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || !MakeUserFolders(path.substr(0, slash)))
        return false;
    std::string temporary = path + "$";
    Sys.unlink(temporary.c_str()); // one left by a write cut off, as a link if it is one
    int fd =
        Sys.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = Sys.write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = Sys.fsync(fd) == 0 && ok;
    ok = Sys.close(fd) == 0 && ok;
    ok = ok && Sys.rename(temporary.c_str(), linux_path) == 0;
    if (!ok) {
        Sys.unlink(temporary.c_str());
        return false;
    }
    // The rename is on the disk once the folder is; a folder that cannot be synced (some
    // file systems refuse) still holds the new file.
    int dir = Sys.open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        Sys.fsync(dir);
        Sys.close(dir);
    }
    return true;
}
