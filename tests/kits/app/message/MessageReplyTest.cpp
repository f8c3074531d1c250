// Replies through the reply seam, and B_NO_REPLY for a waited-on message that dies unanswered.
#include <Message.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <MessagePrivate.h>
#include <ReplyTarget.h>

namespace {

// Plays the sender of a message: it records what is delivered to it and answers whether the sender
// is waiting or remote. The tests look into its fields directly, so they keep their own shared
// pointer to it beside the one the message holds.
class FakeReplyTarget : public BPrivate::ReplyTarget
{
public:
    explicit FakeReplyTarget(bool waiting, bool remote = false) : fWaiting(waiting), fRemote(remote)
    {
    }

    status_t DeliverReply(const BMessage& reply) override
    {
        // Stores a copy, which the tests can still read after the reply and the request are gone.
        fReplies.push_back(reply);
        // The first reply ends the wait. From then on IsSourceWaiting() of the request is false as
        // well, since it asks the target.
        fWaiting = false;
        return B_OK;
    }

    bool IsSourceWaiting() const override { return fWaiting; }
    bool IsSourceRemote() const override { return fRemote; }

    std::vector<BMessage> fReplies;
    bool fWaiting;
    bool fRemote;
};

// A message as the looper hands it to a handler: delivered, with someone to answer.
void Deliver(BMessage* message, const std::shared_ptr<FakeReplyTarget>& target)
{
    // A reply needs both the target and the delivered mark; with just one of them SendReply()
    // answers B_BAD_REPLY.
    BPrivate::MessagePrivate access(message);
    access.SetReplyTarget(target);
    access.SetWasDelivered(true);
}

} // namespace

TEST(MessageReplyTest, OneReplyReachesTheTarget)
{
    // Waiting and remote are both true here, so the answers below must come from the target and
    // not from a default of false.
    auto target = std::make_shared<FakeReplyTarget>(true, true);
    BMessage request(B_GET_PROPERTY);
    Deliver(&request, target);
    EXPECT_TRUE(request.WasDelivered());
    EXPECT_TRUE(request.IsSourceWaiting());
    EXPECT_TRUE(request.IsSourceRemote());

    BMessage reply(B_REPLY);
    reply.AddInt32("error", B_OK);
    reply.AddBool("response", true);
    // The reply mark goes on what the target receives, not on the caller's message, while the
    // request remembers that it has been answered.
    EXPECT_EQ(request.SendReply(&reply), B_OK);
    EXPECT_FALSE(reply.IsReply()) << "the caller's message is left as it was";
    EXPECT_TRUE(BPrivate::MessagePrivate(&request).ReplySent());
    EXPECT_FALSE(request.IsSourceWaiting());

    ASSERT_EQ(target->fReplies.size(), 1u);
    const BMessage& received = target->fReplies[0];
    EXPECT_EQ(received.what, static_cast<uint32>(B_REPLY));
    EXPECT_TRUE(received.IsReply());
    EXPECT_EQ(received.FindInt32("error"), B_OK);
    EXPECT_TRUE(received.FindBool("response"));

    // Both overloads refuse a second answer, and the count below shows that neither refused reply
    // reached the target.
    EXPECT_EQ(request.SendReply(&reply), B_DUPLICATE_REPLY);
    EXPECT_EQ(request.SendReply(B_REPLY), B_DUPLICATE_REPLY);
    EXPECT_EQ(target->fReplies.size(), 1u);
}

TEST(MessageReplyTest, ReplyingNeedsADeliveredMessageWithATarget)
{
    auto target = std::make_shared<FakeReplyTarget>(true);
    BMessage reply(B_REPLY);

    // This message has a target but no delivered mark; noTarget below is the reverse.
    BMessage notDelivered(B_GET_PROPERTY);
    BPrivate::MessagePrivate(&notDelivered).SetReplyTarget(target);
    EXPECT_EQ(notDelivered.SendReply(&reply), B_BAD_REPLY);

    BMessage noTarget(B_GET_PROPERTY);
    BPrivate::MessagePrivate(&noTarget).SetWasDelivered(true);
    EXPECT_EQ(noTarget.SendReply(&reply), B_BAD_REPLY);
    // With no target to ask, both questions are answered with false.
    EXPECT_FALSE(noTarget.IsSourceWaiting());
    EXPECT_FALSE(noTarget.IsSourceRemote());

    BMessage delivered(B_GET_PROPERTY);
    Deliver(&delivered, target);
    // The cast chooses the overload that takes a message; a bare NULL could also be taken for a
    // command code.
    EXPECT_EQ(delivered.SendReply(static_cast<BMessage*>(NULL)), B_BAD_VALUE);
    // This has to be checked while delivered is still alive: it is unanswered and its sender
    // waits, so its end sends B_NO_REPLY to this same target.
    EXPECT_TRUE(target->fReplies.empty());
}

TEST(MessageReplyTest, ACommandReplyAndAReplyToReply)
{
    auto target = std::make_shared<FakeReplyTarget>(true);
    BMessage request('ping');
    Deliver(&request, target);
    // The code and the field are leftovers that SendReply() must clear: afterwards the message
    // holds B_NO_REPLY and no fields.
    BMessage replyToReply('keep');
    replyToReply.AddInt32("stale", 1);
    EXPECT_EQ(request.SendReply('pong', &replyToReply), B_OK);
    ASSERT_EQ(target->fReplies.size(), 1u);
    EXPECT_EQ(target->fReplies[0].what, static_cast<uint32>('pong'));
    EXPECT_EQ(replyToReply.what, static_cast<uint32>(B_NO_REPLY)) << "nobody answers a reply here";
    EXPECT_TRUE(replyToReply.IsEmpty());
}

// The destructor of a delivered message answers for it if the sender still waits and no reply was
// sent. In the second row the explicit reply is the only one, and in the third nobody waits, so
// the destructor sends nothing.
TEST(MessageReplyTest, AnUnansweredWaitedOnMessageSendsNoReplyOnce)
{
    struct Case
    {
        const char* name;
        bool waiting;
        bool answer;
        size_t replies;
        // Read only when replies is above zero, so the 0 in the last row is never compared.
        uint32 lastWhat;
    } cases[] = {
        {"waiting, unanswered", true, false, 1, B_NO_REPLY},
        {"waiting, answered", true, true, 1, B_REPLY},
        {"not waiting, unanswered", false, false, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto target = std::make_shared<FakeReplyTarget>(test.waiting);
        {
            // The inner scope ends the request before the counts are checked; the target is
            // declared outside it and outlives it.
            BMessage request(B_GET_PROPERTY);
            Deliver(&request, target);
            if (test.answer)
                request.SendReply(B_REPLY);
        }
        ASSERT_EQ(target->fReplies.size(), test.replies);
        if (test.replies > 0) {
            EXPECT_EQ(target->fReplies.back().what, test.lastWhat);
            EXPECT_TRUE(target->fReplies.back().IsReply());
        }
    }
}

TEST(MessageReplyTest, CopiesCarryNoDeliveryState)
{
    auto target = std::make_shared<FakeReplyTarget>(true);
    // Held by pointer so that the test decides when the message dies.
    auto request = std::make_unique<BMessage>(B_GET_PROPERTY);
    request->AddInt32("field", 1);
    Deliver(request.get(), target);

    {
        // The copy takes the fields but neither the target nor the delivered mark. If it took
        // them, its end would answer the sender while the original is still being handled.
        BMessage copy(*request);
        EXPECT_FALSE(copy.WasDelivered());
        EXPECT_FALSE(copy.IsSourceWaiting());
        EXPECT_EQ(copy.SendReply(B_REPLY), B_BAD_REPLY);
        EXPECT_EQ(copy.FindInt32("field"), 1);

        // Assignment is a path of its own and has to leave the delivery state behind too.
        BMessage assigned;
        assigned = *request;
        EXPECT_FALSE(assigned.WasDelivered());
    }
    EXPECT_TRUE(target->fReplies.empty()) << "copies going away send nothing";

    // Assigning over a delivered message, or unflattening into it, keeps it answerable.
    BMessage other('othr');
    *request = other;
    EXPECT_TRUE(request->WasDelivered());
    EXPECT_TRUE(request->IsSourceWaiting());
    std::vector<char> flat(other.FlattenedSize());
    ASSERT_EQ(other.Flatten(flat.data(), flat.size()), B_OK);
    ASSERT_EQ(request->Unflatten(flat.data()), B_OK);
    EXPECT_TRUE(request->IsSourceWaiting());

    // After its contents have been replaced twice, the request still owes its sender an answer,
    // and its end gives exactly one.
    request.reset();
    ASSERT_EQ(target->fReplies.size(), 1u);
    EXPECT_EQ(target->fReplies[0].what, static_cast<uint32>(B_NO_REPLY));
}

TEST(MessageReplyTest, TheTargetIsReachable)
{
    auto target = std::make_shared<FakeReplyTarget>(false);
    BMessage message;
    // One accessor serves the whole test: it works on the message itself, so it sees the target
    // set through it.
    BPrivate::MessagePrivate access(&message);
    EXPECT_EQ(access.GetReplyTarget(), nullptr);
    access.SetReplyTarget(target);
    EXPECT_EQ(access.GetReplyTarget(), target);
    EXPECT_FALSE(access.ReplySent());
    EXPECT_FALSE(message.IsSourceWaiting()) << "the target's sender does not wait";
}
