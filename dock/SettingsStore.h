// The dock's settings file: loading it at start and saving it after every change.
//
// The file is text of our own, one setting per line:
//
//     vantrel-dock-settings 1
//     AutoHide false
//     BackColor rgb(216,216,216,255)
//     ...
//     SameColor false
//     tab
//       Name "Tab 1"
//       ...
//
// The first line names the format and its version. Every dock-wide property and SameColor
// appear once, in any order; each "tab" line starts a tab, followed by its five properties.
// Values use the notation of PropertyValue.h; blank lines and lines starting with '#' are
// ignored. Anything else makes the file damaged: the dock then sets it aside and starts
// from defaults, so that neither the old file nor the dock is lost.
#ifndef SETTINGS_STORE_H
#define SETTINGS_STORE_H

#include <string>
#include <sys/types.h>

#include <String.h>

class DockModel;

class SettingsStore
{
public:
    // The longest file that any state of the model makes: the most tabs, every name at its
    // longest with each byte escaped, every number at its widest. What the dock accepts it
    // must read back, so the read limit is this and nothing smaller; a larger file is not
    // one of ours.
    static size_t MaxFileSize();

    explicit SettingsStore(const char* path);
    // Gives the lock up.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/vantrel-dock/settings, else ~/.config/vantrel-dock/settings.
    static BString DefaultPath();

    const char* Path() const { return fPath.String(); }
    // FILE.lock beside the settings file. The settings file itself is replaced on every
    // save, so a lock on it would not outlive the first change.
    BString LockPath() const;

    // Makes this store the one that keeps the file, until it goes or the process ends (a
    // kill included: the system drops the lock). B_BUSY when another store holds it (as a
    // rule another dock's), with the holder's process id in *holder (0 when it cannot be
    // told, as from another process namespace); other failures with the cause in *problem.
    status_t Lock(pid_t* holder, BString* problem);
    bool IsLocked() const { return fLockFd >= 0; }

    // Removes the temporaries (FILE.new-XXXXXX) that a dock killed half way through a save
    // left behind, and nothing else: only those of this file, and only with the lock held,
    // for then no live dock can be writing one. *removed counts them.
    status_t RemoveStaleTemporaries(int32* removed = NULL) const;

    // Fills the model from the file. B_ENTRY_NOT_FOUND when there is none (the model is
    // left alone): the only case in which the caller may start from the defaults. For a
    // damaged or foreign file: B_BAD_DATA, a description of the first fault in *problem,
    // and the file renamed to *asidePath. Any other failure (it is not a regular file, it
    // cannot be opened or read) comes with the cause in *problem and leaves the model and
    // the file alone; a file that exists is refused before it is opened unless it is a
    // regular one, so that a FIFO cannot hang the caller.
    status_t Load(DockModel* model, BString* problem, BString* asidePath) const;

    // Writes the model to a new file beside the old one, syncs it and renames it over the
    // old one, so that the settings file is always either the old or the new one in full.
    // On failure the old file stays as it was, and *problem says which step failed and why.
    status_t Save(const DockModel& model, BString* problem = NULL) const;

    static BString Format(const DockModel& model);
    // B_BAD_DATA with the line number and the fault in *problem; the model is changed only
    // when the whole text is good.
    static status_t Parse(const char* text, size_t length, DockModel* model, BString* problem);

private:
    status_t _Read(std::string* text, BString* problem) const;
    status_t _SetAside(BString* asidePath) const;

    BString fPath;
    int fLockFd;
};

#endif // SETTINGS_STORE_H
