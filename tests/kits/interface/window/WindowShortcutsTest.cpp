// Shortcuts as a Linux user presses them: Ctrl and Alt are both the platform's Command key.
// Command+W closes a window as its close button does; a program's own shortcuts answer to
// either key, and one that asks for Command and Control together takes Ctrl.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;

// The modifiers that the X display reports for the left Ctrl and the left Alt keys.
const uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
const uint32 kAlt = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;

// What the windows and views of a test saw, in order, from their own threads.
struct Journal
{
    std::mutex lock;
    std::vector<std::string> entries;

    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(lock);
        entries.push_back(entry);
    }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> taken;
        taken.swap(entries);
        return taken;
    }
};

Journal sJournal;

std::string CodeOf(uint32 what)
{
    char code[5] = {(char)(what >> 24), (char)(what >> 16), (char)(what >> 8), (char)what, 0};
    return code;
}

class TypistView : public BView
{
public:
    TypistView(const char* name = "typist")
        : BView(BRect(0, 0, 49, 49), name, B_FOLLOW_NONE, B_NAVIGABLE)
    {
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        sJournal.Add("key " + std::string(bytes, numBytes));
    }

    void MessageReceived(BMessage* message) override
    {
        sJournal.Add(std::string(Name()) + " message " + CodeOf(message->what));
    }
};

// A looper beside the window, so that a shortcut can aim at another thread.
class ElsewhereLooper : public BLooper
{
public:
    ElsewhereLooper() : BLooper("elsewhere") {}

    void MessageReceived(BMessage* message) override
    {
        // A message for this looper is handled on its own thread.
        bool ownThread = find_thread(NULL) == Thread();
        sJournal.Add("elsewhere message " + CodeOf(message->what) +
                     (ownThread ? "" : " on another thread"));
        std::lock_guard<std::mutex> guard(fLock);
        fReceived = true;
        fChanged.notify_all();
    }

    // Waits a while for the message, which another thread delivers.
    bool WaitForMessage()
    {
        std::unique_lock<std::mutex> guard(fLock);
        bool received =
            fChanged.wait_for(guard, std::chrono::seconds(5), [this] { return fReceived; });
        fReceived = false;
        return received;
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    bool fReceived = false;
};

class ShortcutWindow : public BWindow
{
public:
    ShortcutWindow(const char* title, uint32 flags, bool agreeToQuit)
        : BWindow(BRect(0, 0, 99, 99), title, B_TITLED_WINDOW, flags), fAgreeToQuit(agreeToQuit)
    {
        TypistView* typist = new TypistView;
        AddChild(typist);
        typist->MakeFocus();
    }

    ~ShortcutWindow() override { sJournal.Add("deleted"); }

    bool QuitRequested() override
    {
        sJournal.Add("quit requested");
        return fAgreeToQuit;
    }

    void MessageReceived(BMessage* message) override
    {
        sJournal.Add("message " + CodeOf(message->what));
    }

private:
    bool fAgreeToQuit;
};

TEST(WindowShortcuts, CommandWClosesTheWindowAsItsCloseButtonDoes)
{
    const struct
    {
        const char* name;
        uint32 modifiers;
        uint32 flags;
        bool agree;
        std::vector<std::string> journal;
    } cases[] = {
        {"Ctrl+W", kCtrl, 0, true, {"quit requested", "deleted"}},
        {"Alt+W", kAlt, 0, true, {"quit requested", "deleted"}},
        {"Ctrl+W, refused", kCtrl, 0, false, {"quit requested"}},
        // Without the close button there is nothing to press: the key is just a key.
        {"Ctrl+W, not closable", kCtrl, B_NOT_CLOSABLE, true, {"key w"}},
        {"W alone", 0, 0, true, {"key w"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        sJournal.Take();
        ShortcutWindow* window = new ShortcutWindow("shortcuts", testCase.flags, testCase.agree);
        window->Show();
        ASSERT_EQ(WindowTesting::KeyPress(window, "w", testCase.modifiers), B_OK);
        bool gone = WindowTesting::FindWindow("shortcuts", 0) == NULL;
        EXPECT_EQ(sJournal.Take(), testCase.journal);
        EXPECT_EQ(gone, testCase.journal.back() == "deleted");
        if (!gone && window->Lock())
            window->Quit();
    }
}

TEST(WindowShortcuts, ProgramShortcutsAnswerToCtrlAndAlt)
{
    ShortcutWindow* window = new ShortcutWindow("own shortcuts", 0, true);
    window->AddShortcut('K', 0, new BMessage('kkkk'));
    window->AddShortcut('K', B_SHIFT_KEY, new BMessage('KKKK'));
    window->AddShortcut('J', 0, new BMessage('jjjj'));
    window->AddShortcut('J', B_CONTROL_KEY, new BMessage('JJJJ'));
    window->Show();
    const struct
    {
        const char* bytes;
        uint32 modifiers;
        const char* journal;
    } cases[] = {
        {"k", kCtrl, "message kkkk"},
        {"k", kAlt, "message kkkk"},
        {"K", kCtrl | B_SHIFT_KEY, "message KKKK"},
        // Command and Control together: Ctrl gives both, Alt only Command.
        {"j", kCtrl, "message JJJJ"},
        {"j", kAlt, "message jjjj"},
        {"j", kAlt | B_CONTROL_KEY | B_LEFT_CONTROL_KEY, "message JJJJ"},
        // Shortcuts want the Command key.
        {"k", B_CONTROL_KEY, "key k"},
        {"k", 0, "key k"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << testCase.bytes << " 0x" << std::hex << testCase.modifiers);
        sJournal.Take();
        ASSERT_EQ(WindowTesting::KeyPress(window, testCase.bytes, testCase.modifiers), B_OK);
        EXPECT_EQ(sJournal.Take(), std::vector<std::string>{testCase.journal});
    }
    ASSERT_TRUE(window->Lock());
    window->RemoveShortcut('J', B_CONTROL_KEY);
    window->Unlock();
    ASSERT_EQ(WindowTesting::KeyPress(window, "j", kCtrl), B_OK);
    EXPECT_EQ(sJournal.Take(), std::vector<std::string>{"message jjjj"});
    if (window->Lock())
        window->Quit();
}

// A shortcut added again for the same key and modifiers, in either case, replaces the one
// before; its message goes to the handler it names: the window by default, the focus view
// (or the window, without one) when it names none, or any handler, in this window or not.
TEST(WindowShortcuts, ShortcutsAreReplacedAndReachTheirTarget)
{
    ShortcutWindow* window = new ShortcutWindow("targets", 0, true);
    TypistView* other = new TypistView("other");
    window->AddChild(other);
    ElsewhereLooper* elsewhere = new ElsewhereLooper();
    elsewhere->Run();
    window->AddShortcut('m', 0, new BMessage('mmm1'));
    window->AddShortcut('M', 0, new BMessage('mmm2'));
    window->AddShortcut('f', 0, new BMessage('ffff'), NULL);
    window->AddShortcut('o', 0, new BMessage('oooo'), other);
    window->AddShortcut('e', 0, new BMessage('eeee'), elsewhere);
    window->AddShortcut('g', B_OPTION_KEY, new BMessage('gggg'));
    window->Show();
    const struct
    {
        const char* bytes;
        uint32 modifiers;
        const char* journal;
    } cases[] = {
        {"m", kCtrl, "message mmm2"},
        {"M", kAlt | B_CAPS_LOCK, "message mmm2"},
        {"f", kAlt, "typist message ffff"},
        {"o", kCtrl, "other message oooo"},
        {"e", kAlt, "elsewhere message eeee"},
        {"g", kAlt | B_OPTION_KEY | B_LEFT_OPTION_KEY, "message gggg"},
        // The modifiers a shortcut names must all be held.
        {"g", kAlt, "key g"},
        {"m", kAlt | B_SHIFT_KEY, "key m"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << testCase.bytes << " 0x" << std::hex << testCase.modifiers);
        sJournal.Take();
        ASSERT_EQ(WindowTesting::KeyPress(window, testCase.bytes, testCase.modifiers), B_OK);
        if (std::string(testCase.journal).rfind("elsewhere", 0) == 0) {
            EXPECT_TRUE(elsewhere->WaitForMessage());
        }
        EXPECT_EQ(sJournal.Take(), std::vector<std::string>{testCase.journal});
    }

    // Without a focus view, a shortcut that names no target goes to the window.
    ASSERT_TRUE(window->Lock());
    window->CurrentFocus()->MakeFocus(false);
    window->RemoveShortcut('m', B_COMMAND_KEY);
    window->Unlock();
    ASSERT_EQ(WindowTesting::KeyPress(window, "f", kCtrl), B_OK);
    EXPECT_EQ(sJournal.Take(), std::vector<std::string>{"message ffff"});
    ASSERT_EQ(WindowTesting::KeyPress(window, "m", kCtrl), B_OK);
    EXPECT_EQ(sJournal.Take(), std::vector<std::string>{}) << "removed, and no focus view";
    if (window->Lock())
        window->Quit();
    if (elsewhere->Lock())
        elsewhere->Quit();
}

} // namespace
