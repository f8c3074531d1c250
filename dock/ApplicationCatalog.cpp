/*
 * Builds the grouped, sorted list of applications from the .desktop files in the data folders.
 * Scan lists the files, keeps the first one for each id, filters them and sorts them into groups
 * by main category. The same listing yields a fingerprint of the files and folders met, which
 * IsCurrent compares with a new one to tell whether a scan is still valid. The order of the data
 * folders matters throughout, as earlier ones take precedence.
 */
#include "ApplicationCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <strings.h>
#include <sys/stat.h>

#include "ExecCommandLine.h"
#include "ProgramPath.h"

namespace {

struct MainCategory
{
    const char* category;
    const char* label;
};

// The registered main categories, in the menu's order (by label), then the group of the
// applications that name none.
const MainCategory kMainCategories[] = {
    {"Utility", "Accessories"},   {"Development", "Development"},
    {"Education", "Education"},   {"Game", "Games"},
    {"Graphics", "Graphics"},     {"Network", "Internet"},
    {"AudioVideo", "Multimedia"}, {"Office", "Office"},
    {"Science", "Science"},       {"Settings", "Settings"},
    {"System", "System"},         {"", "Other"}};

// Empty items are dropped, so "a::b:" gives "a" and "b"; a variable that is not set (NULL) gives
// an empty list.
std::vector<std::string> SplitList(const char* text, char separator)
{
    std::vector<std::string> items;
    if (text == NULL)
        return items;
    std::string item;
    for (const char* c = text;; c++) {
        if (*c == separator || *c == '\0') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
            if (*c == '\0')
                break;
        } else {
            item += *c;
        }
    }
    return items;
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool SharesAName(const std::vector<std::string>& names, const std::vector<std::string>& others)
{
    for (const std::string& name : names) {
        if (std::find(others.begin(), others.end(), name) != others.end())
            return true;
    }
    return false;
}

// An unknown category gets the index of the last entry, the "Other" group, so the result is always
// a valid index into the table. That entry has to stay last.
size_t GroupIndexOf(const std::string& category)
{
    size_t count = sizeof(kMainCategories) / sizeof(kMainCategories[0]);
    for (size_t i = 0; i < count; i++) {
        if (category == kMainCategories[i].category)
            return i;
    }
    return count - 1;
}

} // namespace

// The user's own data folder goes in before the system's, which lets a user's file replace a
// system file of the same id.
ApplicationCatalog::Environment ApplicationCatalog::Environment::FromProcess()
{
    Environment environment;
    // The XDG Base Directory rules: relative paths in these variables are invalid and
    // ignored.
    const char* dataHome = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    if (dataHome != NULL && IsAbsolute(dataHome))
        environment.dataFolders.push_back(dataHome);
    else if (home != NULL && IsAbsolute(home))
        environment.dataFolders.push_back(std::string(home) + "/.local/share");

    std::vector<std::string> dataDirs;
    for (const std::string& folder : SplitList(getenv("XDG_DATA_DIRS"), ':')) {
        if (IsAbsolute(folder))
            dataDirs.push_back(folder);
    }
    // Also reached when the variable is set but holds no absolute path.
    if (dataDirs.empty())
        dataDirs = {"/usr/local/share", "/usr/share"};
    environment.dataFolders.insert(environment.dataFolders.end(), dataDirs.begin(), dataDirs.end());

    environment.currentDesktops = SplitList(getenv("XDG_CURRENT_DESKTOP"), ':');
    // The first variable that is set and not empty decides; an empty LC_ALL falls through to
    // LC_MESSAGES.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value != NULL && *value != '\0') {
            environment.locale = value;
            break;
        }
    }
    environment.searchPath = ProgramPath::SearchPathOfEnvironment();
    return environment;
}

void ApplicationCatalog::Scan(const Environment& environment)
{
    fGroups.clear();
    std::vector<Found> found;
    _ListAll(environment, &found, &fFingerprint);
    std::set<std::string> seenIds;
    for (const Found& file : found) {
        // The id is taken before the entry is read or checked. A user's file that hides an
        // application therefore also masks the system's file of that id, rather than letting it
        // show up again.
        if (!seenIds.insert(file.id).second)
            continue;
        DesktopEntry entry;
        if (entry.SetTo(file.path.c_str(), environment.locale.c_str()) == B_OK &&
            _IsShown(entry, environment)) {
            _Add(entry);
        }
    }
    _Sort();
    fScanned = true;
}

bool ApplicationCatalog::IsCurrent(const Environment& environment) const
{
    if (!fScanned)
        return false;
    std::vector<Found> found;
    Fingerprint now;
    // Repeats the listing but parses no entry, so it costs much less than a scan. Stamps are
    // compared in order, which works because names are sorted before they are visited.
    _ListAll(environment, &found, &now);
    return now == fFingerprint;
}

int32 ApplicationCatalog::CountApplications() const
{
    int32 count = 0;
    for (const Group& group : fGroups)
        count += static_cast<int32>(group.entries.size());
    return count;
}

// The first category that belongs to the table decides, in the entry's own order, and unknown ones
// are passed over: "Qt", "Game", "Network" gives "Game". "Audio" and "Video" count as "AudioVideo"
// even when that name is not listed. An empty result means the "Other" group.
std::string ApplicationCatalog::MainCategoryOf(const DesktopEntry& entry)
{
    for (const std::string& category : entry.Categories()) {
        if (category == "Audio" || category == "Video")
            return "AudioVideo";
        size_t index = GroupIndexOf(category);
        if (kMainCategories[index].category[0] != '\0')
            return kMainCategories[index].category;
    }
    return "";
}

void ApplicationCatalog::_ListAll(const Environment& environment, std::vector<Found>* found,
                                  Fingerprint* fingerprint)
{
    fingerprint->clear();
    // Shared by all data folders, so a folder reachable from two of them is listed only under the
    // first.
    FolderSet listed;
    for (const std::string& dataFolder : environment.dataFolders)
        _ListFolder(dataFolder + "/applications", "", &listed, found, fingerprint);
}

void ApplicationCatalog::_ListFolder(const std::string& folder, const std::string& idPrefix,
                                     FolderSet* listed, std::vector<Found>* found,
                                     Fingerprint* fingerprint)
{
    // A symbolic link can make a folder its own subfolder, or list one data folder inside
    // another: each folder is read once. One that is missing or cannot be read is noted
    // too, so that it counts as a change when it comes.
    struct stat folderInfo;
    if (stat(folder.c_str(), &folderInfo) != 0) {
        fingerprint->push_back({folder});
        return;
    }
    // Device and inode identify the folder whatever path led to it, which also ends the recursion
    // on a link that points back up.
    if (!listed->insert({folderInfo.st_dev, folderInfo.st_ino}).second)
        return;
    DIR* directory = opendir(folder.c_str());
    if (directory == NULL) {
        fingerprint->push_back({folder});
        return;
    }
    // Adding, removing or renaming a file changes the folder's modification time, so the folder's
    // stamp records that as well.
    fingerprint->push_back(_StampOf(folder, folderInfo));
    std::vector<std::string> names;
    while (dirent* item = readdir(directory)) {
        if (item->d_name[0] != '.')
            names.push_back(item->d_name);
    }
    closedir(directory);
    // Sorted, so that of two files with one id ("a/b.desktop", "a-b.desktop") the same one
    // wins every time.
    std::sort(names.begin(), names.end());

    const std::string kSuffix = ".desktop";
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        struct stat info;
        // stat follows links, so a linked file is stamped with its target's data and a change to
        // the target is noticed.
        if (stat(path.c_str(), &info) != 0) {
            // A link to nothing yet.
            fingerprint->push_back({path});
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // The subfolder becomes part of the id: "b.desktop" in "a" gets the prefix "a-" and
            // the id "a-b.desktop".
            _ListFolder(path, idPrefix + name + "-", listed, found, fingerprint);
        } else if (name.size() > kSuffix.size() &&
                   name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
            // The order of this list settles duplicates. "a" sorts before "a-b.desktop", so
            // a/b.desktop is found first and Scan keeps it.
            found->push_back({idPrefix + name, path});
            fingerprint->push_back(_StampOf(path, info));
        }
    }
}

ApplicationCatalog::Stamp ApplicationCatalog::_StampOf(const std::string& path,
                                                       const struct stat& info)
{
    // Seconds are widened to 64 bits before the multiplication, and nanoseconds are kept so that
    // two edits within one second still differ: 2 s and 5 ns give 2000000005.
    int64 modified = (int64)info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
    return {path, info.st_dev, info.st_ino, modified, info.st_size};
}

bool ApplicationCatalog::_IsShown(const DesktopEntry& entry, const Environment& environment)
{
    std::vector<std::string> arguments;
    // The parsed arguments are not used here; parsing only shows that the command line is valid,
    // so an entry that could not be started stays out of the list.
    if (entry.Type() != "Application" || entry.Name().empty() || entry.IsHidden() ||
        entry.IsNoDisplay() || ExecCommandLine::Parse(entry.Exec(), &arguments) != B_OK) {
        return false;
    }
    std::vector<std::string> onlyShowIn = entry.StringList("OnlyShowIn");
    // When no current desktop is known, an entry with an OnlyShowIn list is hidden, while
    // NotShowIn below excludes nothing.
    if (!onlyShowIn.empty() && !SharesAName(onlyShowIn, environment.currentDesktops))
        return false;
    if (SharesAName(entry.StringList("NotShowIn"), environment.currentDesktops))
        return false;
    std::string tryExec = entry.TryExec();
    std::string program;
    // An entry without TryExec passes; otherwise the program it names has to be found on the
    // search path.
    return tryExec.empty() ||
           ProgramPath::Find(tryExec, environment.searchPath.c_str(), &program) == B_OK;
}

void ApplicationCatalog::_Add(const DesktopEntry& entry)
{
    const MainCategory& main = kMainCategories[GroupIndexOf(MainCategoryOf(entry))];
    auto group = std::find_if(fGroups.begin(), fGroups.end(),
                              [&](const Group& group) { return group.category == main.category; });
    if (group == fGroups.end()) {
        // Groups are made on demand, so a category without applications has no group.
        fGroups.push_back({main.category, main.label, {}});
        // push_back may move the vector's storage, which leaves the old iterator invalid, so it is
        // taken again.
        group = fGroups.end() - 1;
    }
    group->entries.push_back(entry);
}

void ApplicationCatalog::_Sort()
{
    // Groups stand in the order in which their first application was found; the table's index puts
    // them in menu order, with "Other" at the end.
    std::sort(fGroups.begin(), fGroups.end(), [](const Group& a, const Group& b) {
        return GroupIndexOf(a.category) < GroupIndexOf(b.category);
    });
    for (Group& group : fGroups) {
        // Case is ignored, and the stable sort keeps names that compare equal in the order they
        // were found, so the menu does not shuffle between scans.
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [](const DesktopEntry& a, const DesktopEntry& b) {
                             return strcasecmp(a.Name().c_str(), b.Name().c_str()) < 0;
                         });
    }
}
