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

#include <String.h>

class DockModel;

class SettingsStore
{
public:
    // Files larger than this are not settings of ours.
    static constexpr size_t kMaxFileSize = 1024 * 1024;

    explicit SettingsStore(const char* path);

    // $XDG_CONFIG_HOME/vantrel-dock/settings, else ~/.config/vantrel-dock/settings.
    static BString DefaultPath();

    const char* Path() const { return fPath.String(); }

    // Fills the model from the file. B_ENTRY_NOT_FOUND when there is none (the model is
    // left alone). For a damaged or foreign file: B_BAD_DATA, a description of the first
    // fault in *problem, and the file renamed to *asidePath. Other errors (the file cannot
    // be read) leave the model and the file alone.
    status_t Load(DockModel* model, BString* problem, BString* asidePath) const;

    // Writes the model to a new file beside the old one, syncs it and renames it over the
    // old one, so that the settings file is always either the old or the new one in full.
    status_t Save(const DockModel& model) const;

    static BString Format(const DockModel& model);
    // B_BAD_DATA with the line number and the fault in *problem; the model is changed only
    // when the whole text is good.
    static status_t Parse(const char* text, size_t length, DockModel* model, BString* problem);

private:
    status_t _SetAside(BString* asidePath) const;

    BString fPath;
};

#endif // SETTINGS_STORE_H
