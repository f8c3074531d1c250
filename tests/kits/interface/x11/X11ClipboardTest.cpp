// Text fields on a real X server, driven by xdotool as a person types and clicks, with
// xclip as the other program: Ctrl+A, C, V select, copy and paste through the CLIPBOARD
// selection, and a selection made with the mouse is PRIMARY, which a middle click pastes.
#include "X11TestSupport.h"

#include <Message.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace X11Test;

namespace {

const uint32 kFirstDone = 'fst1';

// Runs a shell command and returns what it printed; "" when it failed. Every command of
// these tests ends within a few seconds (timeout), whoever fails to answer.
std::string Output(const std::string& command)
{
    FILE* pipe = popen(("timeout 5 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == NULL)
        return "";
    std::string output;
    char buffer[256];
    size_t length;
    while ((length = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, length);
    return pclose(pipe) == 0 ? output : "";
}

// xclip holding a selection with the given text, offered as target, for as long as it
// lives.
class XclipOwner
{
public:
    XclipOwner(const char* selection, const std::string& text, const char* target = "UTF8_STRING")
    {
        char path[] = "/tmp/be-x11-clipboard-XXXXXX";
        int file = mkstemp(path);
        if (file < 0)
            return;
        fPath = path;
        bool written = write(file, text.data(), text.size()) == (ssize_t)text.size();
        close(file);
        if (!written)
            return;
        // "-quiet" keeps xclip in the foreground, as our child.
        const char* argv[] = {"xclip", "-quiet", "-selection",  selection, "-t",
                              target,  "-i",     fPath.c_str(), NULL};
        if (posix_spawnp(&fChild, "xclip", NULL, NULL, (char**)argv, environ) != 0)
            fChild = -1;
    }

    ~XclipOwner()
    {
        if (fChild > 0) {
            kill(fChild, SIGCONT);
            kill(fChild, SIGTERM);
            waitpid(fChild, NULL, 0);
        }
        if (!fPath.empty())
            unlink(fPath.c_str());
    }

    bool IsRunning() const { return fChild > 0; }
    // It keeps the selection, and answers nobody.
    void Hang() { kill(fChild, SIGSTOP); }

private:
    pid_t fChild = -1;
    std::string fPath;
};

class FieldsWindow : public BWindow
{
public:
    FieldsWindow(const char* title)
        : BWindow(BRect(900, 480, 1219, 569), title, B_TITLED_WINDOW,
                  B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
    {
        fFirst = new BTextControl(BRect(10, 10, 309, 0), "first", "First", "Tab 3",
                                  new BMessage(kFirstDone));
        fFirst->SetDivider(60);
        AddChild(fFirst);
        fSecond = new BTextControl(BRect(10, 50, 309, 0), "second", "Second", "zzz", NULL);
        fSecond->SetDivider(60);
        AddChild(fSecond);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kFirstDone) {
            BWindow::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(fLock);
        fCommitted = fFirst->Text();
    }

    std::string Committed()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fCommitted;
    }

    BTextControl* fFirst;
    BTextControl* fSecond;

private:
    std::mutex fLock;
    std::string fCommitted;
};

class X11ClipboardTest : public X11Fixture
{
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped())
            return;
        if (!HasXdotool() || system("command -v xclip >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool or xclip is not installed";
        fDisplay = getenv("BE_TEST_X11_DISPLAY");
    }

    void TearDown() override
    {
        if (fWindow != NULL && fWindow->Lock())
            fWindow->Quit();
        X11Fixture::TearDown();
    }

    // Opens the window with the fields; false when it did not come up.
    bool Open(const char* title)
    {
        fWindow = new FieldsWindow(title);
        fWindow->Show();
        fID = WaitForWindow(title);
        if (fID == XCB_WINDOW_NONE)
            return false;
        Raise(fID);
        return true;
    }

    // The point of a field's text at byte offset, in the window's coordinates.
    BPoint AtOffset(BTextControl* control, int32 offset)
    {
        BPoint point;
        if (!fWindow->Lock())
            return point;
        BTextView* field = control->TextView();
        point = field->PointAt(offset);
        point.y += 4;
        for (BView* view = field; view != NULL; view = view->Parent())
            point = view->ConvertToParent(point);
        fWindow->Unlock();
        return point;
    }

    std::vector<std::string> MoveTo(BPoint where)
    {
        return {"mousemove", "--window", std::to_string(fID), std::to_string((int)where.x),
                std::to_string((int)where.y)};
    }

    // A click at a field's text offset, and the keyboard's focus on the window.
    bool ClickAt(BTextControl* control, int32 offset, const char* button = "1")
    {
        Raise(fID);
        std::vector<std::string> arguments = MoveTo(AtOffset(control, offset));
        arguments.insert(arguments.end(), {"click", button});
        return RunXdotool(arguments) && RunXdotool({"windowfocus", "--sync", std::to_string(fID)});
    }

    bool Keys(const std::vector<std::string>& keys)
    {
        std::vector<std::string> arguments = {"key", "--delay", "20"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        return RunXdotool(arguments);
    }

    std::string TextOf(BTextControl* control)
    {
        if (!fWindow->Lock())
            return "";
        std::string text = control->Text();
        fWindow->Unlock();
        return text;
    }

    bool WaitForText(BTextControl* control, const std::string& text)
    {
        return WaitFor([&]() { return TextOf(control) == text; });
    }

    std::string Xclip(const std::string& arguments)
    {
        return Output("env DISPLAY=" + fDisplay + " xclip -o " + arguments);
    }

    // Waits until xclip (or whoever) offers text as the selection.
    bool WaitForSelection(const char* selection, const std::string& text)
    {
        return WaitFor([&]() { return Xclip(std::string("-selection ") + selection) == text; });
    }

    std::string fDisplay;
    FieldsWindow* fWindow = NULL;
    xcb_window_t fID = XCB_WINDOW_NONE;
};

TEST_F(X11ClipboardTest, CtrlASelectsAllSoThatTypingReplacesTheText)
{
    ASSERT_TRUE(Open("X11 select all"));
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    // Ctrl+A used to type ^A, B_HOME: the caret went to the start and "Mail" came before
    // "Tab 3".
    ASSERT_TRUE(ClickAt(fWindow->fFirst, 2));
    ASSERT_TRUE(Keys({"ctrl+a"}));
    ASSERT_TRUE(RunXdotool({"type", "--delay", "20", "Mail"}));
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitFor([&]() { return fWindow->Committed() == "Mail"; }))
        << "committed \"" << fWindow->Committed() << "\"";
}

TEST_F(X11ClipboardTest, CopiedTextReachesOtherPrograms)
{
    ASSERT_TRUE(Open("X11 copy"));
    ASSERT_TRUE(fWindow->Lock());
    fWindow->fFirst->SetText("Caf\xc3\xa9 au lait");
    fWindow->Unlock();
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    ASSERT_TRUE(ClickAt(fWindow->fFirst, 1));
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+c"}));
    EXPECT_TRUE(WaitForSelection("clipboard", "Caf\xc3\xa9 au lait"))
        << "xclip reads \"" << Xclip("-selection clipboard") << "\"";
    // Programs that know only Latin-1 get it; and every program can ask what there is.
    EXPECT_EQ(Xclip("-selection clipboard -t STRING"), "Caf\xe9 au lait");
    std::string targets = Xclip("-selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    EXPECT_NE(targets.find("STRING\n"), std::string::npos) << targets;

    // Alt is a Command key as well: Alt+X cuts.
    ASSERT_TRUE(ClickAt(fWindow->fSecond, 1));
    ASSERT_TRUE(Keys({"alt+a", "alt+x"}));
    EXPECT_TRUE(WaitForSelection("clipboard", "zzz"));
    EXPECT_TRUE(WaitForText(fWindow->fSecond, ""));
}

TEST_F(X11ClipboardTest, OtherProgramsTextIsPasted)
{
    ASSERT_TRUE(Open("X11 paste"));
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    {
        // As copied from a terminal, with its line break.
        XclipOwner owner("clipboard", "From xclip \xe2\x82\xac\n");
        ASSERT_TRUE(owner.IsRunning());
        ASSERT_TRUE(WaitForSelection("clipboard", "From xclip \xe2\x82\xac\n"));
        ASSERT_TRUE(ClickAt(fWindow->fSecond, 1));
        ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
        EXPECT_TRUE(WaitForText(fWindow->fSecond, "From xclip \xe2\x82\xac"))
            << "pasted \"" << TextOf(fWindow->fSecond) << "\"";
    }
    {
        // A program that offers Latin-1 only.
        XclipOwner owner("clipboard", "caf\xe9", "STRING");
        ASSERT_TRUE(owner.IsRunning());
        ASSERT_TRUE(
            WaitFor([&]() { return Xclip("-selection clipboard -t STRING") == "caf\xe9"; }));
        ASSERT_TRUE(ClickAt(fWindow->fSecond, 1));
        ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
        EXPECT_TRUE(WaitForText(fWindow->fSecond, "caf\xc3\xa9"))
            << "pasted \"" << TextOf(fWindow->fSecond) << "\"";
    }
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersCostsThePasteNotTheWindow)
{
    ASSERT_TRUE(Open("X11 hung owner"));
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());
    XclipOwner owner("clipboard", "never sent");
    ASSERT_TRUE(owner.IsRunning());
    ASSERT_TRUE(WaitForSelection("clipboard", "never sent"));
    owner.Hang();
    ASSERT_TRUE(ClickAt(fWindow->fSecond, 3));
    ASSERT_TRUE(Keys({"ctrl+v"}));
    ASSERT_TRUE(RunXdotool({"type", "--delay", "20", "ok"}));
    // The paste gives up after a moment; the keys that follow are typed.
    EXPECT_TRUE(WaitForText(fWindow->fSecond, "zzzok"))
        << "the field holds \"" << TextOf(fWindow->fSecond) << "\"";
}

TEST_F(X11ClipboardTest, MouseSelectionIsPrimaryAndTheMiddleButtonPastesIt)
{
    ASSERT_TRUE(Open("X11 primary"));
    ASSERT_TRUE(fWindow->Lock());
    fWindow->fFirst->SetText("hello world");
    fWindow->Unlock();
    InputLock inputLock;
    ASSERT_TRUE(inputLock.IsLocked());

    Raise(fID);
    std::vector<std::string> drag = MoveTo(AtOffset(fWindow->fFirst, 6));
    drag.insert(drag.end(), {"mousedown", "1"});
    std::vector<std::string> to = MoveTo(AtOffset(fWindow->fFirst, 11));
    drag.insert(drag.end(), to.begin(), to.end());
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_TRUE(RunXdotool(drag));
    EXPECT_TRUE(WaitForSelection("primary", "world"))
        << "PRIMARY is \"" << Xclip("-selection primary") << "\"";

    XclipOwner owner("primary", "Prim");
    ASSERT_TRUE(owner.IsRunning());
    ASSERT_TRUE(WaitForSelection("primary", "Prim"));
    // Between the two "z" of "zzz".
    ASSERT_TRUE(ClickAt(fWindow->fSecond, 1, "2"));
    EXPECT_TRUE(WaitForText(fWindow->fSecond, "zPrimzz"))
        << "pasted \"" << TextOf(fWindow->fSecond) << "\"";
}

} // namespace
