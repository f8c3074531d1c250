/*
 * Archives objects of several classes into messages and makes objects again from those messages,
 * going by the class name stored in them. ArchiveOf produces the archives, which the cases then
 * feed to validate_instantiation, to a class's own Instantiate or to instantiate_object. Failures
 * are reported through errno, so a test resets it before a call whose cause it checks. An object
 * that comes back belongs to the test, which deletes it or, for a looper, quits it.
 */
#include <Archivable.h>

#include <cerrno>
#include <functional>
#include <string>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include <gtest/gtest.h>

// An application's own archivable class. The test program exports its symbols (CMake's
// ENABLE_EXPORTS), so instantiate_object finds Instantiate by its name, as it finds a class
// of the program on the platform.
class ArchivedCounter : public BArchivable
{
public:
    explicit ArchivedCounter(int32 count) : fCount(count) {}
    explicit ArchivedCounter(BMessage* archive) : BArchivable(archive)
    {
        // Reads the field that Archive adds, so the two names must stay the same for the count to
        // survive the round trip.
        archive->FindInt32("count", &fCount);
    }

    status_t Archive(BMessage* archive, bool deep = true) const override
    {
        // The base class goes first, because it stores the class name that instantiation looks
        // for. If it fails, its status is returned and no count is added.
        status_t status = BArchivable::Archive(archive, deep);
        if (status == B_OK)
            status = archive->AddInt32("count", fCount);
        return status;
    }

    // Defined outside the class, as in any program: an inline one is not emitted unless used.
    static BArchivable* Instantiate(BMessage* archive);

    int32 fCount = 0;
};

BArchivable* ArchivedCounter::Instantiate(BMessage* archive)
{
    // The constructor runs only on a message that names this class. The caller owns the object
    // returned.
    if (!validate_instantiation(archive, "ArchivedCounter"))
        return NULL;
    return new ArchivedCounter(archive);
}

namespace Inventory {

// Has no Archive of its own: the base class alone records the name, including the namespace.
class Shelf : public BArchivable
{
public:
    Shelf() = default;
    explicit Shelf(BMessage* archive) : BArchivable(archive) {}

    static BArchivable* Instantiate(BMessage* archive);
};

BArchivable* Shelf::Instantiate(BMessage* archive)
{
    // The name is given in full, as the archive holds it.
    if (!validate_instantiation(archive, "Inventory::Shelf"))
        return NULL;
    return new Shelf(archive);
}

} // namespace Inventory

// Archived, but without an Instantiate of its own: it cannot be made again.
class NamedHandler : public BHandler
{
public:
    NamedHandler() : BHandler("named") {}
};

namespace {

// The reference to the base lets temporaries of any archivable class be passed, and Archive is
// dispatched to the object's own class. A failure is recorded, but the message is still returned,
// since an ASSERT cannot be used in a function that returns a value.
BMessage ArchiveOf(const BArchivable& object)
{
    BMessage archive;
    EXPECT_EQ(B_OK, object.Archive(&archive));
    return archive;
}

} // namespace

TEST(ArchivableTest, ArchiveNamesTheObjectsOwnClass)
{
    // The archives are made while the table is built and outlive the temporary objects they came
    // from.
    struct Case
    {
        const char* name;
        BMessage archive;
        const char* className;
    } cases[] = {
        {"a handler", ArchiveOf(BHandler("h")), "BHandler"},
        {"a subclass", ArchiveOf(NamedHandler()), "NamedHandler"},
        {"an application class", ArchiveOf(ArchivedCounter(3)), "ArchivedCounter"},
        {"a class in a namespace", ArchiveOf(Inventory::Shelf()), "Inventory::Shelf"},
    };
    for (Case& testCase : cases) {
        EXPECT_STREQ(testCase.className, testCase.archive.FindString(B_CLASS_FIELD))
            << testCase.name;
        EXPECT_TRUE(validate_instantiation(&testCase.archive, testCase.className)) << testCase.name;
    }
    BArchivable plain;
    EXPECT_EQ(B_BAD_VALUE, plain.Archive(NULL));
}

TEST(ArchivableTest, ValidationRefusesOtherClassesAndSaysWhy)
{
    BMessage archive = ArchiveOf(BHandler("h"));
    errno = 0;
    EXPECT_FALSE(validate_instantiation(&archive, "BLooper"));
    EXPECT_EQ(B_MISMATCHED_VALUES, errno);
    errno = 0;
    EXPECT_FALSE(validate_instantiation(NULL, "BHandler"));
    EXPECT_EQ(B_BAD_VALUE, errno);
    // A message without a class name matches no class.
    BMessage empty;
    EXPECT_FALSE(validate_instantiation(&empty, "BHandler"));
    // Each class's Instantiate checks for its own name.
    errno = 0;
    EXPECT_EQ(NULL, BLooper::Instantiate(&archive));
    EXPECT_EQ(B_MISMATCHED_VALUES, errno);
    EXPECT_EQ(NULL, ArchivedCounter::Instantiate(&archive));
    // BHandler derives from BArchivable, yet the base class gives NULL for its archive too.
    EXPECT_EQ(NULL, BArchivable::Instantiate(&archive));
}

TEST(ArchivableTest, InstantiateObjectFindsTheClassByName)
{
    BMessage counterArchive = ArchiveOf(ArchivedCounter(42));
    BArchivable* object = instantiate_object(&counterArchive);
    // The cast gives NULL both for a missing object and for one of another class, so one assertion
    // covers both.
    ArchivedCounter* counter = dynamic_cast<ArchivedCounter*>(object);
    ASSERT_NE(nullptr, counter);
    // The member starts at 0, so 42 can only have come out of the archive.
    EXPECT_EQ(42, counter->fCount);
    delete object;

    BMessage shelfArchive = ArchiveOf(Inventory::Shelf());
    object = instantiate_object(&shelfArchive);
    EXPECT_NE(nullptr, dynamic_cast<Inventory::Shelf*>(object));
    delete object;

    BMessage handlerArchive = ArchiveOf(BHandler("kept name"));
    // Starts at a value other than B_ERROR, so the check below proves that the call wrote to it.
    image_id image = 0;
    object = instantiate_object(&handlerArchive, &image);
    BHandler* handler = dynamic_cast<BHandler*>(object);
    ASSERT_NE(nullptr, handler);
    EXPECT_STREQ("kept name", handler->Name());
    EXPECT_EQ(B_ERROR, image);
    delete object;

    EXPECT_EQ(BHandler::Instantiate, find_instantiation_func("BHandler"));
    EXPECT_EQ(ArchivedCounter::Instantiate, find_instantiation_func("ArchivedCounter", NULL));
    EXPECT_EQ(ArchivedCounter::Instantiate, find_instantiation_func(&counterArchive));
}

TEST(ArchivableTest, InstantiateObjectTriesEachClassNameAndFailsWithACause)
{
    // A class the program does not know, then one it does.
    BMessage archive;
    archive.AddString(B_CLASS_FIELD, "UnknownWidget");
    archive.AddString(B_CLASS_FIELD, "BHandler");
    // The handler takes its name from this field, which shows that it was made from this message
    // although the first class name failed.
    archive.AddString("_name", "fallback");
    BArchivable* object = instantiate_object(&archive);
    BHandler* handler = dynamic_cast<BHandler*>(object);
    ASSERT_NE(nullptr, handler);
    EXPECT_STREQ("fallback", handler->Name());
    delete object;

    struct Case
    {
        const char* name;
        std::function<BMessage()> archive;
    } cases[] = {
        {"no class", [] { return BMessage('none'); }},
        {"an unknown class",
         [] {
             BMessage m;
             m.AddString(B_CLASS_FIELD, "UnknownWidget");
             return m;
         }},
        {"a class without Instantiate", [] { return ArchiveOf(NamedHandler()); }},
        {"a name that is no class",
         [] {
             BMessage m;
             m.AddString(B_CLASS_FIELD, "::");
             return m;
         }},
    };
    for (Case& testCase : cases) {
        BMessage message = testCase.archive();
        // Every round expects the same code, so a value left by the round before would pass even
        // if this call set none.
        errno = 0;
        EXPECT_EQ(NULL, instantiate_object(&message)) << testCase.name;
        EXPECT_EQ(B_BAD_VALUE, errno) << testCase.name;
    }
    errno = 0;
    EXPECT_EQ(NULL, instantiate_object(NULL));
    EXPECT_EQ(B_BAD_VALUE, errno);
    // The Instantiate inherited from BHandler does not count as the class's own.
    EXPECT_EQ(NULL, find_instantiation_func("NamedHandler"));
    // The cast picks the overload that takes a name, as there is also one that takes a message.
    EXPECT_EQ(NULL, find_instantiation_func(static_cast<const char*>(NULL)));
}

TEST(ArchivableTest, ALooperComesBackNamedAndLocked)
{
    BLooper* original = new BLooper("worker");
    BMessage archive = ArchiveOf(*original);
    // A looper is ended with Quit, not delete, and must be locked for it; a new one starts out
    // locked. The archive does not need the original any more.
    original->Quit();

    BLooper* looper = dynamic_cast<BLooper*>(instantiate_object(&archive));
    ASSERT_NE(nullptr, looper);
    EXPECT_STREQ("worker", looper->Name());
    // The lock is what allows the Quit below without a Lock first.
    EXPECT_TRUE(looper->IsLocked());
    looper->Quit();
}
