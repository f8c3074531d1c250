// Characters that the kit's fonts have no glyph for are drawn and measured with another
// installed font that has them (DejaVu here, which has the snowman and the check mark that
// Liberation lacks); text the kit's fonts cover draws as it always did, and fontconfig is
// set up again only for the first character they lack.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <Font.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

const char* const kSnowman = "\xe2\x98\x83";   // U+2603, in DejaVu, not in Liberation
const char* const kCheckMark = "\xe2\x9c\x93"; // U+2713, likewise
const char* const kUnassigned = "\xcd\xb8";    // U+0378, in no font at all
const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
const char* const kSourceDir = BE_SOURCE_DIR;

const int32 kWidth = 120;
const int32 kHeight = 40;
const float kBaseline = 30;

// The box of the pixels that are not white, edges included; invalid when there are none.
struct Ink
{
    int32 left = kWidth, top = kHeight, right = -1, bottom = -1;
    bool Valid() const { return right >= left; }
    int32 Width() const { return right - left + 1; }
    int32 Height() const { return bottom - top + 1; }
};

// A glyph as FreeType renders it straight from a font file, at a size in pixels.
struct Reference
{
    int32 advance = 0;
    int32 width = 0;
    int32 height = 0;
};

Reference RenderDirectly(const std::string& file, uint32 code, float size)
{
    Reference reference;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return reference;
    FT_Face face;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
        FT_Set_Char_Size(face, 0, (FT_F26Dot6)(size * 64), 72, 72);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0 &&
            FT_Get_Char_Index(face, code) != 0) {
            reference.advance = (int32)((face->glyph->advance.x + 32) >> 6);
            reference.width = (int32)face->glyph->bitmap.width;
            reference.height = (int32)face->glyph->bitmap.rows;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return reference;
}

// Draws one string black on white in a window of its own and keeps the grey levels.
class TextPicture
{
public:
    TextPicture(const char* text, const BFont* font, float size)
    {
        BWindow* window = new BWindow(BRect(100, 100, 100 + kWidth - 1, 100 + kHeight - 1),
                                      "fallback", B_TITLED_WINDOW, 0);
        BView* view = new Drawer(text, font, size);
        window->AddChild(view);
        window->Show();
        EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
        for (int32 y = 0; y < kHeight; y++) {
            for (int32 x = 0; x < kWidth; x++) {
                rgb_color color = {};
                EXPECT_EQ(WindowTesting::ReadPixel(window, BPoint(x, y), &color), B_OK);
                fGrey.push_back(color.green);
            }
        }
        window->Lock();
        window->Quit();
    }

    uint8 Grey(int32 x, int32 y) const { return fGrey[y * kWidth + x]; }
    const std::vector<uint8>& Greys() const { return fGrey; }

    // The ink of the columns [from, to].
    Ink InkOf(int32 from = 0, int32 to = kWidth - 1) const
    {
        Ink ink;
        for (int32 y = 0; y < kHeight; y++) {
            for (int32 x = from; x <= to; x++) {
                if (Grey(x, y) == 255)
                    continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }

private:
    class Drawer : public BView
    {
    public:
        Drawer(const char* text, const BFont* font, float size)
            : BView(BRect(0, 0, kWidth - 1, kHeight - 1), "text", B_FOLLOW_NONE, B_WILL_DRAW),
              fText(text), fFont(font), fSize(size)
        {
        }

        void Draw(BRect) override
        {
            SetFont(fFont);
            SetFontSize(fSize);
            SetHighColor(0, 0, 0);
            DrawString(fText.c_str(), BPoint(10, kBaseline));
        }

    private:
        std::string fText;
        const BFont* fFont;
        float fSize;
    };

    std::vector<uint8> fGrey;
};

int32 DifferingPixels(const TextPicture& one, const TextPicture& other)
{
    int32 count = 0;
    for (size_t i = 0; i < one.Greys().size(); i++)
        count += one.Greys()[i] != other.Greys()[i];
    return count;
}

float WidthOf(const char* text, const BFont* kitFont, float size)
{
    BFont font(kitFont);
    font.SetSize(size);
    return font.StringWidth(text);
}

// Each of the kit's fonts takes the missing character from the DejaVu font of its own style,
// draws it as that font draws it, and measures it as wide as it is drawn.
TEST(FontFallback, AMissingCharacterIsDrawnAndMeasuredFromTheClosestFontThatHasIt)
{
    struct Case
    {
        const BFont* font;
        const char* text;
        uint32 code;
        const char* file;
    } cases[] = {
        {be_plain_font, kSnowman, 0x2603, "DejaVuSans.ttf"},
        {be_plain_font, kCheckMark, 0x2713, "DejaVuSans.ttf"},
        {be_bold_font, kSnowman, 0x2603, "DejaVuSans-Bold.ttf"},
        {be_fixed_font, kCheckMark, 0x2713, "DejaVuSansMono.ttf"},
    };
    const float kSize = 24;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.file) + " " + testCase.text);
        Reference reference =
            RenderDirectly(std::string(kDejaVuFolder) + testCase.file, testCase.code, kSize);
        ASSERT_GT(reference.width, 0) << "fonts-dejavu-core is not installed";

        TextPicture drawn(testCase.text, testCase.font, kSize);
        TextPicture box(kUnassigned, testCase.font, kSize);
        EXPECT_GT(DifferingPixels(drawn, box), 20) << "drawn as the missing-glyph box";
        Ink ink = drawn.InkOf();
        ASSERT_TRUE(ink.Valid());
        // Antialiasing at another fraction of a pixel may add a faint column or row.
        EXPECT_NEAR(ink.Width(), reference.width, 1);
        EXPECT_NEAR(ink.Height(), reference.height, 1);
        EXPECT_EQ(WidthOf(testCase.text, testCase.font, kSize), reference.advance);
    }
}

// Runs of the kit's font and of the fallback font are set one after the other where the
// measured widths put them: what follows a fallback character is drawn exactly where
// StringWidth() of what precedes it says, and widths add up over the runs.
TEST(FontFallback, MixedTextIsDrawnWhereItIsMeasured)
{
    const float kSize = 20;
    std::string mixed = std::string("A") + kSnowman + kCheckMark + "I";
    std::string before = std::string("A") + kSnowman + kCheckMark;
    EXPECT_FLOAT_EQ(WidthOf(mixed.c_str(), be_plain_font, kSize),
                    WidthOf("A", be_plain_font, kSize) + WidthOf(kSnowman, be_plain_font, kSize) +
                        WidthOf(kCheckMark, be_plain_font, kSize) +
                        WidthOf("I", be_plain_font, kSize));

    TextPicture whole(mixed.c_str(), be_plain_font, kSize);
    TextPicture bar("I", be_plain_font, kSize);
    int32 shift = (int32)WidthOf(before.c_str(), be_plain_font, kSize);
    Ink barInk = bar.InkOf();
    ASSERT_TRUE(barInk.Valid());
    // The bar's columns in the whole string, moved back by the width before it.
    for (int32 y = 0; y < kHeight; y++) {
        for (int32 x = barInk.left; x <= barInk.right; x++)
            EXPECT_EQ(whole.Grey(x + shift, y), bar.Grey(x, y)) << x << "," << y;
    }
    // The snowman's ink lies between the "A" and the check mark.
    int32 snowmanStart = 10 + (int32)WidthOf("A", be_plain_font, kSize);
    Ink snowman = whole.InkOf(snowmanStart,
                              snowmanStart + (int32)WidthOf(kSnowman, be_plain_font, kSize) - 1);
    Reference reference =
        RenderDirectly(std::string(kDejaVuFolder) + "DejaVuSans.ttf", 0x2603, kSize);
    EXPECT_NEAR(snowman.Width(), reference.width, 1);
}

// Text the kit's fonts cover draws as it did before fallback fonts existed, to the byte.
// The picture is kept as a plain grey map; BE_UPDATE_SNAPSHOTS=1 writes it anew.
TEST(FontFallback, CoveredTextDrawsAsBefore)
{
    const char* const kText = "Tab \xc3\xa9\xce\xbb\xe2\x86\x92 gy"; // "Tab éλ→ gy"
    std::string path = std::string(kSourceDir) + "/tests/kits/interface/view/CoveredText.pgm";
    std::vector<std::vector<uint8>> pictures;
    for (const BFont* font : {be_plain_font, be_bold_font, be_fixed_font})
        pictures.push_back(TextPicture(kText, font, 12).Greys());

    if (getenv("BE_UPDATE_SNAPSHOTS") != NULL) {
        FILE* file = fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fprintf(file, "P2\n%d %d\n255\n", (int)kWidth, (int)(kHeight * pictures.size()));
        for (const std::vector<uint8>& picture : pictures) {
            for (int32 y = 0; y < kHeight; y++) {
                for (int32 x = 0; x < kWidth; x++)
                    fprintf(file, "%d%c", picture[y * kWidth + x], x + 1 < kWidth ? ' ' : '\n');
            }
        }
        fclose(file);
        return;
    }
    FILE* file = fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr) << path;
    int width = 0, height = 0, maximum = 0;
    ASSERT_EQ(fscanf(file, "P2 %d %d %d", &width, &height, &maximum), 3);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight * (int)pictures.size());
    int32 differing = 0;
    for (const std::vector<uint8>& picture : pictures) {
        for (uint8 grey : picture) {
            int expected = -1;
            ASSERT_EQ(fscanf(file, "%d", &expected), 1);
            differing += grey != expected;
        }
    }
    fclose(file);
    EXPECT_EQ(differing, 0);
}

// A text field as a person edits it: its pixels inside the text view with the caret at
// each place the keys put it.
class FieldPictures
{
public:
    FieldPictures(const char* typed, const std::vector<const char*>& keys)
    {
        BWindow* window = new BWindow(BRect(100, 100, 299, 139), "field", B_TITLED_WINDOW, 0);
        BTextControl* control = new BTextControl(BRect(10, 10, 189, 0), "", NULL, "", NULL);
        window->AddChild(control);
        window->Show();
        EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
        window->Lock();
        BTextView* field = control->TextView();
        field->MakeFocus(true);
        fFrame = field->Bounds();
        for (BView* view = field; view != NULL; view = view->Parent())
            fFrame = view->ConvertToParent(fFrame);
        fBackground = field->ViewColor();
        window->Unlock();
        EXPECT_EQ(WindowTesting::TypeText(window, typed), B_OK);
        for (const char* key : keys) {
            EXPECT_EQ(WindowTesting::KeyPress(window, key), B_OK);
            EXPECT_EQ(WindowTesting::WaitForIdle(window), B_OK);
            fPictures.push_back(Read(window));
        }
        window->Lock();
        window->Quit();
    }

    // The column where the caret of picture stands: the one that is dark there over the most
    // rows and not in the other picture.
    int32 CaretColumn(size_t picture, size_t other) const
    {
        int32 best = -1;
        int32 bestRows = 0;
        for (int32 x = 0; x < Width(); x++) {
            int32 rows = 0;
            for (int32 y = 0; y < Height(); y++)
                rows += Grey(picture, x, y) + 100 < Grey(other, x, y);
            if (rows > bestRows) {
                best = x;
                bestRows = rows;
            }
        }
        return best;
    }

    // The width of what is drawn in the columns [from, to) of a picture.
    int32 InkWidth(size_t picture, int32 from, int32 to) const
    {
        int32 left = to;
        int32 right = from - 1;
        for (int32 x = from; x < to; x++) {
            for (int32 y = 0; y < Height(); y++) {
                if (Grey(picture, x, y) != fBackground.green) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    }

private:
    int32 Width() const { return fFrame.IntegerWidth() + 1; }
    int32 Height() const { return fFrame.IntegerHeight() + 1; }
    uint8 Grey(size_t picture, int32 x, int32 y) const
    {
        return fPictures[picture][y * Width() + x];
    }

    std::vector<uint8> Read(BWindow* window) const
    {
        std::vector<uint8> grey;
        for (int32 y = 0; y < Height(); y++) {
            for (int32 x = 0; x < Width(); x++) {
                rgb_color color = {};
                EXPECT_EQ(WindowTesting::ReadPixel(window, BPoint(fFrame.left + x, fFrame.top + y),
                                                   &color),
                          B_OK);
                grey.push_back(color.green);
            }
        }
        return grey;
    }

    BRect fFrame;
    rgb_color fBackground;
    std::vector<std::vector<uint8>> fPictures;
};

// The caret moved over fallback characters with the arrows stands between them, each step
// as wide as the character is drawn from its own font.
TEST(FontFallback, TheCaretOfATextFieldStandsBetweenFallbackCharacters)
{
    std::string typed = std::string(kSnowman) + kSnowman;
    // Home, then Right twice: the caret before, between and after the two snowmen.
    FieldPictures pictures(typed.c_str(), {"\x01", "\x1d", "\x1d"});
    int32 before = pictures.CaretColumn(0, 2);
    int32 between = pictures.CaretColumn(1, 0);
    int32 after = pictures.CaretColumn(2, 0);
    ASSERT_GE(before, 0);
    Reference reference = RenderDirectly(std::string(kDejaVuFolder) + "DejaVuSans.ttf", 0x2603,
                                         be_plain_font->Size());
    EXPECT_EQ(between - before, reference.advance);
    EXPECT_EQ(after - between, reference.advance);
    // Each snowman drawn between its two caret places, the caret of that picture aside.
    EXPECT_NEAR(pictures.InkWidth(0, before + 1, between), reference.width, 1);
    EXPECT_NEAR(pictures.InkWidth(0, between, after), reference.width, 1);
}

// Exits 0 when fontconfig read its configuration as many times as expected while the child
// measured and drew, 1 when the count differs. The configuration is the system's, through
// a file of the test's own that no other program opens meanwhile.
void CountConfigurationReads(const std::string& folder, int expected, bool missing)
{
    std::string config = folder + "/fonts.conf";
    setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    // A first measure reads or writes the kit's cache; the reads are counted after it.
    if (be_plain_font->StringWidth("warm") <= 0)
        exit(3);
    int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, config.c_str(), IN_OPEN) < 0)
        exit(3);
    for (int i = 0; i < 20; i++) {
        TextPicture picture(missing ? (std::string(kSnowman) + "x" + kCheckMark).c_str()
                                    : "Covered text",
                            i % 2 == 0 ? be_plain_font : be_bold_font, 12);
        BFont font(be_plain_font);
        font.StringWidth(missing ? kSnowman : "Covered");
    }
    int opens = 0;
    inotify_event events[64];
    for (ssize_t bytes; (bytes = read(watch, events, sizeof(events))) > 0;) {
        for (size_t i = 0; i < bytes / sizeof(inotify_event); i++)
            opens += (events[i].mask & IN_OPEN) != 0;
    }
    exit(opens == expected ? 0 : 1);
}

// Text the kit's fonts cover never wakes fontconfig up; the first missing character sets it
// up once, and the answers are kept for every later draw and measure.
TEST(FontFallbackDeathTest, FontconfigIsSetUpOnlyForTheFirstMissingCharacter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char pattern[] = "/tmp/be-fallback-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    FILE* file = fopen((folder + "/fonts.conf").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf</include>"
          "</fontconfig>\n",
          file);
    fclose(file);
    EXPECT_EXIT(CountConfigurationReads(folder, 0, false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(CountConfigurationReads(folder, 1, true), ::testing::ExitedWithCode(0), "");
    unlink((folder + "/fonts.conf").c_str());
    unlink((folder + "/vantrel-fonts-1").c_str());
    rmdir(folder.c_str());
}

} // namespace
