// An executable's icons as pixels, and as the PNG files that resicon writes for the
// desktop's icon theme.
#include <gtest/gtest.h>

#include <Resources.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <ApplicationIcon.h>
#include <PngFile.h>

#include "TemporaryFolder.h"

namespace {

// Checks that the icons in an executable's resources keep their pixels on the way into a PNG file
// and back. Each test gets a temporary folder for its output, and Resicon runs the real program
// there and hands back its exit status. The first test reads pixels straight from the resources
// with GetIcon; the second lets resicon write the same icons and compares what ReadPNG returns
// with GetIcon's answer. The other two look at what failed runs leave behind, and at alpha and
// colour through WritePNG and ReadPNG alone.
class IconFileTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running with paths that would start at the
    // root folder.
    void SetUp() override { ASSERT_FALSE(fFolder.empty()); }

    static int Resicon(const std::string& arguments)
    {
        // The shell splits the arguments at spaces, so one string can hold the input, the size and
        // the output. Error text is dropped because failures are expected here.
        int status = system((RESICON " " + arguments + " 2>/dev/null").c_str());
        // A run that did not exit normally gives -1, which no real exit status equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Must stay above fFolder, which is initialised from it; members are built in the order they
    // are declared.
    TemporaryFolder fTemporary{"icon-file-test"};
    const std::string fFolder = fTemporary.Path();
};

TEST_F(IconFileTest, ReadsBothIconsOfAnExecutable)
{
    BResources resources(RESOURCE_FIXTURE);
    std::vector<uint32> pixels;
    ASSERT_EQ(BPrivate::GetIcon(&resources, 32, &pixels), B_OK);
    ASSERT_EQ(pixels.size(), 1024u);
    // Alpha is the top byte, then red, green and blue: this is opaque red, and a transparent pixel
    // is plain 0.
    EXPECT_EQ(pixels[0], 0xffff0000u);
    EXPECT_EQ(pixels[1], 0u);
    // The vector still holds 1024 pixels here, so the next check also shows that it is cut down to
    // 16 * 16 = 256.
    ASSERT_EQ(BPrivate::GetIcon(&resources, 16, &pixels), B_OK);
    ASSERT_EQ(pixels.size(), 256u);
    // The fixture's mini icon: a white first row, transparent below.
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(pixels[i], i < 16 ? 0xffffffffu : 0u) << i;

    // A size that is neither 16 nor 32 and a missing resources object are bad arguments; a program
    // without an icon is told apart by B_ENTRY_NOT_FOUND.
    EXPECT_EQ(BPrivate::GetIcon(&resources, 24, &pixels), B_BAD_VALUE);
    EXPECT_EQ(BPrivate::GetIcon(NULL, 32, &pixels), B_BAD_VALUE);
    BResources none(BE_BIN_DIR "/rescompile");
    EXPECT_EQ(BPrivate::GetIcon(&none, 32, &pixels), B_ENTRY_NOT_FOUND);
}

TEST_F(IconFileTest, ResiconWritesTheIconAsAPng)
{
    BResources resources(RESOURCE_FIXTURE);
    for (int32 size : {16, 32}) {
        std::string png = fFolder + "/" + std::to_string(size) + ".png";
        ASSERT_EQ(Resicon(std::string(RESOURCE_FIXTURE) + " " + std::to_string(size) + " " + png),
                  0);
        std::vector<uint32> pixels, expected;
        int32 width = 0, height = 0;
        ASSERT_EQ(BPrivate::ReadPNG(png.c_str(), &pixels, &width, &height), B_OK);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        ASSERT_EQ(BPrivate::GetIcon(&resources, size, &expected), B_OK);
        EXPECT_EQ(pixels, expected);
    }
}

TEST_F(IconFileTest, ResiconFailsWithoutLeavingAFile)
{
    std::string png = fFolder + "/icon.png";
    // Status 2 stands for a wrong command line, as here and with no output path; status 1 is for a
    // run that fails on its files or finds no icon.
    EXPECT_EQ(Resicon(std::string(RESOURCE_FIXTURE) + " 24 " + png), 2);
    EXPECT_EQ(Resicon(std::string(RESOURCE_FIXTURE) + " 32"), 2);
    EXPECT_EQ(Resicon(BE_BIN_DIR "/rescompile 32 " + png), 1);
    EXPECT_EQ(Resicon(fFolder + "/missing 32 " + png), 1);
    EXPECT_EQ(Resicon(std::string(RESOURCE_FIXTURE) + " 32 " + fFolder + "/no/folder.png"), 1);
    EXPECT_NE(access(png.c_str(), F_OK), 0);
    // Neither the output nor a half-written neighbour with ".tmp" added to its name may remain.
    EXPECT_NE(access((png + ".tmp").c_str(), F_OK), 0);
    // Written, but it cannot take the place of a folder that is in the way.
    std::string folder = fFolder + "/in-the-way";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // With a child inside, the folder cannot be removed the way an empty one could.
    ASSERT_EQ(mkdir((folder + "/child").c_str(), 0700), 0);
    EXPECT_EQ(Resicon(std::string(RESOURCE_FIXTURE) + " 32 " + folder), 1);
    EXPECT_NE(access((folder + ".tmp").c_str(), F_OK), 0);
}

TEST_F(IconFileTest, PngFilesKeepTranslucentPixels)
{
    const std::vector<uint32> kPixels = {0x80ff0000, 0x00000000, 0xff00ff00,
                                         0x40102030, 0x01ffffff, 0xc0804020};
    std::string png = fFolder + "/picture.png";
    ASSERT_EQ(BPrivate::WritePNG(png.c_str(), kPixels.data(), 3, 2), B_OK);
    std::vector<uint32> pixels;
    int32 width = 0, height = 0;
    ASSERT_EQ(BPrivate::ReadPNG(png.c_str(), &pixels, &width, &height), B_OK);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    for (size_t i = 0; i < kPixels.size(); i++) {
        // Alpha has to come back exactly, whatever happens to the colour.
        EXPECT_EQ(pixels[i] >> 24, kPixels[i] >> 24) << i;
        // A colour kept premultiplied by a small alpha comes back only roughly.
        int tolerance = (kPixels[i] >> 24) < 0x10 ? 255 : 2;
        // With alpha 0x40 (64), a channel of 48 is stored as 48 * 64 / 255, about 12, and comes
        // back as 12 * 255 / 64, about 48. With alpha 1 only 0 or 1 can be stored, so the
        // tolerance of 255 accepts any colour.
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR((pixels[i] >> shift) & 0xff, (kPixels[i] >> shift) & 0xff, tolerance)
                << "pixel " << i << " shift " << shift;
        }
    }

    EXPECT_EQ(BPrivate::WritePNG(png.c_str(), kPixels.data(), 0, 2), B_BAD_VALUE);
    EXPECT_EQ(BPrivate::WritePNG(png.c_str(), NULL, 3, 2), B_BAD_VALUE);
    EXPECT_EQ(BPrivate::WritePNG((fFolder + "/no/folder.png").c_str(), kPixels.data(), 3, 2),
              B_ERROR);
    // This file exists but is an ELF program, so the refusal comes from its content; the next one
    // cannot be opened at all.
    EXPECT_EQ(BPrivate::ReadPNG(RESOURCE_FIXTURE, &pixels, &width, &height), B_ERROR);
    EXPECT_EQ(BPrivate::ReadPNG((fFolder + "/missing.png").c_str(), &pixels, &width, &height),
              B_ERROR);
}

} // namespace
