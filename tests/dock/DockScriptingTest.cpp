// The scripting code on its own, without the messaging layer: each request goes through
// what the application does (pop the window's specifier) and then the window's two steps.
#include <gtest/gtest.h>

#include <MessagePrivate.h>

#include "DockModel.h"
#include "DockRequests.h"
#include "DockScripting.h"

namespace {

// Each test gets its own fixture object, so it starts from a default model; within one test the
// requests share fModel and build on each other.
class DockScriptingTest : public testing::Test
{
protected:
    DockScriptingTest() : fScripting(&fModel) {}

    // The request is taken by value, so popping its specifier leaves the caller's row untouched.
    BMessage Answer(BMessage request, ScriptTarget* target = nullptr)
    {
        // PopSpecifier refuses a message that was not delivered, and this one was never sent.
        BPrivate::MessagePrivate(&request).SetWasDelivered(true);
        EXPECT_EQ(request.PopSpecifier(), B_OK);
        ScriptTarget resolved;
        BMessage reply;
        status_t status = fScripting.Resolve(&request, &resolved);
        if (status == B_OK) {
            bool changed = false;
            status_t performed = fScripting.Perform(resolved, request, &reply, &changed);
            EXPECT_EQ(performed, reply.FindInt32("error"));
        } else {
            // A request that does not resolve never reaches Perform; its reply is built from the
            // status and the problem Resolve recorded.
            DockScripting::MakeFailure(status, resolved.problem.String(), &reply);
        }
        // Copied after a failed Resolve too, so a test can check the name a refused request was
        // given.
        if (target != nullptr)
            *target = resolved;
        return reply;
    }

    DockModel fModel;
    DockScripting fScripting;
};

TEST_F(DockScriptingTest, AnswersEveryRequestForm)
{
    for (RequestCase& test : EveryRequestForm()) {
        BMessage reply = Answer(test.request);
        EXPECT_EQ(CheckReply(test, reply), "") << test.description;
    }
}

TEST_F(DockScriptingTest, BadRequestsFailAndChangeNothing)
{
    for (RequestCase& test : BadRequests()) {
        // Answer has no application step that could reply, so these rows cannot be tried here.
        if (test.answeredByApplication)
            continue;
        BMessage reply = Answer(test.request);
        EXPECT_EQ(CheckReply(test, reply), "") << test.description;
        EXPECT_TRUE(reply.HasString("message")) << test.description;
        // Compared after each row, so the first failure names the request that changed the model.
        EXPECT_EQ(fModel, DockModel()) << test.description;
    }
}

TEST_F(DockScriptingTest, UnsupportedCommandsAreNotUnderstood)
{
    BMessage request = CountTabs();
    // The specifiers stay valid and only the command is wrong. By contrast, tab 7 lies beyond the
    // three default tabs, yet a get is a supported command there, so its failure is an ordinary
    // B_REPLY.
    request.what = B_GET_PROPERTY;
    EXPECT_EQ(Answer(request).what, static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD));
    EXPECT_EQ(Answer(GetTab("Name", 7)).what, static_cast<uint32>(B_REPLY));
}

TEST_F(DockScriptingTest, NamesTheTargetForFaultsAndTheLog)
{
    const std::pair<BMessage, const char*> cases[] = {
        {GetDock("HideEffectDelay"), "HideEffectDelay"},
        {GetTab("FrameColor", 1), "FrameColor"},
        {GetTab("FrameColor", 9), "FrameColor"},
        {CountTabs(), "tabs"},
        {CreateTab(), "tab"},
        {DeleteTab(0), "tab"},
        {GetSameColor(), "TabSameColor"},
        {GetDock("Volume"), "Volume"},
    };
    for (const auto& [request, name] : cases) {
        // A new target for each case, so a name left by the previous one cannot match.
        ScriptTarget target;
        Answer(request, &target);
        EXPECT_STREQ(target.name.String(), name);
    }
}

} // namespace
