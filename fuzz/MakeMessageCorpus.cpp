// Writes a few flattened scripting messages as seeds for fuzz_message:
//   make_message_corpus DIRECTORY
#include <Message.h>
#include <Messenger.h>

#include <cstdio>
#include <string>

#include "FlattenedFile.h"

// Builds six messages in memory, then writes each to its own .msg file in the directory given,
// which must already exist because fopen creates no folders.
int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];

    BMessage get(B_GET_PROPERTY);
    get.AddSpecifier("AutoHide");
    get.AddSpecifier("Window", "Dock");

    BMessage set(B_SET_PROPERTY);
    set.AddSpecifier("Name");
    // Specifiers are added innermost first, so this stack reads as Name of tab 2 of Window "Dock".
    set.AddSpecifier("tab", 2);
    set.AddSpecifier("Window", "Dock");
    set.AddString("data", "Applications");

    BMessage color(B_SET_PROPERTY);
    color.AddSpecifier("BackColor");
    color.AddSpecifier("Window", "Dock");
    unsigned char bytes[4] = {216, 216, 216, 255};
    color.AddData("data", B_RGB_COLOR_TYPE, bytes, sizeof(bytes));

    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("tabs");
    // An index and a count make this a range specifier: three items starting at 0.
    count.AddSpecifier("Items", 0, 3);
    count.AddSpecifier("Window", "Dock");

    BMessage reply(B_REPLY);
    reply.AddInt32("error", 0);
    reply.AddInt32("response", 5000000);
    reply.AddBool("flag", true);
    reply.AddInt64("when", 123456789);
    reply.AddDouble("ratio", 0.25);
    // Nests the finished set request, so the seed leads the fuzz target into its FindMessage
    // branch.
    reply.AddMessage("request", &set);

    // Messengers as another process sends them: its application, and one looper there.
    BMessage messengers('msgr');
    std::string remote(21, '\0');
    remote[0] = 0x39;
    remote[1] = 0x30;
    remote[4] = 7;
    remote[12] = 3;
    remote[20] = 1;
    remote += "application/x-vnd.vantrel-dock";
    // Appending a literal drops its terminator, so the NUL is added by hand and size() counts it.
    remote.push_back('\0');
    // The false marks items of variable size, as the text's length decides the total.
    messengers.AddData("window", B_MESSENGER_TYPE, remote.data(), remote.size(), false);
    messengers.AddMessenger("none", BMessenger());

    // The first failure skips the remaining writes, but files already written stay.
    bool ok = WriteFlattened(directory + "/get.msg", get) &&
              WriteFlattened(directory + "/messengers.msg", messengers) &&
              WriteFlattened(directory + "/set.msg", set) &&
              WriteFlattened(directory + "/color.msg", color) &&
              WriteFlattened(directory + "/count.msg", count) &&
              WriteFlattened(directory + "/reply.msg", reply);
    if (!ok) {
        perror("make_message_corpus");
        return 1;
    }
    return 0;
}
