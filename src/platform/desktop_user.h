// desktop_user.h: the user as the desktop knows them: their documents folder and their
// full name.
#pragma once
#include <string>

// The documents folder the desktop names (XDG_DOCUMENTS_DIR in user-dirs.dirs under
// $XDG_CONFIG_HOME, or ~/.config), else ~/Documents when it exists, else the home
// folder; a Linux path, "" without a home.
std::string UserDocumentsFolder();
// The login's full name from its account (up to the first comma of the GECOS field),
// UTF-8; "" when it has none.
std::string LoginFullName();
