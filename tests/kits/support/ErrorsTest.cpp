/*
 * Pins the numeric values of status and type codes, the sizes of two types, and the basic
 * behaviour of the clock and of snooze. The tests share no state and can run in any order.
 */
#include <Errors.h>
#include <OS.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

// The codes travel between processes and are printed in dumps, so their values must be the
// platform's exactly.
TEST(ErrorsTest, StatusCodesHaveThePlatformValues)
{
    struct Case {
        status_t code;
        uint32 value;
    } cases[] = {
        {B_OK, 0},
        {B_ERROR, 0xffffffff},
        {B_NO_MEMORY, 0x80000000},
        {B_BAD_INDEX, 0x80000003},
        {B_BAD_TYPE, 0x80000004},
        {B_BAD_VALUE, 0x80000005},
        {B_NAME_NOT_FOUND, 0x80000007},
        {B_TIMED_OUT, 0x80000009},
        {B_BAD_PORT_ID, 0x80001200},
        {B_BAD_TEAM_ID, 0x80001103},
        {B_BAD_REPLY, 0x80002000},
        {B_DUPLICATE_REPLY, 0x80002001},
        {B_BAD_HANDLER, 0x80002003},
        {B_ALREADY_RUNNING, 0x80002004},
        {B_BAD_SCRIPT_SYNTAX, 0x80002008},
        {B_FILE_NOT_FOUND, 0x80006001},
    };
    // A status_t is signed, so the codes are compared as uint32: B_ERROR is -1 and reads as
    // 0xffffffff.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, static_cast<uint32>(c.code));
}

TEST(ErrorsTest, TypeCodesAndTypesHaveThePlatformValues)
{
    EXPECT_EQ(0x424F4F4Cu, static_cast<uint32>(B_BOOL_TYPE));
    EXPECT_EQ(0x4C4F4E47u, static_cast<uint32>(B_INT32_TYPE));
    EXPECT_EQ(0x43535452u, static_cast<uint32>(B_STRING_TYPE));
    EXPECT_EQ(0x52474243u, static_cast<uint32>(B_RGB_COLOR_TYPE));
    EXPECT_EQ(0x4D534747u, static_cast<uint32>(B_MESSAGE_TYPE));
    EXPECT_EQ(4u, sizeof(int32));
    EXPECT_EQ(8u, sizeof(bigtime_t));
    EXPECT_EQ(INT64_MAX, B_INFINITE_TIMEOUT);
}

TEST(ErrorsTest, SystemTimeIsMonotonicAndSnoozeWaits)
{
    bigtime_t start = system_time();
    EXPECT_EQ(B_OK, snooze(2000));
    // Times are in microseconds, so the pause is 2 milliseconds. Only the lower bound is checked,
    // because a busy machine may wake the thread later.
    EXPECT_GE(system_time() - start, 2000);
}
