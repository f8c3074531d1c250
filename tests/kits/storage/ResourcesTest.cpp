// Resources carried in an executable's ELF section: the fixture program built with
// be_add_resources, copies of it damaged in every way that matters, and the programs of
// the build.
#include <Application.h>
#include <Resources.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <ApplicationIcon.h>
#include <ResourceFormat.h>
#include <TypeConstants.h>

namespace {

// Reads resources out of real executables, from the library, from inside the running program and
// through listres. ReadFile, RunCommand and ResourceText serve the plain tests, which compare
// known programs with their expected resources. The DamagedCopy tests read the fixture's bytes and
// locate its section headers in SetUp, change or cut a copy of them, and have Load write that copy
// to a temporary file and open it as BResources. A damaged program must be refused with no
// resources left in the object, while a program that simply has none is accepted.
std::vector<uint8> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The empty braces make the end iterator. A file that cannot be opened gives an empty vector,
    // which SetUp catches by its size.
    return std::vector<uint8>(std::istreambuf_iterator<char>(file), {});
}

// Runs a command with a bound on its time; gives its standard output and exit status.
std::string RunCommand(const std::string& command, int* exitStatus)
{
    std::string output;
    // A program that hangs is stopped after ten seconds and shows up as a status other than the
    // expected one. Error text is dropped, so the result is standard output alone.
    FILE* pipe = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == NULL)
        return output;
    char buffer[4096];
    size_t bytes;
    // Read to the end before closing: a pipe closed early could kill a program that is still
    // writing and change its exit status.
    while ((bytes = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, bytes);
    int status = pclose(pipe);
    *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string ResourceText(BResources* resources, type_code type, int32 id)
{
    size_t size = 0;
    const char* data = static_cast<const char*>(resources->LoadResource(type, id, &size));
    // The size is passed on so that NULs inside and at the end are compared too. An empty resource
    // gives an empty string, which differs from "<missing>".
    return data != NULL ? std::string(data, size) : std::string("<missing>");
}

// The fixture's bytes, with where its section headers and resource section lie.
class DamagedCopy : public testing::Test
{
protected:
    void SetUp() override
    {
        fOriginal = ReadFile(RESOURCE_FIXTURE);
        // Must hold before the header is copied, or the copy would read past the end of a short or
        // missing file.
        ASSERT_GT(fOriginal.size(), sizeof(Elf64_Ehdr));
        memcpy(&fHeader, fOriginal.data(), sizeof(fHeader));
        ASSERT_EQ(fHeader.e_ident[EI_CLASS], ELFCLASS64);
        // These pointers lead into fOriginal and are used only in this method; what the tests need
        // later is copied into members.
        const Elf64_Shdr* sections =
            reinterpret_cast<const Elf64_Shdr*>(fOriginal.data() + fHeader.e_shoff);
        // Section names are offsets into one string table, itself a section whose index is in the
        // ELF header.
        const char* names = reinterpret_cast<const char*>(fOriginal.data() +
                                                          sections[fHeader.e_shstrndx].sh_offset);
        for (int i = 0; i < fHeader.e_shnum; i++) {
            if (strcmp(names + sections[i].sh_name, BPrivate::kResourceSectionName) == 0)
                fSection = sections[i];
            // Takes the index in the same round that fills fSection: before it the size is still
            // 0, and after it the index is no longer negative, so later rounds keep it.
            fSectionIndex = fSection.sh_size != 0 && fSectionIndex < 0 ? i : fSectionIndex;
        }
        ASSERT_GT(fSection.sh_size, 0u) << "the fixture has its resource section";
        // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
        // X's.
        char path[] = "/tmp/be-resources-XXXXXX";
        int descriptor = mkstemp(path);
        ASSERT_GE(descriptor, 0);
        // Only the name is needed; Load opens the file again for each set of bytes.
        close(descriptor);
        fPath = path;
    }

    void TearDown() override
    {
        // TearDown runs even if SetUp stopped early, and then there may be no file to remove.
        if (!fPath.empty())
            unlink(fPath.c_str());
    }

    // Writes the bytes and reads them back as resources.
    status_t Load(const std::vector<uint8>& bytes, BResources* resources)
    {
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before SetTo reads it; a named stream could still hold bytes back.
        std::ofstream(fPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return resources->SetTo(fPath.c_str());
    }

    // Callers name the type, because it decides how many bytes are overwritten: Patch<uint16> for
    // a 2-byte header field even when the value is an int. The offset and that width must lie
    // within the bytes.
    template <typename Type>
    void Patch(std::vector<uint8>* bytes, size_t offset, Type value)
    {
        // Copied bytewise, since the offset need not be aligned for the type.
        memcpy(bytes->data() + offset, &value, sizeof(value));
    }

    size_t SectionHeaderOffset(int index) const
    {
        return fHeader.e_shoff + index * sizeof(Elf64_Shdr);
    }

    // The undamaged bytes. Tests change copies of them, so the offsets found in SetUp stay valid.
    std::vector<uint8> fOriginal;
    Elf64_Ehdr fHeader;
    // A size of 0 means that the section has not been found.
    Elf64_Shdr fSection = {};
    int fSectionIndex = -1;
    std::string fPath;
};

} // namespace

TEST(ResourcesTest, TheFixtureCarriesItsDefinition)
{
    BResources resources(RESOURCE_FIXTURE);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    EXPECT_EQ(resources.CountResources(), 10);

    // The lengths count the closing NUL: 30 characters and one more make 31. They must be given,
    // since a string made from the literal alone would stop at its first NUL.
    EXPECT_EQ(ResourceText(&resources, 'MIMS', 1),
              std::string("application/x-vnd.Test-Fixture\0", 31));
    EXPECT_EQ(ResourceText(&resources, 'APPF', 1), std::string("\x05\0\0\0", 4));
    // -3 in four bytes, lowest first.
    EXPECT_EQ(ResourceText(&resources, 'LONG', -3), std::string("\xfd\xff\xff\xff", 4));
    EXPECT_EQ(ResourceText(&resources, 'CSTR', 10), std::string("tab\there"
                                                                "A\0",
                                                                10));
    EXPECT_EQ(ResourceText(&resources, 'RAWT', 9), std::string("\x00\xff\x7f\x80", 4));

    size_t size = 0;
    const uint8* icon = static_cast<const uint8*>(
        resources.LoadResource(B_LARGE_ICON_TYPE, "BEOS:L:STD_ICON", &size));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(size, 1024u);
    // Palette indices, one byte per pixel, and not colours yet; 255 is the transparent one.
    EXPECT_EQ(icon[0], 42);
    EXPECT_EQ(icon[1], 255);
    EXPECT_EQ(icon[1023], 0);
    // The name exists, but on the mini icon: type and name must both match. The size, still 1024
    // from the lookup before, must be set to 0.
    EXPECT_EQ(resources.LoadResource(B_LARGE_ICON_TYPE, "BEOS:M:STD_ICON", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(resources.LoadResource('MIMS', 3, &size), nullptr);

    EXPECT_TRUE(resources.HasResource(B_MINI_ICON_TYPE, 101));
    EXPECT_TRUE(resources.HasResource(B_MINI_ICON_TYPE, "BEOS:M:STD_ICON"));
    EXPECT_FALSE(resources.HasResource(B_MINI_ICON_TYPE, 102));
    // The cast picks the overload that takes a name; a bare NULL could be taken for an id.
    EXPECT_FALSE(resources.HasResource('MIMS', static_cast<const char*>(NULL)));

    type_code type;
    int32 id;
    const char* name;
    EXPECT_TRUE(resources.GetResourceInfo(2, &type, &id, &name, &size));
    EXPECT_EQ(type, static_cast<type_code>('APPV'));
    EXPECT_STREQ(name, "BEOS:APP_VERSION");
    EXPECT_EQ(size, 680u);
    // Ten resources have the indices 0 to 9, so 10 is the first one past the end.
    EXPECT_FALSE(resources.GetResourceInfo(10, &type, &id, &name, &size));
    EXPECT_FALSE(resources.GetResourceInfo(-1, &type, &id, &name, &size));
    // With a type given, the index counts only resources of that type: 0 is the mini icon with id
    // 101, and 1 already fails.
    EXPECT_TRUE(
        resources.GetResourceInfo(static_cast<type_code>(B_MINI_ICON_TYPE), 0, &id, &name, &size));
    EXPECT_EQ(id, 101);
    EXPECT_FALSE(
        resources.GetResourceInfo(static_cast<type_code>(B_MINI_ICON_TYPE), 1, &id, &name, &size));
    // With four arguments the number is the id and the name comes back; given the name, as below,
    // the id comes back.
    EXPECT_TRUE(resources.GetResourceInfo('LLNG', 64, &name, &size));
    EXPECT_STREQ(name, "wide");
    EXPECT_TRUE(resources.GetResourceInfo('BOOL', "flag", &id, &size));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(size, 1u);
}

TEST(ResourcesTest, FilesWithoutResourcesAndFilesThatAreNoPrograms)
{
    BResources resources;
    EXPECT_EQ(resources.InitCheck(), B_NO_INIT);
    // The test program itself, a valid ELF file without the section: that is success with a count
    // of 0, not an error.
    EXPECT_EQ(resources.SetTo("/proc/self/exe"), B_OK) << "a program without resources";
    EXPECT_EQ(resources.CountResources(), 0);
    EXPECT_EQ(BApplication::AppResources()->InitCheck(), B_OK);
    EXPECT_EQ(BApplication::AppResources()->CountResources(), 0);
    std::vector<uint32> pixels;
    int32 size;
    EXPECT_EQ(BPrivate::GetApplicationIcon(&pixels, &size), B_ENTRY_NOT_FOUND);

    // A file that exists but is no program is a bad value. A missing path and a folder both count
    // as not found.
    EXPECT_EQ(resources.SetTo(BE_SOURCE_DIR "/CMakeLists.txt"), B_BAD_VALUE);
    EXPECT_EQ(resources.SetTo("/nonexistent/file"), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(resources.SetTo("/tmp"), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(resources.SetTo(NULL), B_BAD_VALUE);
    // InitCheck keeps the result of the last SetTo, even when that one failed on its argument.
    EXPECT_EQ(resources.InitCheck(), B_BAD_VALUE);
}

TEST_F(DamagedCopy, TruncatedFilesAreRefused)
{
    BResources resources;
    // The whole file must load first, so that the refusals below are due to the cuts. It also
    // fills the object that the loop reuses.
    ASSERT_EQ(Load(fOriginal, &resources), B_OK);
    ASSERT_EQ(resources.CountResources(), 10);

    // The cuts fall in an empty file, inside the 4-byte ELF magic, after the 16 identification
    // bytes, one byte short of the ELF header, just inside the resource section and one byte short
    // of its end, and then before the section headers and one byte short of their end.
    std::vector<size_t> cuts = {0,
                                3,
                                16,
                                sizeof(Elf64_Ehdr) - 1,
                                fSection.sh_offset + 1,
                                fSection.sh_offset + fSection.sh_size - 1,
                                fHeader.e_shoff,
                                fHeader.e_shoff + sizeof(Elf64_Shdr) * fHeader.e_shnum - 1};
    // Fifteen more cuts, spread evenly over the file in sixteenths of its length.
    for (int i = 1; i < 16; i++)
        cuts.push_back(fOriginal.size() * i / 16);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        std::vector<uint8> truncated(fOriginal.begin(), fOriginal.begin() + cut);
        status_t status = Load(truncated, &resources);
        EXPECT_NE(status, B_OK);
        // Ten resources were loaded before the loop, so this also shows that a failed SetTo drops
        // what the object held.
        EXPECT_EQ(resources.CountResources(), 0);
        EXPECT_FALSE(resources.HasResource('MIMS', 1));
    }
}

TEST_F(DamagedCopy, DamagedHeadersAndSectionsAreRefused)
{
    // With an index of -1 the offset below would land before the section header table and damage
    // something else.
    ASSERT_GE(fSectionIndex, 0);
    const size_t section = SectionHeaderOffset(fSectionIndex);
    const size_t names = SectionHeaderOffset(fHeader.e_shstrndx);
    // Each case changes one thing in a fresh copy of the fixture, so the case name says what must
    // have been noticed.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8>*)> damage;
    } cases[] = {
        {"not ELF", [](std::vector<uint8>* b) { (*b)[1] = 'X'; }},
        {"big-endian", [](std::vector<uint8>* b) { (*b)[EI_DATA] = ELFDATA2MSB; }},
        {"unknown class", [](std::vector<uint8>* b) { (*b)[EI_CLASS] = 9; }},
        {"section headers past the end",
         [this](std::vector<uint8>* b) {
             // Ten bytes are left after this offset, fewer than one section header of 64 bytes
             // needs.
             Patch<uint64>(b, offsetof(Elf64_Ehdr, e_shoff), b->size() - 10);
         }},
        {"wrong section header size",
         [this](std::vector<uint8>* b) {
             // A 64-bit section header takes 64 bytes; stepping by 32 would read every second one
             // from the middle of another.
             Patch<uint16>(b, offsetof(Elf64_Ehdr, e_shentsize), 32);
         }},
        {"name table index out of range",
         [this](std::vector<uint8>* b) {
             // Indices run from 0 to e_shnum - 1, so this is the first one out of range.
             Patch<uint16>(b, offsetof(Elf64_Ehdr, e_shstrndx), fHeader.e_shnum);
         }},
        {"name table past the end",
         [this, names](std::vector<uint8>* b) {
             Patch<uint64>(b, names + offsetof(Elf64_Shdr, sh_offset), b->size());
         }},
        {"section past the end",
         [this, section](std::vector<uint8>* b) {
             // A size as large as the whole file runs past the end from any offset above 0.
             Patch<uint64>(b, section + offsetof(Elf64_Shdr, sh_size), b->size());
         }},
        {"section offset wraps around",
         [this, section](std::vector<uint8>* b) {
             // This offset is 2^64 - 9. Adding a size of, say, 1000 wraps around to 991, which
             // looks like an end within the file, so comparing offset + size with the file size
             // would not notice it.
             Patch<uint64>(b, section + offsetof(Elf64_Shdr, sh_offset), ~0ull - 8);
         }},
        {"section of another kind",
         [this, section](std::vector<uint8>* b) {
             // A section of this kind takes up no bytes in the file, so its offset and size do not
             // describe stored data.
             Patch<uint32>(b, section + offsetof(Elf64_Shdr, sh_type), SHT_NOBITS);
         }},
        {"blob magic", [this](std::vector<uint8>* b) { (*b)[fSection.sh_offset] ^= 0xff; }},
        {"blob size", [this](std::vector<uint8>* b) { (*b)[fSection.sh_offset + 8] ^= 0x01; }},
        {"blob count",
         [this](std::vector<uint8>* b) { Patch<uint32>(b, fSection.sh_offset + 12, 99999); }},
        {"blob data offset",
         [this](std::vector<uint8>* b) {
             // 16 bytes of blob header, then 16 bytes into the first entry, where its data offset
             // is.
             Patch<uint32>(b, fSection.sh_offset + 16 + 16, 0x7fffffff);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8> damaged = fOriginal;
        test.damage(&damaged);
        BResources resources;
        EXPECT_EQ(Load(damaged, &resources), B_BAD_VALUE);
        // The result of the load must stay readable from the object afterwards.
        EXPECT_EQ(resources.InitCheck(), B_BAD_VALUE);
        EXPECT_EQ(resources.CountResources(), 0);
    }

    // A section renamed away leaves a program without resources, not a damaged one.
    std::vector<uint8> renamed = fOriginal;
    // Offset 0 of an ELF string table holds an empty name, so the section is still there but no
    // longer matches the one looked for.
    Patch<uint32>(&renamed, section + offsetof(Elf64_Shdr, sh_name), 0);
    BResources resources;
    EXPECT_EQ(Load(renamed, &resources), B_OK);
    EXPECT_EQ(resources.CountResources(), 0);
}

TEST(ResourcesTest, TheRunningProgramFindsItsOwnResourcesAndIcon)
{
    int exitStatus;
    // Run as a separate process because AppResources looks into the program that is running, which
    // here would be the test itself.
    std::string output = RunCommand(RESOURCE_FIXTURE, &exitStatus);
    EXPECT_EQ(exitStatus, 0);
    // Status 0 is B_OK. In the next check 4d494d53 is 'MIMS' as the fixture prints it, in
    // hexadecimal.
    EXPECT_NE(output.find("status 0 count 10\n"), std::string::npos) << output;
    EXPECT_NE(output.find("resource 4d494d53 1 \"BEOS:APP_SIG\" 31\n"), std::string::npos)
        << output;
    // Red opaque, transparent, white, black: palette entries 42, 255, 63 and 0.
    EXPECT_NE(output.find("icon 0 32 ffff0000 00000000 ffffffff ff000000\n"), std::string::npos)
        << output;
}

TEST(ResourcesTest, ListresListsEveryResource)
{
    int exitStatus;
    std::string output =
        RunCommand(std::string(BE_BIN_DIR "/listres ") + RESOURCE_FIXTURE, &exitStatus);
    EXPECT_EQ(exitStatus, 0);
    // Each line is looked for on its own, so neither the order nor the lines between are checked,
    // but the columns must match to the space. A 4-byte number is shown both ways: 0xfffffffd is
    // -3.
    const char* expected[] = {
        "  type       id   size  name                 value\n",
        "  'MIMS'      1     31  BEOS:APP_SIG         \"application/x-vnd.Test-Fixture\"\n",
        "  'APPF'      1      4  BEOS:APP_FLAGS       0x5 (5)\n",
        "  'APPV'      1    680  BEOS:APP_VERSION     1.2.3 variety 5 internal 7 \"short\" "
        "\"a \"long\" text\"\n",
        "  'LONG'     -3      4  negative             0xfffffffd (-3)\n",
        "  'LLNG'     64      8  wide                 0x123456789 (4886718345)\n",
        "  'BOOL'      1      1  flag                 true\n",
        "  'RAWT'      9      4                       00 ff 7f 80\n",
        "  'ICON'    101   1024  BEOS:L:STD_ICON      32x32 palette icon\n",
        "  'MICN'    101    256  BEOS:M:STD_ICON      16x16 palette icon\n",
    };
    for (const char* line : expected)
        EXPECT_NE(output.find(line), std::string::npos) << line << "in:\n" << output;

    // Status 1 is for a file that is no program, and 2 for a command line without a file.
    RunCommand(std::string(BE_BIN_DIR "/listres ") + BE_SOURCE_DIR "/CMakeLists.txt", &exitStatus);
    EXPECT_EQ(exitStatus, 1);
    RunCommand(BE_BIN_DIR "/listres", &exitStatus);
    EXPECT_EQ(exitStatus, 2);
}

TEST(ResourcesTest, ThePreferencesApplicationCarriesExactlyItsSixResources)
{
    const char* path = BE_BIN_DIR "/vantrel-preferences";
    // The application may be absent from a build; that skips the test and does not fail it.
    if (access(path, X_OK) != 0)
        GTEST_SKIP() << "the preferences application is not built";
    BResources resources(path);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    // Together with the six distinct type and id pairs in the table below, this count leaves no
    // room for any other resource.
    ASSERT_EQ(resources.CountResources(), 6);

    EXPECT_EQ(ResourceText(&resources, 'MIMS', 1),
              std::string("application/x-vnd.Deskbar-Preferences\0", 38));
    EXPECT_EQ(ResourceText(&resources, 'MIMS', 2),
              std::string("application/x-vnd.Be-elfexecutable\0", 35));
    EXPECT_EQ(ResourceText(&resources, 'APPF', 1), std::string(4, '\0'));
    // A version resource that is present but all zero in both of its 340-byte records.
    EXPECT_EQ(ResourceText(&resources, 'APPV', 1), std::string(680, '\0'));
    struct Expected
    {
        type_code type;
        int32 id;
        const char* name;
        size_t size;
    } expected[] = {
        {'MIMS', 1, "BEOS:APP_SIG", 38},        {'MIMS', 2, "BEOS:TYPE", 35},
        {'APPF', 1, "BEOS:APP_FLAGS", 4},       {'APPV', 1, "BEOS:APP_VERSION", 680},
        {'ICON', 101, "BEOS:L:STD_ICON", 1024}, {'MICN', 101, "BEOS:M:STD_ICON", 256},
    };
    for (const Expected& resource : expected) {
        SCOPED_TRACE(resource.name);
        // Reset for each resource, so a failed lookup cannot pass with the name or size of the one
        // before.
        const char* name = NULL;
        size_t size = 0;
        EXPECT_TRUE(resources.GetResourceInfo(resource.type, resource.id, &name, &size));
        EXPECT_STREQ(name, resource.name);
        EXPECT_EQ(size, resource.size);
    }
    size_t size;
    const uint8* icon = static_cast<const uint8*>(resources.LoadResource('ICON', 101, &size));
    ASSERT_NE(icon, nullptr);
    int transparent = 0;
    // Counts the pixels with the transparent index 255. The size was checked to be 1024 above, so
    // the bounds below mean that some pixels are transparent but not all.
    for (size_t i = 0; i < size; i++)
        transparent += icon[i] == 255;
    EXPECT_GT(transparent, 0) << "the picture has a transparent background";
    EXPECT_LT(transparent, 1024) << "and something on it";
}
