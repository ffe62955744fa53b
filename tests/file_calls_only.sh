#!/usr/bin/env bash
# The program reaches the file system through the table of file calls alone
# (src/platform/file_calls.h), so that a test can fail any call: no source below the
# front ends calls the C library's file functions itself.
#   file_calls_only.sh SOURCE_DIR
set -u
src=$1/src
calls='fopen|freopen|open|openat|creat|read|write|pread|pwrite|close|stat|lstat|fstat|fstatat|rename|renameat|unlink|unlinkat|mkdir|rmdir|opendir|readdir|closedir|chdir|getcwd|statvfs|fsync|fdatasync|flock|truncate|ftruncate|symlink|link|realpath|access'
found=$(grep -rnE "(^|[^A-Za-z0-9_.>:])($calls)\(" "$src" --include='*.cpp' --include='*.h' |
    grep -v "^$src/front/" | grep -v "^$src/platform/file_calls\.\(h\|cpp\):" |
    grep -vE ':[0-9]+:[[:space:]]*//')
streams=$(grep -rnE 'std::(i|o)?fstream|std::filesystem' "$src" --include='*.cpp' --include='*.h' |
    grep -v "^$src/front/")
if [ -n "$found$streams" ]; then
    echo "file calls outside the table:"
    printf '%s\n' "$found" "$streams" | sed '/^$/d'
    exit 1
fi
exit 0
