// The desktop's applications for a tab's menu: the desktop entries of the XDG data folders,
// each desktop file id taken from the folder that comes first, those a person should see,
// grouped by their main category and sorted by name.
//
// Precedence and ids follow the XDG Base Directory and Desktop Menu specifications:
// $XDG_DATA_HOME/applications (default ~/.local/share/applications) first, then
// applications/ below each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share);
// "sub/name.desktop" has the id "sub-name.desktop", and the first file of an id decides it,
// so that a user's copy with Hidden=true removes a system entry. Left out are entries that
// are not of Type Application, have no Name or no Exec line that parses, are Hidden or
// NoDisplay, are shown only in other desktops (OnlyShowIn) or not in this one (NotShowIn),
// or whose TryExec program is not installed.
#ifndef APPLICATION_CATALOG_H
#define APPLICATION_CATALOG_H

#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include <SupportDefs.h>

#include "DesktopEntry.h"

class ApplicationCatalog
{
public:
    // Where to look and for whom; FromProcess() reads it from the environment.
    struct Environment
    {
        // Folders whose applications/ subfolders hold entries, first the one that wins.
        std::vector<std::string> dataFolders;
        // $XDG_CURRENT_DESKTOP's names ("GNOME", "XFCE"...), for OnlyShowIn and NotShowIn.
        std::vector<std::string> currentDesktops;
        // The LC_MESSAGES locale for localised names.
        std::string locale;
        // Where TryExec programs are looked for.
        std::string searchPath;

        static Environment FromProcess();
    };

    struct Group
    {
        // A main category of the XDG menus ("AudioVideo", "Development", ...),
        // or "" for the applications that name none.
        std::string category;
        // The menu's name for it ("Multimedia", "Development", ..., "Other").
        std::string label;
        std::vector<DesktopEntry> entries;
    };

    // Reads every folder again. Folders that are missing or unreadable are skipped; so is
    // every file that is not an entry to show.
    void Scan(const Environment& environment);
    // Whether a Scan() would find what the last one found: the same folders and entry
    // files, none of them changed since (by their modification times, sizes and inodes).
    // Only lists the folders, reading no entry; false before the first Scan().
    bool IsCurrent(const Environment& environment) const;

    // The groups that hold applications, in the menu's order (by label, "Other" last),
    // each sorted by name.
    const std::vector<Group>& Groups() const { return fGroups; }
    int32 CountApplications() const;

    // The main category an entry is filed under: the first of its categories that is a
    // main one, Audio and Video counting as AudioVideo; "" when none is.
    static std::string MainCategoryOf(const DesktopEntry& entry);

private:
    struct Found
    {
        std::string id;
        std::string path;
    };

    // Device and inode of the folders already listed in one scan.
    typedef std::set<std::pair<dev_t, ino_t>> FolderSet;

    // What a folder or an entry file was when it was listed; a folder that could not be
    // read has only its path.
    struct Stamp
    {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        int64 modified = 0; // nanoseconds
        off_t size = 0;

        bool operator==(const Stamp& other) const = default;
    };
    typedef std::vector<Stamp> Fingerprint;

    // Every entry file of the folders, with the stamps of what was listed.
    static void _ListAll(const Environment& environment, std::vector<Found>* found,
                         Fingerprint* fingerprint);
    static void _ListFolder(const std::string& folder, const std::string& idPrefix,
                            FolderSet* listed, std::vector<Found>* found, Fingerprint* fingerprint);
    static Stamp _StampOf(const std::string& path, const struct stat& info);
    static bool _IsShown(const DesktopEntry& entry, const Environment& environment);
    void _Add(const DesktopEntry& entry);
    void _Sort();

    std::vector<Group> fGroups;
    bool fScanned = false;
    Fingerprint fFingerprint;
};

#endif // APPLICATION_CATALOG_H
