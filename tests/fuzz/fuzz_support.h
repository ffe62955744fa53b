// fuzz_support.h: what every fuzz target needs: a broken invariant ends the process
// with what broke, and each process reads and writes its files in a folder of its own,
// so that libFuzzer's -fork and -jobs may run many at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void Check(bool ok, const char *what); // aborts, saying what, when ok is false
void EnterWorkFolder();                // a new folder under /tmp, removed at the end
void WriteFile(const char *path, const uint8_t *data, size_t size);
std::vector<uint8_t> FileBytes(const char *path); // empty when it cannot be read
// The exercise circuit of the replay tests, copied into the folder as ex.cir and ex.ndt
// and read, without its faults.
void LoadExercise();
