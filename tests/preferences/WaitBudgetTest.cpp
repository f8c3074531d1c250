// How long the window waits for the dock: scenes of a dock that answers at once, late, never,
// or a process that is quitting, played against the budget of one occasion.
#include <gtest/gtest.h>

#include <Errors.h>

#include "WaitBudget.h"

namespace {

TEST(WaitBudgetTest, AnswersThatComePromptlyNeverSpendTheBudget)
{
    WaitBudget waits;
    waits.Begin(kLoadBudget);
    // A huge list of tabs from a healthy dock: far more requests than the budget would hold
    // if every wait counted in full.
    for (int i = 0; i < 100000; i++)
        waits.Count(kPromptAnswer - 1, B_OK);
    EXPECT_TRUE(waits.MaySend());
    EXPECT_EQ(waits.NextWait(), kRequestWait);
}

TEST(WaitBudgetTest, ADockThatNeverAnswersCostsTheLoadItsBudgetOnce)
{
    WaitBudget waits;
    waits.Begin(kLoadBudget);
    bigtime_t waited = 0;
    int sent = 0;
    while (waits.MaySend() && sent < 100) {
        bigtime_t wait = waits.NextWait();
        EXPECT_LE(wait, kRequestWait);
        waits.Count(wait, B_TIMED_OUT);
        waited += wait;
        sent++;
    }
    EXPECT_FALSE(waits.MaySend());
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(waited, kLoadBudget);
    EXPECT_FALSE(waits.Quitting());
}

TEST(WaitBudgetTest, LateAnswersSpendTheBudgetToo)
{
    WaitBudget waits;
    waits.Begin(kLoadBudget);
    int answered = 0;
    while (waits.MaySend() && answered < 100) {
        waits.Count(100000, B_OK);
        answered++;
    }
    EXPECT_FALSE(waits.MaySend());
    EXPECT_LE(answered * (100000 - kPromptAnswer), kLoadBudget + 100000);
}

TEST(WaitBudgetTest, AQuitGivesUpTheOccasionAndEveryLaterFill)
{
    WaitBudget waits;
    waits.Begin(kEventBudget);
    waits.Count(0, B_CANCELED);
    EXPECT_FALSE(waits.MaySend());
    EXPECT_TRUE(waits.Quitting());
    waits.End();
    waits.Begin(kEventBudget);
    EXPECT_TRUE(waits.Quitting());
}

TEST(WaitBudgetTest, EachOccasionStartsAfreshAndNoneMeansOneBoundedWaitEach)
{
    WaitBudget waits;
    waits.Begin(kEventBudget);
    waits.Count(kRequestWait, B_TIMED_OUT);
    EXPECT_FALSE(waits.MaySend());
    waits.End();

    // Outside any occasion, as when a request is made by hand.
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(waits.MaySend());
        EXPECT_EQ(waits.NextWait(), kRequestWait);
        waits.Count(kRequestWait, B_TIMED_OUT);
    }
    waits.Begin(kEventBudget);
    EXPECT_TRUE(waits.MaySend());
    EXPECT_EQ(waits.NextWait(), kRequestWait);
}

} // namespace
