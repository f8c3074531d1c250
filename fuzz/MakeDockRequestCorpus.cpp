// Writes the seed corpus of fuzz_dock_request: every request form of the protocol and every
// bad request of the dock's tests, flattened, one file each:
//   make_dock_request_corpus DIRECTORY
#include <Message.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DockRequests.h"
#include "FlattenedFile.h"

namespace {

// The 12th case, "set Name of tab 2", as 012-set-Name-of-tab-2.msg.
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
        if (!WriteFlattened(std::string(argv[1]) + "/" + FileName(++number, test.description),
                            test.request)) {
            perror("make_dock_request_corpus");
            return 1;
        }
    }
    return 0;
}
