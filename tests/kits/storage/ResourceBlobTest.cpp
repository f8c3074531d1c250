// The resource blob: building, reading back, and refusing damaged blobs.
#include <ResourceFormat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using BPrivate::BuildResourceBlob;
using BPrivate::ParseResourceBlob;
using BPrivate::ResourceEntry;
using BPrivate::ResourceItem;

namespace {

// Builds resource blobs in memory and parses them again, to pin down what the format accepts.
// SampleItems supplies four items that go through BuildResourceBlob and then ParseResourceBlob,
// and the fields must come out equal and in the same order. The refusal tests go the other way:
// items that must not be built, and a good blob that is cut short or has one place overwritten by
// Put32 before it is parsed.
std::vector<ResourceItem> SampleItems()
{
    // The later offsets count on this list: four entries, the first two of one type with ids 1 and
    // 2, and a first name of 12 characters. The third item has neither name nor data.
    return {
        {'MIMS', 1, "BEOS:APP_SIG", {'a', '/', 'b', 0}},
        {'MIMS', 2, "BEOS:TYPE", {'x', 0}},
        {'RAWT', -1, "", {}},
        {'ICON', 101, "icon", std::vector<uint8>(1024, 7)},
    };
}

void Put32(std::vector<uint8>* blob, size_t offset, uint32 value)
{
    // Lowest byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12. The
    // blob must already reach four bytes past the offset.
    for (int i = 0; i < 4; i++)
        (*blob)[offset + i] = (value >> (8 * i)) & 0xff;
}

} // namespace

TEST(ResourceBlobTest, ItemsComeBackInOrder)
{
    std::vector<ResourceItem> items = SampleItems();
    std::vector<uint8> blob;
    ASSERT_EQ(BuildResourceBlob(items, &blob), B_OK);
    std::vector<ResourceEntry> entries;
    ASSERT_EQ(ParseResourceBlob(blob.data(), blob.size(), &entries), B_OK);
    ASSERT_EQ(entries.size(), items.size());
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].type, items[i].type);
        EXPECT_EQ(entries[i].id, items[i].id);
        EXPECT_EQ(entries[i].name, items[i].name);
        EXPECT_EQ(std::vector<uint8>(entries[i].data, entries[i].data + entries[i].size),
                  items[i].data);
        // An entry's data points into the blob, so the blob must outlive the entries. The
        // alignment is measured from the blob's start, not as an address.
        EXPECT_EQ((entries[i].data - blob.data()) % 8, 0) << "data is aligned";
    }

    std::vector<uint8> empty;
    // No items still make a blob that can be parsed; it is not the same as no bytes, which are
    // refused.
    ASSERT_EQ(BuildResourceBlob({}, &empty), B_OK);
    EXPECT_EQ(ParseResourceBlob(empty.data(), empty.size(), &entries), B_OK);
    EXPECT_TRUE(entries.empty());
}

TEST(ResourceBlobTest, BuildingRefusesWhatCannotBeRead)
{
    std::vector<uint8> blob;
    // The type and the id together form the key: two names do not make these distinct, while the
    // same id under another type is fine.
    std::vector<ResourceItem> duplicate = {{'MIMS', 1, "a", {}}, {'MIMS', 1, "b", {}}};
    EXPECT_EQ(BuildResourceBlob(duplicate, &blob), B_BAD_VALUE);
    std::vector<ResourceItem> sameIdOtherType = {{'MIMS', 1, "a", {}}, {'APPF', 1, "a", {}}};
    EXPECT_EQ(BuildResourceBlob(sameIdOtherType, &blob), B_OK);
    std::vector<ResourceItem> longName = {{'MIMS', 1, std::string(256, 'n'), {}}};
    EXPECT_EQ(BuildResourceBlob(longName, &blob), B_BAD_VALUE);
    // The length is given because a string made from the bare literal would end at the NUL and be
    // just "a".
    std::vector<ResourceItem> nulName = {{'MIMS', 1, std::string("a\0b", 3), {}}};
    EXPECT_EQ(BuildResourceBlob(nulName, &blob), B_BAD_VALUE);
}

TEST(ResourceBlobTest, DamagedBlobsAreRefused)
{
    std::vector<uint8> blob;
    ASSERT_EQ(BuildResourceBlob(SampleItems(), &blob), B_OK);
    std::vector<ResourceEntry> entries;
    const size_t firstEntry = BPrivate::kResourceHeaderSize;
    // The end of the table of four entries, which is where the names and data may begin.
    const size_t tableEnd = firstEntry + 4 * BPrivate::kResourceEntrySize;

    for (size_t size = 0; size < blob.size(); size++) {
        std::vector<uint8> cut(blob.begin(), blob.begin() + size);
        // The total size is corrected to the cut length, so that the missing bytes themselves must
        // be noticed and not merely a wrong size. Below 12 bytes that field is not complete and
        // cannot be written.
        if (size >= 12)
            Put32(&cut, 8, size);
        EXPECT_EQ(ParseResourceBlob(cut.data(), cut.size(), &entries), B_BAD_VALUE) << size;
        EXPECT_TRUE(entries.empty());
    }

    // Offsets below firstEntry lie in the header. Within an entry, 4 is the id, 8 and 12 are the
    // name's offset and length, and 16 and 20 the data's. A name length of 13 takes the NUL after
    // the 12 characters into the name; id 1 in the second entry repeats the first one's key.
    struct Case
    {
        const char* name;
        size_t offset;
        uint32 value;
    } cases[] = {
        {"magic", 0, 0x12345678},
        {"version", 4, 2},
        {"flags", 6, 1},
        {"total size", 8, static_cast<uint32>(blob.size() + 1)},
        {"count past the table", 12, 1000},
        {"absurd count", 12, 0xffffffff},
        {"name inside the table", firstEntry + 8, static_cast<uint32>(tableEnd - 4)},
        {"name past the end", firstEntry + 8, static_cast<uint32>(blob.size())},
        {"name without its NUL", firstEntry + 12, 13},
        {"name too long", firstEntry + 12, 300},
        {"data inside the table", firstEntry + 16, 0},
        {"data past the end", firstEntry + 20, static_cast<uint32>(blob.size())},
        {"huge data", firstEntry + 20, 0xfffffff0},
        {"duplicate type and id", firstEntry + BPrivate::kResourceEntrySize + 4, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8> damaged = blob;
        Put32(&damaged, test.offset, test.value);
        EXPECT_EQ(ParseResourceBlob(damaged.data(), damaged.size(), &entries), B_BAD_VALUE);
        // The entries vector is shared by all cases, so a refusal must leave it empty.
        EXPECT_TRUE(entries.empty());
    }
    EXPECT_EQ(ParseResourceBlob(NULL, 0, &entries), B_BAD_VALUE);
}
