// One desktop entry file (name.desktop): the keys of its "Desktop Entry" group, as the
// freedesktop.org Desktop Entry Specification writes them, with the typed readings the
// dock's menu needs. The file is outside input: anything it holds is data, never a command.
//
// Values are read with the Desktop Entry rules: "\s", "\n", "\t", "\r" and "\\" are
// escapes in strings (any other backslash stays, so that an Exec line's own quoting keeps
// its backslashes); lists are separated by ';' ("\;" is a ';' inside an item); a localised
// key "Name[de_DE]" is chosen by the locale given to SetTo.
#ifndef DESKTOP_ENTRY_H
#define DESKTOP_ENTRY_H

#include <map>
#include <string>
#include <vector>

#include <SupportDefs.h>

class DesktopEntry
{
public:
    DesktopEntry();

    // Reads the file. locale is the LC_MESSAGES value ("de_DE.UTF-8@euro", "C" or empty)
    // that localised keys follow. B_ENTRY_NOT_FOUND and the like when the file cannot be
    // read, B_BAD_VALUE when it is not a regular file, is larger than any entry should be,
    // or does not start with a "Desktop Entry" group.
    status_t SetTo(const char* path, const char* locale);
    // The same from the file's text, for tests and for files read otherwise.
    status_t SetToText(const std::string& text, const char* locale);
    status_t InitCheck() const { return fStatus; }

    // The file given to SetTo, empty after SetToText.
    const std::string& Path() const { return fPath; }

    // The raw value of a key of the group, and whether it is there.
    bool HasKey(const char* key) const;
    // A string with its escapes resolved; fallback when the key is missing.
    std::string String(const char* key, const char* fallback = "") const;
    // The localised value of the key for the locale, else the plain key.
    std::string LocaleString(const char* key) const;
    // "true" is true and any other value false; fallback when the key is missing.
    bool Boolean(const char* key, bool fallback = false) const;
    // The items of a list, empty ones left out.
    std::vector<std::string> StringList(const char* key) const;

    // The keys the menu reads.
    std::string Type() const { return String("Type"); }
    std::string Name() const { return LocaleString("Name"); }
    std::string Exec() const { return String("Exec"); }
    std::string TryExec() const { return String("TryExec"); }
    std::string Icon() const { return LocaleString("Icon"); }
    // The folder the program runs in ("Path"), empty for the caller's.
    std::string WorkingDirectory() const { return String("Path"); }
    std::vector<std::string> Categories() const { return StringList("Categories"); }
    bool IsHidden() const { return Boolean("Hidden"); }
    bool IsNoDisplay() const { return Boolean("NoDisplay"); }
    bool RunsInTerminal() const { return Boolean("Terminal"); }

    // Resolves the string escapes of a value.
    static std::string UnescapeString(const std::string& value);

private:
    // What the Desktop Entry rules try for "lang_COUNTRY.ENCODING@MODIFIER", best first:
    // lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
    static std::vector<std::string> _LocaleCandidates(const char* locale);
    const std::string* _Find(const std::string& key) const;

    status_t fStatus;
    std::string fPath;
    std::map<std::string, std::string> fValues;
    std::vector<std::string> fLocaleCandidates;
};

#endif // DESKTOP_ENTRY_H
