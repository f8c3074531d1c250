// rescompile DEFINITION OUTPUT: compiles a resource definition (.rdef) into the resource
// blob that the build puts into an executable.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ResourceDefinition.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s DEFINITION OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();

    std::vector<BPrivate::ResourceItem> items;
    std::string error;
    if (BPrivate::ParseResourceDefinition(text.str(), &items, &error) != B_OK) {
        fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8> blob;
    if (BPrivate::BuildResourceBlob(items, &blob) != B_OK) {
        fprintf(stderr, "%s: the resources exceed what an executable can carry\n", argv[1]);
        return 1;
    }
    // Written aside and renamed, so that a failed run never leaves half a blob behind.
    std::string temporary = std::string(argv[2]) + ".tmp";
    FILE* output = fopen(temporary.c_str(), "wb");
    bool written = output != NULL && fwrite(blob.data(), 1, blob.size(), output) == blob.size();
    if (output != NULL && fclose(output) != 0)
        written = false;
    if (!written || rename(temporary.c_str(), argv[2]) != 0) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        remove(temporary.c_str());
        return 1;
    }
    return 0;
}
