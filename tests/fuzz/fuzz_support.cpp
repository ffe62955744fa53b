// fuzz_support.cpp: the fuzz targets' checks and working folder.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "circuit/circuit.h"
#include "files/circuit_read.h"

static char WorkFolder[] = "/tmp/talven-fuzz-XXXXXX";

void Check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

static void RemoveWorkFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(WorkFolder, ignored);
}

void EnterWorkFolder()
{
    Check(mkdtemp(WorkFolder) != nullptr, "a working folder can be made");
    Check(chdir(WorkFolder) == 0, "the working folder can be entered");
    atexit(RemoveWorkFolder);
}

void WriteFile(const char *path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path, "wb");
    Check(f != nullptr, "fuzz file can be created");
    fwrite(data, 1, size, f);
    fclose(f);
}

std::vector<uint8_t> FileBytes(const char *path)
{
    std::vector<uint8_t> bytes;
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return bytes;
    for (int c; (c = fgetc(f)) != EOF;)
        bytes.push_back(uint8_t(c));
    fclose(f);
    return bytes;
}

void LoadExercise()
{
    for (const char *ext : {".cir", ".ndt"})
        std::filesystem::copy_file(std::string(TALVEN_FUZZ_EXERCISE) + ext,
                                   std::string("ex") + ext);
    const char *message = nullptr;
    Check(ReadCircuit("ex", ClearCircuit, &message) == Loaded, "the exercise's circuit loads");
}
