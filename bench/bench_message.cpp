// The cost of one flatten and one unflatten of a typical scripting request: a set of a tab's
// name, with a direct, an index and a name specifier and its "data" field.
#include <Message.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <MessageFormat.h>

int main()
{
    BMessage request(B_SET_PROPERTY);
    request.AddSpecifier("Name");
    request.AddSpecifier("tab", 2);
    request.AddSpecifier("Window", "Dock");
    request.AddString("data", "Applications");

    const int kRounds = 31;
    const int kIterations = 20000;
    std::vector<char> flat(request.FlattenedSize());
    BMessage received;
    std::vector<double> perOperation;
    for (int round = 0; round < kRounds; round++) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIterations; i++) {
            if (request.Flatten(flat.data(), flat.size()) != B_OK ||
                BPrivate::UnflattenMessage(&received, flat.data(), flat.size()) != B_OK) {
                fprintf(stderr, "bench_message: the round trip failed\n");
                return 1;
            }
        }
        std::chrono::duration<double, std::micro> elapsed =
            std::chrono::steady_clock::now() - start;
        perOperation.push_back(elapsed.count() / kIterations);
    }
    std::nth_element(perOperation.begin(), perOperation.begin() + kRounds / 2, perOperation.end());
    printf("figure flatten_unflatten: %.3f us\n", perOperation[kRounds / 2]);
    printf("figure flattened_request_size: %zu bytes\n", flat.size());
    return 0;
}
