// Runs a fuzz target over the files it is given, once each, without the fuzzer: the normal
// build compiles every target this way and the suite replays its seed corpus, so that a
// target that stops building, or an input that once found a fault, shows at once.
//   replay_TARGET FILE_OR_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> InputsIn(const std::filesystem::path& path)
{
    std::vector<std::string> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path().string());
        }
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(path.string());
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    for (int i = 1; i < argc; i++) {
        for (const std::string& input : InputsIn(argv[i])) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                fprintf(stderr, "replay: cannot read %s\n", input.c_str());
                return 1;
            }
            std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            replayed++;
        }
    }
    fprintf(stderr, "replay: %zu inputs, all taken\n", replayed);
    return replayed > 0 ? 0 : 1;
}
