// A control answers "Value", "Label" and "Enabled" with direct specifiers; setting "Value"
// from a script is a change from code, so the control's message is not posted.
#include "ControlTestSupport.h"

#include <CheckBox.h>
#include <Messenger.h>

#include <string>

using namespace ControlTest;

namespace {

// Sends scripting requests to a check box and checks both the replies and the control's state.
// Most go straight to the control through Ask; one goes to the window, which finds the control by
// name. Sending and waiting for the reply may each take two seconds, given in microseconds. B_OK
// from sending means only that a reply came; whether the request worked is told by the reply's
// "error" field.
const bigtime_t kTimeout = 2000000;

class ScriptingTest : public WindowFixture
{
protected:
    // Leaves showing to the tests: the window's thread has to be running before it can answer a
    // request.
    void SetUp()
    {
        WindowFixture::SetUp();
        fCheck = new BCheckBox(BRect(10, 10, 150, 0), "check", "Always on top", Code(0));
        fWindow->AddChild(fCheck);
    }

    // Must be called without the window's lock, which the window's thread needs in order to
    // answer.
    status_t Ask(BMessage* request, BMessage* reply)
    {
        BMessenger messenger(fCheck, fWindow);
        return messenger.SendMessage(request, reply, kTimeout, kTimeout);
    }

    BCheckBox* fCheck;
};

} // namespace

TEST_F(ScriptingTest, GetsAndSetsTheControlProperties)
{
    Show();
    BMessage set(B_SET_PROPERTY);
    set.AddSpecifier("Value");
    set.AddInt32("data", 1);
    BMessage reply;
    ASSERT_EQ(Ask(&set, &reply), B_OK);
    // Starts as a failure, so a missing field cannot pass for B_OK.
    int32 error = -1;
    EXPECT_EQ(reply.FindInt32("error", &error), B_OK);
    EXPECT_EQ(error, B_OK);

    BMessage get(B_GET_PROPERTY);
    get.AddSpecifier("Value");
    ASSERT_EQ(Ask(&get, &reply), B_OK);
    int32 value = -1;
    EXPECT_EQ(reply.FindInt32("result", &value), B_OK);
    EXPECT_EQ(value, 1);

    BMessage label(B_GET_PROPERTY);
    label.AddSpecifier("Label");
    ASSERT_EQ(Ask(&label, &reply), B_OK);
    const char* text = NULL;
    // The text belongs to the reply and is used before the next Ask fills that message again.
    ASSERT_EQ(reply.FindString("result", &text), B_OK);
    EXPECT_STREQ(text, "Always on top");

    BMessage disable(B_SET_PROPERTY);
    disable.AddSpecifier("Enabled");
    disable.AddBool("data", false);
    ASSERT_EQ(Ask(&disable, &reply), B_OK);
    BMessage enabled(B_GET_PROPERTY);
    enabled.AddSpecifier("Enabled");
    ASSERT_EQ(Ask(&enabled, &reply), B_OK);
    // Starts as the opposite of the expected answer.
    bool state = true;
    EXPECT_EQ(reply.FindBool("result", &state), B_OK);
    EXPECT_FALSE(state);

    Idle();
    EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(ScriptingTest, SetWithoutDataIsAnError)
{
    Show();
    BMessage set(B_SET_PROPERTY);
    set.AddSpecifier("Value");
    BMessage reply;
    ASSERT_EQ(Ask(&set, &reply), B_OK);
    // Here an error is expected, so the start value is B_OK.
    int32 error = B_OK;
    EXPECT_EQ(reply.FindInt32("error", &error), B_OK);
    EXPECT_NE(error, B_OK);
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCheck->Value(), 0);
    fWindow->Unlock();
}

TEST_F(ScriptingTest, NamesTheControlSuite)
{
    BMessage suites;
    EXPECT_EQ(fCheck->GetSupportedSuites(&suites), B_OK);
    bool found = false;
    const char* suite = NULL;
    // FindString fails past the last entry, which ends the loop.
    for (int32 i = 0; suites.FindString("suites", i, &suite) == B_OK; i++)
        found = found || std::string(suite) == "suite/vnd.Be-control";
    EXPECT_TRUE(found);
}

TEST_F(ScriptingTest, AnswersThroughTheWindowByViewName)
{
    Show();
    BMessage set(B_SET_PROPERTY);
    set.AddSpecifier("Value");
    // Specifiers are resolved from the last one added: the window uses "View" to find the check
    // box, which then handles "Value".
    set.AddSpecifier("View", "check");
    set.AddInt32("data", 1);
    BMessenger window(fWindow);
    BMessage reply;
    ASSERT_EQ(window.SendMessage(&set, &reply, kTimeout, kTimeout), B_OK);
    int32 error = -1;
    EXPECT_EQ(reply.FindInt32("error", &error), B_OK);
    EXPECT_EQ(error, B_OK);
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCheck->Value(), 1);
    fWindow->Unlock();
    Idle();
    EXPECT_TRUE(fWindow->Messages().empty());
}
