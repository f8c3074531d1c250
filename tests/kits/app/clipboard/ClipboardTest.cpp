// One clipboard shared by threads: its lock is held by one thread at a time and nests for
// that thread, so that a writer's Clear, additions and Commit are never mixed with another
// thread's, and what any thread may ask without the lock (the counts) does not wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include <Clipboard.h>
#include <Message.h>
#include <TypeConstants.h>

namespace {

const char kText[] = "text/plain";

std::string TextOf(const BMessage* data)
{
    const void* bytes = NULL;
    ssize_t size = 0;
    if (data == NULL || data->FindData(kText, B_MIME_TYPE, &bytes, &size) != B_OK)
        return "(none)";
    return std::string((const char*)bytes, (size_t)size);
}

std::string WriterOf(const BMessage* data)
{
    const char* writer = NULL;
    if (data == NULL || data->FindString("writer", &writer) != B_OK)
        return "(none)";
    return writer;
}

// Many rounds of: lock, clear, write the text and then, after a pause for the other thread,
// who wrote it; check it through a nested lock; commit; read it back; unlock. Then read the
// clipboard as it is between writes: whoever wrote it, its two fields belong together.
void WriteRounds(BClipboard* clipboard, const std::string& writer, int32 rounds,
                 std::atomic<int32>* ready)
{
    // Both threads start together, so that their rounds overlap.
    ready->fetch_add(1);
    while (ready->load() < 2)
        std::this_thread::yield();
    for (int32 round = 0; round < rounds; round++) {
        std::string text = writer + " " + std::to_string(round);
        ASSERT_TRUE(clipboard->Lock());
        ASSERT_EQ(clipboard->Clear(), B_OK);
        BMessage* data = clipboard->Data();
        ASSERT_NE(data, nullptr);
        data->AddData(kText, B_MIME_TYPE, text.data(), text.size());
        std::this_thread::yield();
        data->AddString("writer", writer.c_str());

        // A helper that locks again, as the holder may.
        ASSERT_TRUE(clipboard->Lock());
        EXPECT_EQ(TextOf(clipboard->Data()), text);
        clipboard->Unlock();
        ASSERT_TRUE(clipboard->IsLocked()) << "the inner Unlock let go of the outer Lock";
        EXPECT_EQ(clipboard->Data(), data);

        ASSERT_EQ(clipboard->Commit(), B_OK);
        std::this_thread::yield();
        EXPECT_EQ(TextOf(clipboard->Data()), text);
        EXPECT_EQ(WriterOf(clipboard->Data()), writer);
        clipboard->Unlock();

        ASSERT_TRUE(clipboard->Lock());
        std::string seen = TextOf(clipboard->Data());
        std::string seenWriter = WriterOf(clipboard->Data());
        clipboard->Unlock();
        EXPECT_EQ(seen.substr(0, seenWriter.size() + 1), seenWriter + " ")
            << "the text \"" << seen << "\" under the writer \"" << seenWriter << "\"";
    }
}

TEST(ClipboardTest, TwoThreadsNeverSeeEachOthersHalfWrittenData)
{
    BClipboard clipboard("shared by two threads");
    const int32 kRounds = 2000;
    std::atomic<int32> ready{0};
    std::thread other(WriteRounds, &clipboard, "other", kRounds, &ready);
    WriteRounds(&clipboard, "main", kRounds, &ready);
    other.join();

    ASSERT_TRUE(clipboard.Lock());
    std::string last = WriterOf(clipboard.Data());
    EXPECT_TRUE(last == "main" || last == "other") << last;
    EXPECT_EQ(clipboard.LocalCount(), clipboard.SystemCount());
    EXPECT_EQ(clipboard.SystemCount(), 2u * kRounds);
    clipboard.Unlock();
}

// A thread that holds the lock twice keeps it until its second Unlock; meanwhile another
// thread is refused what needs the lock and waits in Lock().
TEST(ClipboardTest, TheLockNestsForItsHolderAndKeepsOthersWaiting)
{
    BClipboard clipboard("nested");
    ASSERT_TRUE(clipboard.Lock());
    ASSERT_TRUE(clipboard.Lock());
    clipboard.Data()->AddString("writer", "holder");

    std::mutex lock;
    std::condition_variable changed;
    bool refused = false;
    bool gotLock = false;
    std::thread other([&]() {
        // Without the lock: no data, nothing changes, and an Unlock lets go of nothing.
        bool notHolder = !clipboard.IsLocked() && clipboard.Data() == NULL &&
                         clipboard.Clear() == B_NOT_ALLOWED &&
                         clipboard.Commit() == B_NOT_ALLOWED && clipboard.Revert() == B_NOT_ALLOWED;
        clipboard.Unlock();
        {
            std::lock_guard<std::mutex> guard(lock);
            refused = notHolder;
        }
        changed.notify_all();
        EXPECT_TRUE(clipboard.Lock());
        // The holder's uncommitted data was thrown away when it let go.
        EXPECT_EQ(WriterOf(clipboard.Data()), "(none)");
        {
            std::lock_guard<std::mutex> guard(lock);
            gotLock = true;
        }
        changed.notify_all();
        clipboard.Unlock();
    });

    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return refused; }))
            << "a thread without the lock was let at the data";
    }
    EXPECT_TRUE(clipboard.IsLocked()) << "another thread's Unlock let go of the lock";
    clipboard.Unlock();
    // Still held once: the other thread must still be waiting. Whatever the pause, it cannot
    // have the lock yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_FALSE(gotLock) << "the first of two Unlock()s let another thread in";
    }
    EXPECT_TRUE(clipboard.IsLocked());
    EXPECT_EQ(WriterOf(clipboard.Data()), "holder");
    clipboard.Unlock();
    EXPECT_FALSE(clipboard.IsLocked());
    other.join();
    EXPECT_TRUE(gotLock);
}

// The counts say whether the clipboard changed; a thread asks for them without the lock,
// and must have them while a window thread holds the clipboard (waiting on another program
// to hand over its text, say).
TEST(ClipboardTest, TheCountsAreReadWhileAnotherThreadHoldsTheLock)
{
    BClipboard clipboard("counted");
    ASSERT_TRUE(clipboard.Lock());
    clipboard.Data()->AddString("writer", "holder");
    ASSERT_EQ(clipboard.Commit(), B_OK);

    std::future<std::pair<uint32, uint32>> counts = std::async(std::launch::async, [&]() {
        return std::make_pair(clipboard.LocalCount(), clipboard.SystemCount());
    });
    // Generous: the answer needs no more than a mutex's worth of time.
    bool answered = counts.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    clipboard.Unlock();
    ASSERT_TRUE(answered) << "asking for the counts waited for the holder to let go";
    EXPECT_EQ(counts.get(), std::make_pair(1u, 1u));
}

} // namespace
