// PrintToStream's classic layout, fixed to the character.
#include <Message.h>

#include <string>

#include <gtest/gtest.h>

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

namespace {

// Returns exactly what PrintToStream() writes to standard output, so the expected text below must
// match in every space and newline.
std::string Dump(const BMessage& message)
{
    // The capture has to open before the print and close after it: GetCapturedStdout() returns the
    // text and also gives standard output back. Only one capture can be open at a time.
    testing::internal::CaptureStdout();
    message.PrintToStream();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(MessagePrintTest, AScriptingRequest)
{
    BMessage request(B_GET_PROPERTY);
    // The three forms become three items of one "specifiers" field, in the order they are added.
    // Each is a message printed one level deeper with its own what code: 1 for a property alone, 2
    // with an index, 6 with a name. Such small codes give no printable characters, so nothing
    // stands between "what =" and the parenthesis.
    request.AddSpecifier("Name");
    request.AddSpecifier("tab", 2);
    request.AddSpecifier("Window", "Dock");
    EXPECT_EQ(Dump(request),
              "BMessage: what = PGET (0x50474554, or 1346848084)\n"
              "    entry     specifiers, type='MSGG', c=3, size=51, data[0]:\n"
              "        BMessage: what =  (0x1, or 1)\n"
              "            entry       property, type='CSTR', c=1, size= 5, data[0]: \"Name\"\n"
              "                                            size=73, data[1]:\n"
              "        BMessage: what =  (0x2, or 2)\n"
              "            entry       property, type='CSTR', c=1, size= 4, data[0]: \"tab\"\n"
              "            entry          index, type='LONG', c=1, size= 4, data[0]: 0x2 (2, '')\n"
              "                                            size=76, data[2]:\n"
              "        BMessage: what =  (0x6, or 6)\n"
              "            entry       property, type='CSTR', c=1, size= 7, data[0]: \"Window\"\n"
              "            entry           name, type='CSTR', c=1, size= 5, data[0]: \"Dock\"\n");
}

TEST(MessagePrintTest, RepliesOfSuccessAndFailure)
{
    BMessage reply(B_REPLY);
    reply.AddInt32("error", B_OK);
    // The members are red, green, blue and alpha in that order, one byte each, hence size= 4 and
    // the printed a:255 at the end.
    rgb_color color = {255, 203, 0, 255};
    reply.AddData("response", B_RGB_COLOR_TYPE, &color, sizeof(color));
    EXPECT_EQ(Dump(reply),
              "BMessage: what = RPLY (0x52504c59, or 1380994137)\n"
              "    entry          error, type='LONG', c=1, size= 4, data[0]: 0x0 (0, '')\n"
              "    entry       response, type='RGBC', c=1, size= 4, data[0]: "
              "rgb_color(r:255, g:203, b:0, a:255)\n");

    BMessage failure(B_MESSAGE_NOT_UNDERSTOOD);
    // A negative status shows its 32-bit pattern in hex and its signed value in decimal:
    // 0x80002008 is -2147475448.
    failure.AddInt32("error", B_BAD_SCRIPT_SYNTAX);
    // The text has 34 characters; size=35 counts the closing NUL as well.
    failure.AddString("message", "Didn't understand the specifier(s)");
    EXPECT_EQ(Dump(failure), "BMessage: what = MNOT (0x4d4e4f54, or 1296977748)\n"
                             "    entry          error, type='LONG', c=1, size= 4, data[0]: "
                             "0x80002008 (-2147475448, '')\n"
                             "    entry        message, type='CSTR', c=1, size=35, data[0]: "
                             "\"Didn't understand the specifier(s)\"\n");
}

TEST(MessagePrintTest, EachTypeHasItsRendering)
{
    // Only the address is used, never the value. An address differs from run to run, so the
    // expected line for "source" ends after the size.
    int marker;
    uint8 raw[40];
    // Each byte equals its index, which makes the dump easy to check: of 40 bytes the first 32 are
    // printed, 00 to 1f, and "..." stands for the rest.
    for (int i = 0; i < 40; i++)
        raw[i] = i;

    BMessage message;
    // Two items under one name: the second line leaves the name and type columns blank and shows
    // only size and value.
    message.AddBool("flag", false);
    message.AddBool("flag", true);
    message.AddInt8("int8", 'A');
    // As a 16-bit pattern -2 is 0xfffe. This type prints no quoted characters, unlike the 8, 32
    // and 64-bit integers.
    message.AddInt16("int16", -2);
    message.AddInt32("code", 'abcd');
    message.AddInt64("int64", 5000000);
    message.AddFloat("float", 0.5f);
    message.AddDouble("double", -2.25);
    message.AddString("text", "");
    message.AddPoint("where", BPoint(1, 2.5));
    message.AddRect("frame", BRect(0, 0, 399, 249));
    message.AddPointer("source", &marker);
    message.AddData("raw", B_RAW_TYPE, raw, 3, false);
    message.AddData("raw", B_RAW_TYPE, raw, 40, false);
    // Names are right-aligned in 14 columns; this one has 22 characters and pushes the rest of its
    // line to the right instead of being cut. With no bytes to show, the line ends at the colon.
    message.AddData("a very long field name", 'USER', raw, 0, false);
    EXPECT_EQ(
        Dump(message),
        "BMessage: what =  (0x0, or 0)\n"
        "    entry           flag, type='BOOL', c=2, size= 1, data[0]: false\n"
        "                                            size= 1, data[1]: true\n"
        "    entry           int8, type='BYTE', c=1, size= 1, data[0]: 0x41 (65, 'A')\n"
        "    entry          int16, type='SHRT', c=1, size= 2, data[0]: 0xfffe (-2)\n"
        "    entry           code, type='LONG', c=1, size= 4, data[0]: "
        "0x61626364 (1633837924, 'abcd')\n"
        "    entry          int64, type='LLNG', c=1, size= 8, data[0]: 0x4c4b40 (5000000, '')\n"
        "    entry          float, type='FLOT', c=1, size= 4, data[0]: 0.5\n"
        "    entry         double, type='DBLE', c=1, size= 8, data[0]: -2.25\n"
        "    entry           text, type='CSTR', c=1, size= 1, data[0]: \"\"\n"
        "    entry          where, type='BPNT', c=1, size= 8, data[0]: BPoint(x:1.0, y:2.5)\n"
        "    entry          frame, type='RECT', c=1, size=16, data[0]: "
        "BRect(l:0.0, t:0.0, r:399.0, b:249.0)\n"
        "    entry         source, type='PNTR', c=1, size= 8,\n"
        "    entry            raw, type='RAWT', c=2, size= 3, data[0]: 00 01 02\n"
        "                                            size=40, data[1]: 00 01 02 03 04 05 06 07 "
        "08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f ...\n"
        "    entry a very long field name, type='USER', c=1, size= 0, data[0]:\n");
}
