// A fuzz target as a plain program, for make check: every file of the
// folders given, the fuzzer's seeds and each input it has found, is one input, checked
// as the fuzzer checks it. An input that breaks an invariant ends it with its name.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    // Each input by its path, in order, read before the target enters its own folder.
    std::set<std::filesystem::path> inputs;
    // A folder not there yet holds no inputs: a target's found/ comes with its first find.
    for (int i = 1; i < argc; i++)
        if (std::filesystem::is_directory(argv[i]))
            for (const auto &entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    inputs.insert(std::filesystem::absolute(entry.path()));
    if (inputs.empty()) {
        fprintf(stderr, "no inputs\n");
        return 1;
    }
    std::vector<std::vector<uint8_t>> bytes;
    for (const std::filesystem::path &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    LLVMFuzzerInitialize(&argc, &argv);
    size_t k = 0;
    for (const std::filesystem::path &path : inputs) {
        fprintf(stderr, "%s\n", path.filename().c_str());
        LLVMFuzzerTestOneInput(bytes[k].data(), bytes[k].size());
        k++;
    }
    printf("%zu inputs\n", inputs.size());
    return 0;
}
