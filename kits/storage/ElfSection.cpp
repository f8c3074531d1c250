// Finds one section of an ELF file by name, reading only the file's header, its section
// headers, the section name table and the section itself. Every offset and size read from
// the file is checked against the file's size before it is used.
#include <ResourceFormat.h>

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Section headers and section name tables larger than these are not from a real program.
const uint64 kMaxSectionCount = 65536;
const uint64 kMaxNameTableSize = 16 * 1024 * 1024;

// Owns the descriptor of a regular file and closes it on destruction. The size is taken once at
// opening, and Read checks its ranges against that value.
class File
{
public:
    explicit File(const char* path) : fDescriptor(open(path, O_RDONLY | O_CLOEXEC)), fSize(0)
    {
        struct stat status;
        if (fDescriptor >= 0 && fstat(fDescriptor, &status) == 0 && S_ISREG(status.st_mode))
            fSize = static_cast<uint64>(status.st_size);
        else if (fDescriptor >= 0) {
            // Something that opens but is not a regular file, such as a directory, is closed at
            // once and reported by IsOpen as not open.
            close(fDescriptor);
            fDescriptor = -1;
        }
    }

    ~File()
    {
        if (fDescriptor >= 0)
            close(fDescriptor);
    }

    bool IsOpen() const { return fDescriptor >= 0; }
    uint64 Size() const { return fSize; }

    // Reads exactly size bytes at offset, which must lie within the file.
    bool Read(uint64 offset, void* buffer, uint64 size) const
    {
        // Compared by subtraction because offset + size could wrap: an offset of 2^64 - 8 with a
        // size of 16 would add up to 8 and pass.
        if (offset > fSize || size > fSize - offset)
            return false;
        uint8* position = static_cast<uint8*>(buffer);
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. A
        // return of 0 means that the file ended early, for example because it shrank after
        // opening, and counts as failure.
        while (size > 0) {
            ssize_t bytes = pread(fDescriptor, position, size, static_cast<off_t>(offset));
            if (bytes <= 0)
                return false;
            position += bytes;
            offset += bytes;
            size -= bytes;
        }
        return true;
    }

private:
    int fDescriptor;
    uint64 fSize;
};

// The 32-bit and 64-bit ELF structures share their field names, so one body serves both; the two
// template arguments must be of the same class. Fields are used as they lie in the file, without
// byte swapping.
template <typename Header, typename SectionHeader>
status_t FindSection(const File& file, const char* sectionName, size_t maxSize,
                     std::vector<uint8>* contents)
{
    Header header;
    if (!file.Read(0, &header, sizeof(header)))
        return B_BAD_VALUE;
    // No section header table at all means that the section is absent, not that the file is
    // malformed.
    if (header.e_shoff == 0)
        return B_NAME_NOT_FOUND;
    if (header.e_shentsize != sizeof(SectionHeader))
        return B_BAD_VALUE;

    SectionHeader first;
    if (!file.Read(header.e_shoff, &first, sizeof(first)))
        return B_BAD_VALUE;
    // Files with very many sections keep the real count and name table index in section 0.
    uint64 count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    uint64 namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // Bounding the count here also bounds the allocation below and makes namesIndex a valid index
    // into it.
    if (count == 0 || count > kMaxSectionCount || namesIndex >= count)
        return B_BAD_VALUE;

    std::vector<SectionHeader> sections;
    try {
        sections.resize(count);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    if (!file.Read(header.e_shoff, sections.data(), count * sizeof(SectionHeader)))
        return B_BAD_VALUE;

    const SectionHeader& names = sections[namesIndex];
    if (names.sh_type != SHT_STRTAB || names.sh_size == 0 || names.sh_size > kMaxNameTableSize)
        return B_BAD_VALUE;
    std::vector<char> nameTable;
    try {
        nameTable.resize(names.sh_size);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    if (!file.Read(names.sh_offset, nameTable.data(), nameTable.size()))
        return B_BAD_VALUE;
    // Forces a terminator at the end, so that a name starting anywhere in the table ends inside
    // it.
    nameTable.back() = '\0';

    size_t wantedLength = strlen(sectionName);
    // Comparing wantedLength + 1 characters includes the terminator, so a search for "abc" does
    // not match "abcd". The first section with the name decides the result, even when its type or
    // size is then refused.
    for (const SectionHeader& section : sections) {
        if (section.sh_name >= nameTable.size() ||
            strncmp(nameTable.data() + section.sh_name, sectionName, wantedLength + 1) != 0)
            continue;
        if (section.sh_type != SHT_PROGBITS || section.sh_size > maxSize)
            return B_BAD_VALUE;
        try {
            contents->resize(section.sh_size);
        } catch (const std::bad_alloc&) {
            return B_NO_MEMORY;
        }
        if (!file.Read(section.sh_offset, contents->data(), section.sh_size)) {
            // Leaves no partly filled buffer behind after a failed read.
            contents->clear();
            return B_BAD_VALUE;
        }
        return B_OK;
    }
    return B_NAME_NOT_FOUND;
}

} // namespace

// Tells a file that cannot be opened (B_ENTRY_NOT_FOUND) from an ELF file without the section
// (B_NAME_NOT_FOUND), which BResources::SetTo relies on. contents is emptied before the file is
// opened.
status_t ReadElfSection(const char* path, const char* sectionName, size_t maxSize,
                        std::vector<uint8>* contents)
{
    if (path == NULL || sectionName == NULL || contents == NULL)
        return B_BAD_VALUE;
    contents->clear();
    File file(path);
    if (!file.IsOpen())
        return B_ENTRY_NOT_FOUND;

    // The identity bytes have the same layout in both classes, so they can be read before it is
    // known which header structure follows.
    unsigned char identity[EI_NIDENT];
    if (!file.Read(0, identity, sizeof(identity)) || memcmp(identity, ELFMAG, SELFMAG) != 0 ||
        identity[EI_DATA] != ELFDATA2LSB || identity[EI_VERSION] != EV_CURRENT)
        return B_BAD_VALUE;
    if (identity[EI_CLASS] == ELFCLASS64)
        return FindSection<Elf64_Ehdr, Elf64_Shdr>(file, sectionName, maxSize, contents);
    if (identity[EI_CLASS] == ELFCLASS32)
        return FindSection<Elf32_Ehdr, Elf32_Shdr>(file, sectionName, maxSize, contents);
    return B_BAD_VALUE;
}

} // namespace BPrivate
