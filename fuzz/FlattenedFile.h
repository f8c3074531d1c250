// Writing a seed of a fuzz corpus: one message, flattened, in a file of its own.
#ifndef FLATTENED_FILE_H
#define FLATTENED_FILE_H

#include <Message.h>

#include <cstdio>
#include <string>
#include <vector>

inline bool WriteFlattened(const std::string& path, const BMessage& message)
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

#endif // FLATTENED_FILE_H
