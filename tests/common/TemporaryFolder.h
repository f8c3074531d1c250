// A private folder under /tmp for one test's files, removed with everything in it.
#ifndef TEST_TEMPORARY_FOLDER_H
#define TEST_TEMPORARY_FOLDER_H

#include <string>

class TemporaryFolder
{
public:
    // The folder's name starts with the prefix, so that one left by a crash says whose it is.
    explicit TemporaryFolder(const char* prefix = "test");
    ~TemporaryFolder();

    // Empty when the folder could not be made.
    const std::string& Path() const { return fPath; }

private:
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string fPath;
};

#endif // TEST_TEMPORARY_FOLDER_H
