// Writes the seed corpus of fuzz_dock_request: every request form of the protocol and every
// bad request of the dock's tests, flattened, one file each:
//   make_dock_request_corpus DIRECTORY
#include <Message.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DockRequests.h"

namespace {

bool Write(const std::string& path, const BMessage& message)
{
    std::vector<char> flat(message.FlattenedSize());
    if (message.Flatten(flat.data(), flat.size()) != B_OK)
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == NULL)
        return false;
    bool written = fwrite(flat.data(), 1, flat.size(), file) == flat.size();
    return fclose(file) == 0 && written;
}

// "set Name of tab 2" as set-Name-of-tab-2.
std::string FileName(int number, const std::string& description)
{
    char prefix[16];
    snprintf(prefix, sizeof(prefix), "%03d-", number);
    std::string name = prefix;
    for (char c : description) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain)
            name += c;
        else if (name.back() != '-')
            name += '-';
    }
    return name + ".msg";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::vector<RequestCase> cases = EveryRequestForm();
    for (RequestCase& bad : BadRequests())
        cases.push_back(bad);
    int number = 0;
    for (const RequestCase& test : cases) {
        if (!Write(std::string(argv[1]) + "/" + FileName(++number, test.description),
                   test.request)) {
            perror("make_dock_request_corpus");
            return 1;
        }
    }
    return 0;
}
