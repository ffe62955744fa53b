// desktop_user.cpp: the documents folder from the user-dirs file the desktop writes,
// and the full name from the password database.
#include "platform/desktop_user.h"
#include "platform/file_calls.h"
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

static std::string ReadSmallFile(const std::string &path)
{
    std::string text;
    int fd = Sys.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got;
    while (text.size() < 65536 && (got = Sys.read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    Sys.close(fd);
    return text;
}

// XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path, as the file's format allows.
static std::string ConfiguredDocuments(const std::string &home)
{
    const char *config = getenv("XDG_CONFIG_HOME");
    std::string dirs =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text = ReadSmallFile(dirs);
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            return home + value.substr(5);
        if (value[0] == '/')
            return value;
    }
    return "";
}

std::string UserDocumentsFolder()
{
    const char *home = getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return "";
    std::string configured = ConfiguredDocuments(home),
                documents = std::string(home) + "/Documents";
    struct stat st;
    if (!configured.empty())
        return configured;
    return Sys.stat(documents.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? documents : home;
}

std::string LoginFullName()
{
    struct passwd *account = getpwuid(getuid());
    if (account == nullptr || account->pw_gecos == nullptr)
        return "";
    std::string gecos = account->pw_gecos;
    return gecos.substr(0, gecos.find(','));
}
