// The standard scripting of windows and views, through a messenger round trip.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <Application.h>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>
#include <WindowTesting.h>

using BPrivate::WindowTesting;

namespace {

// Asks live windows for properties of themselves and their views by message, and checks the
// replies or the resulting state. A request carries a stack of specifiers that is resolved from
// the last one added, so the property comes first and the outermost object last. The fixture's
// tests send straight to the window through Send; the final test sends to an application on
// another thread, which passes the rest of the stack on. The display variable is set during static
// initialization, before a test creates a window.
const bool kOffscreen = setenv("BE_DISPLAY", "offscreen", 1) == 0;
// In microseconds, so two seconds; it bounds both the delivery and the wait for the reply.
const bigtime_t kTimeout = 2000000;

class WindowScripting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fWindow = new BWindow(BRect(50, 60, 250, 160), "Scripted", B_TITLED_WINDOW, 0);
        // The tree is small but has two levels: box and side are the window's children 0 and 1,
        // first and second are box's children 0 and 1. The index cases depend on this order of
        // adding.
        BView* box = new BView(BRect(5, 5, 105, 55), "box", B_FOLLOW_NONE, 0);
        box->AddChild(new BView(BRect(1, 2, 11, 12), "first", B_FOLLOW_NONE, 0));
        box->AddChild(new BView(BRect(20, 2, 30, 12), "second", B_FOLLOW_NONE, 0));
        fWindow->AddChild(box);
        fWindow->AddChild(new BView(BRect(120, 5, 150, 25), "side", B_FOLLOW_NONE, 0));
        fWindow->Show();
        ASSERT_EQ(WindowTesting::WaitForIdle(fWindow), B_OK);
    }

    void TearDown() override
    {
        if (fWindow->Lock())
            fWindow->Quit();
    }

    // Sends the request with the specifiers, innermost first as they are added last.
    BMessage Send(BMessage& request)
    {
        // Blocks until the window's thread answers, so the caller must not hold the window's lock:
        // the window could not handle the request and the wait would time out.
        BMessenger messenger(fWindow);
        BMessage reply;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failure the caller goes on with the reply as it
        // stands.
        EXPECT_EQ(messenger.SendMessage(&request, &reply, kTimeout, kTimeout), B_OK);
        return reply;
    }

    BWindow* fWindow;
};

TEST_F(WindowScripting, WindowTitleFrameAndHidden)
{
    BMessage getTitle(B_GET_PROPERTY);
    getTitle.AddSpecifier("Title");
    BMessage reply = Send(getTitle);
    EXPECT_EQ(reply.what, (uint32)B_REPLY);
    EXPECT_STREQ(reply.FindString("result"), "Scripted");
    EXPECT_EQ(reply.FindInt32("error"), B_OK);

    BMessage setTitle(B_SET_PROPERTY);
    setTitle.AddSpecifier("Title");
    setTitle.AddString("data", "Renamed");
    reply = Send(setTitle);
    EXPECT_EQ(reply.FindInt32("error"), B_OK);
    EXPECT_STREQ(fWindow->Title(), "Renamed");

    BMessage getFrame(B_GET_PROPERTY);
    getFrame.AddSpecifier("Frame");
    reply = Send(getFrame);
    BRect frame;
    ASSERT_EQ(reply.FindRect("result", &frame), B_OK);
    EXPECT_EQ(frame, BRect(50, 60, 250, 160));

    BMessage getHidden(B_GET_PROPERTY);
    getHidden.AddSpecifier("Hidden");
    reply = Send(getHidden);
    EXPECT_FALSE(reply.FindBool("result"));

    BMessage countViews(B_COUNT_PROPERTIES);
    countViews.AddSpecifier("View");
    reply = Send(countViews);
    // Counts direct children only: box and side, not the two views inside box.
    EXPECT_EQ(reply.FindInt32("result"), 2);
}

// A "View" specifier: by name, by index or by index from the end.
struct ViewSpecifier
{
    // The kind of specifier, which also decides whether name or index is used; the helpers below
    // fill the other with NULL or 0.
    int32 form;
    const char* name;
    int32 index;
};

ViewSpecifier ByName(const char* name)
{
    return {B_NAME_SPECIFIER, name, 0};
}

ViewSpecifier ByIndex(int32 index)
{
    return {B_INDEX_SPECIFIER, NULL, index};
}

ViewSpecifier FromTheEnd(int32 index)
{
    return {B_REVERSE_INDEX_SPECIFIER, NULL, index};
}

// Adds the "View" specifiers, outermost (the window's) first.
void AddViewSpecifiers(BMessage* request, std::vector<ViewSpecifier> path)
{
    // The path is written outermost first but has to be added in reverse. For {box, first},
    // "first" is added and then "box", so the window resolves "box" and box resolves "first". The
    // property specifier must already be in the request.
    for (auto step = path.rbegin(); step != path.rend(); step++) {
        BMessage specifier(step->form);
        specifier.AddString("property", "View");
        if (step->form == B_NAME_SPECIFIER)
            specifier.AddString("name", step->name);
        else
            specifier.AddInt32("index", step->index);
        request->AddSpecifier(&specifier);
    }
}

TEST_F(WindowScripting, ViewsByIndexAmongTopLevelAndByNameAnywhere)
{
    // Expected frames are in the parent's coordinates, and as they all differ except for views
    // meant to be the same, a frame tells which view answered.
    struct
    {
        const char* name;
        std::vector<ViewSpecifier> path;
        BRect frame;
    } cases[] = {
        {"box", {ByName("box")}, BRect(5, 5, 105, 55)},
        {"index 1", {ByIndex(1)}, BRect(120, 5, 150, 25)},
        // By name, the window finds views at any depth, in their parent's coordinates.
        {"second", {ByName("second")}, BRect(20, 2, 30, 12)},
        {"first in box", {ByName("box"), ByName("first")}, BRect(1, 2, 11, 12)},
        // From the end, index 1 is the last view, as for the application's windows.
        {"last", {FromTheEnd(1)}, BRect(120, 5, 150, 25)},
        {"one before the last", {FromTheEnd(2)}, BRect(5, 5, 105, 55)},
        {"last in box", {ByName("box"), FromTheEnd(1)}, BRect(20, 2, 30, 12)},
        {"first in the first", {ByIndex(0), FromTheEnd(2)}, BRect(1, 2, 11, 12)},
    };
    for (const auto& entry : cases) {
        BMessage request(B_GET_PROPERTY);
        request.AddSpecifier("Frame");
        AddViewSpecifiers(&request, entry.path);
        BMessage reply = Send(request);
        BRect frame;
        EXPECT_EQ(reply.FindRect("result", &frame), B_OK) << entry.name;
        EXPECT_EQ(frame, entry.frame) << entry.name;
    }

    // A view's children by index, and its Hidden property.
    BMessage hidden(B_GET_PROPERTY);
    // Resolved from the bottom line up: box, then its child 1, which is second, then that view's
    // Hidden. The cast picks the overload that takes an index.
    hidden.AddSpecifier("Hidden");
    hidden.AddSpecifier("View", (int32)1);
    hidden.AddSpecifier("View", "box");
    BMessage reply = Send(hidden);
    EXPECT_EQ(reply.FindInt32("error"), B_OK);
    EXPECT_FALSE(reply.FindBool("result"));

    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier("View");
    // With box on top of the stack, the count is of box's children, first and second.
    count.AddSpecifier("View", "box");
    reply = Send(count);
    EXPECT_EQ(reply.FindInt32("result"), 2);
}

TEST_F(WindowScripting, SettingAViewsFrameAndHiddenChangesIt)
{
    BMessage setFrame(B_SET_PROPERTY);
    setFrame.AddSpecifier("Frame");
    setFrame.AddSpecifier("View", "side");
    setFrame.AddRect("data", BRect(100, 10, 140, 20));
    EXPECT_EQ(Send(setFrame).FindInt32("error"), B_OK);

    BMessage setHidden(B_SET_PROPERTY);
    setHidden.AddSpecifier("Hidden");
    setHidden.AddSpecifier("View", "side");
    setHidden.AddBool("data", true);
    EXPECT_EQ(Send(setHidden).FindInt32("error"), B_OK);

    // Looks at the view itself rather than asking by message again, so a setter that merely
    // reported success would be noticed. The lock is needed to touch the view from this thread.
    ASSERT_TRUE(fWindow->Lock());
    BView* side = fWindow->FindView("side");
    EXPECT_EQ(side->Frame(), BRect(100, 10, 140, 20));
    EXPECT_TRUE(side->IsHidden());
    fWindow->Unlock();
}

TEST_F(WindowScripting, UnknownViewsAndPropertiesAreErrors)
{
    BMessage missing(B_GET_PROPERTY);
    missing.AddSpecifier("Frame");
    missing.AddSpecifier("View", "nowhere");
    BMessage reply = Send(missing);
    EXPECT_EQ(reply.what, (uint32)B_MESSAGE_NOT_UNDERSTOOD);
    EXPECT_EQ(reply.FindInt32("error"), B_NAME_NOT_FOUND);

    // Two top-level views allow indices 0 and 1, or 1 and 2 from the end. So 2 and 3 are the first
    // values past either range, and 0 from the end is an error, not the last view.
    for (ViewSpecifier outside :
         {ByIndex(9), ByIndex(2), FromTheEnd(3), FromTheEnd(0), FromTheEnd(-1)}) {
        BMessage badIndex(B_GET_PROPERTY);
        badIndex.AddSpecifier("Frame");
        AddViewSpecifiers(&badIndex, {outside});
        reply = Send(badIndex);
        EXPECT_EQ(reply.what, (uint32)B_MESSAGE_NOT_UNDERSTOOD) << outside.index;
        EXPECT_EQ(reply.FindInt32("error"), B_BAD_INDEX) << outside.index;
    }

    BMessage unknown(B_GET_PROPERTY);
    unknown.AddSpecifier("Colour");
    reply = Send(unknown);
    EXPECT_EQ(reply.what, (uint32)B_MESSAGE_NOT_UNDERSTOOD);

    BMessage badData(B_SET_PROPERTY);
    badData.AddSpecifier("Frame");
    // The field has the right name but the wrong type; the request must fail and leave the frame
    // as it was.
    badData.AddString("data", "not a rect");
    reply = Send(badData);
    EXPECT_NE(reply.FindInt32("error"), B_OK);
    EXPECT_EQ(fWindow->Frame(), BRect(50, 60, 250, 160));
}

// From another program's side: the application hands "Window" on to the window, which
// resolves the rest, over the roster's sockets.
TEST(WindowScriptingRoundTrip, ThroughTheApplicationByTitle)
{
    // Has to be a writable array, because mkdtemp replaces the X's in place with the name it
    // chose.
    char directory[] = "/tmp/be-scripting-roster-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    // Set before the application starts, so that it and the messenger below use the same private
    // directory.
    setenv("BE_ROSTER_DIR", directory, 1);
    const char* kSignature = "application/x-vnd.Test-ViewScripting";

    BApplication* application = NULL;
    std::mutex lock;
    std::condition_variable ready;
    // Run keeps its thread until the application quits, so the application gets a thread of its
    // own and the test stays free to send requests.
    std::thread runner([&]() {
        BApplication* created = new BApplication(kSignature);
        BWindow* window = new BWindow(BRect(10, 10, 110, 60), "Remote", B_TITLED_WINDOW, 0);
        window->AddChild(new BView(BRect(1, 2, 30, 40), "panel", B_FOLLOW_NONE, 0));
        window->Show();
        {
            std::lock_guard<std::mutex> guard(lock);
            // Published only after the window is shown, and under the lock, so that the waiting
            // thread never sees an application without its window.
            application = created;
        }
        ready.notify_all();
        created->Run();
        delete created;
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is checked before waiting, so a notification sent earlier is not missed;
        // five seconds is the limit.
        ASSERT_TRUE(ready.wait_for(guard, std::chrono::seconds(5), [&] { return application; }));
    }

    BMessenger messenger(kSignature);
    ASSERT_TRUE(messenger.IsValid());
    BMessage request(B_GET_PROPERTY);
    // Three levels, resolved from the last: the application finds the window, the window finds
    // panel, and panel gives its frame.
    request.AddSpecifier("Frame");
    request.AddSpecifier("View", "panel");
    request.AddSpecifier("Window", "Remote");
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage(&request, &reply, kTimeout, kTimeout), B_OK);
    BRect frame;
    EXPECT_EQ(reply.FindRect("result", &frame), B_OK);
    EXPECT_EQ(frame, BRect(1, 2, 30, 40));

    BMessage title(B_GET_PROPERTY);
    title.AddSpecifier("Title");
    // The cast makes this an index; a plain 0 could also be read as a null name.
    title.AddSpecifier("Window", (int32)0);
    ASSERT_EQ(messenger.SendMessage(&title, &reply, kTimeout, kTimeout), B_OK);
    EXPECT_STREQ(reply.FindString("result"), "Remote");

    // Quitting ends Run, after which the runner deletes the application. Joining first ensures
    // that it is gone before its roster directory is removed.
    BMessenger(application).SendMessage(B_QUIT_REQUESTED);
    runner.join();
    // Later tests in this process must not be pointed at a directory that no longer exists.
    unsetenv("BE_ROSTER_DIR");
    std::filesystem::remove_all(directory);
}

} // namespace
