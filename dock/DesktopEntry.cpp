/*
 * Parses a desktop entry into a map of raw values, which the getters convert when asked. SetTo()
 * reads the file and hands its text to SetToText(), which keeps only the keys of the entry's own
 * group and works out which locales LocaleString() will try. Escapes stay in the stored values,
 * because a list has to be split before they are resolved.
 */
#include "DesktopEntry.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

#include "StatusNames.h"

namespace {

const char* const kEntryGroup = "Desktop Entry";
// Real entries are a few kilobytes; a folder of them is read whenever the menu is built.
const off_t kMaximumFileSize = 1024 * 1024;

std::string Trimmed(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// Letters, digits and '-', then an optional "[locale]".
bool IsValidKey(const std::string& key)
{
    size_t bracket = key.find('[');
    std::string name = key.substr(0, bracket);
    if (name.empty())
        return false;
    for (char c : name) {
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    }
    if (bracket == std::string::npos)
        return true;
    // Something must stand between the brackets, and the first bracket after the opening one must
    // be the closing one at the very end: "Name[de]" passes, "Name[]" and "Name[de]x" do not.
    return key.size() > bracket + 2 && key.back() == ']' &&
           key.find_first_of("[]", bracket + 1) == key.size() - 1;
}

status_t ReadRegularFile(const char* path, std::string* text)
{
    // Non-blocking, so that a FIFO named like an entry cannot hang the dock; a device or a
    // FIFO is then refused for not being a regular file.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return StatusFromErrno(errno);
    struct stat info;
    status_t status = B_OK;
    if (fstat(fd, &info) != 0)
        status = StatusFromErrno(errno);
    else if (!S_ISREG(info.st_mode) || info.st_size > kMaximumFileSize)
        status = B_BAD_VALUE;
    char buffer[8192];
    // The size is checked again while reading, since the file can grow after fstat() or report a
    // size smaller than what it yields. On an error the text may hold a part of the file, which
    // SetTo() discards.
    while (status == B_OK) {
        ssize_t length = read(fd, buffer, sizeof(buffer));
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            status = StatusFromErrno(errno);
        else if (length == 0)
            break;
        else if (text->size() + length > static_cast<size_t>(kMaximumFileSize))
            status = B_BAD_VALUE;
        else
            text->append(buffer, length);
    }
    close(fd);
    return status;
}

} // namespace

DesktopEntry::DesktopEntry() : fStatus(B_NO_INIT) {}

status_t DesktopEntry::SetTo(const char* path, const char* locale)
{
    // Cleared before anything can fail, so that a failed call leaves no values of the previous
    // entry behind.
    fValues.clear();
    fPath.clear();
    if (path == NULL)
        return fStatus = B_BAD_VALUE;
    std::string text;
    fStatus = ReadRegularFile(path, &text);
    if (fStatus != B_OK)
        return fStatus;
    SetToText(text, locale);
    // Set last because SetToText() clears it; a file that was read but does not parse therefore
    // has its path too.
    fPath = path;
    return fStatus;
}

status_t DesktopEntry::SetToText(const std::string& text, const char* locale)
{
    fValues.clear();
    fPath.clear();
    fLocaleCandidates = _LocaleCandidates(locale);

    bool seenGroup = false;
    bool inEntryGroup = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text, and start then lies past it,
        // which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        if (trimmed[0] == '[') {
            // A header without its closing bracket gets the empty name, which matches no group, so
            // the keys below it are skipped.
            std::string group = trimmed.back() == ']' ? trimmed.substr(1, trimmed.size() - 2) : "";
            // The entry's own group comes first; a second one of that name is ignored.
            inEntryGroup = !seenGroup && group == kEntryGroup;
            // Nothing has been stored yet at this point: keys above the first header are passed
            // over, so the failed entry is empty.
            if (!seenGroup && !inEntryGroup)
                return fStatus = B_BAD_VALUE;
            seenGroup = true;
            continue;
        }
        // The first equals sign divides the line, so the value may hold more of them, as in
        // "Exec=env A=1 program".
        size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string::npos)
            continue;
        std::string key = Trimmed(line.substr(0, equals));
        if (!IsValidKey(key))
            continue;
        std::string value = line.substr(equals + 1);
        // Only blanks before the value go; those at its end are kept. A value that has to begin
        // with a space can write it as \s, which is still unresolved here.
        size_t valueStart = value.find_first_not_of(" \t");
        value.erase(0, valueStart == std::string::npos ? value.size() : valueStart);
        // A key given twice is a damaged file; the first one counts.
        fValues.emplace(key, value);
    }
    // A text without any group header, such as an empty one, is no entry.
    return fStatus = seenGroup ? B_OK : B_BAD_VALUE;
}

bool DesktopEntry::HasKey(const char* key) const
{
    return key != NULL && _Find(key) != NULL;
}

// The fallback stands in for a missing key only; a key with an empty value gives the empty string.
std::string DesktopEntry::String(const char* key, const char* fallback) const
{
    const std::string* value = key != NULL ? _Find(key) : NULL;
    if (value == NULL)
        return fallback != NULL ? fallback : "";
    return UnescapeString(*value);
}

std::string DesktopEntry::LocaleString(const char* key) const
{
    if (key == NULL)
        return "";
    // The candidates run from the most specific to the plain language, so the first hit is the
    // best one. The key without a locale comes last.
    for (const std::string& locale : fLocaleCandidates) {
        if (const std::string* value = _Find(std::string(key) + "[" + locale + "]"))
            return UnescapeString(*value);
    }
    return String(key);
}

bool DesktopEntry::Boolean(const char* key, bool fallback) const
{
    const std::string* value = key != NULL ? _Find(key) : NULL;
    if (value == NULL)
        return fallback;
    // Compared exactly and unescaped: "True", "1" or "true" with a blank after it count as false,
    // not as the fallback.
    return *value == "true";
}

// Splits at semicolons that are not escaped and unescapes each item afterwards. The value a\;b;c
// gives "a;b" and "c". Empty items are dropped, so a closing semicolon adds none.
std::vector<std::string> DesktopEntry::StringList(const char* key) const
{
    std::vector<std::string> items;
    const std::string* value = key != NULL ? _Find(key) : NULL;
    if (value == NULL)
        return items;
    std::string item;
    for (size_t i = 0; i < value->size(); i++) {
        char c = (*value)[i];
        if (c == '\\' && i + 1 < value->size() && (*value)[i + 1] == ';') {
            item += ';';
            i++;
        } else if (c == '\\' && i + 1 < value->size()) {
            // Kept for UnescapeString, which reads the pair.
            item += c;
            // Taking both characters at once keeps the second from being read as the start of
            // another pair: in x\\;y the semicolon still separates, giving "x\" and "y".
            item += (*value)[++i];
        } else if (c == ';') {
            if (!item.empty())
                items.push_back(UnescapeString(item));
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item need not be closed by a semicolon.
    if (!item.empty())
        items.push_back(UnescapeString(item));
    return items;
}

std::string DesktopEntry::UnescapeString(const std::string& value)
{
    std::string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); i++) {
        char meaning = value[i];
        if (meaning == '\\' && i + 1 < value.size()) {
            switch (value[i + 1]) {
            case 's':
                meaning = ' ';
                break;
            case 'n':
                meaning = '\n';
                break;
            case 't':
                meaning = '\t';
                break;
            case 'r':
                meaning = '\r';
                break;
            case '\\':
                meaning = '\\';
                break;
            default:
                // An unknown escape keeps its backslash, and the character after it is copied on
                // the next round: \q stays \q. A backslash at the very end is kept as well.
                result += meaning;
                continue;
            }
            i++;
        }
        result += meaning;
    }
    return result;
}

// Builds the locale names to try from language_COUNTRY.ENCODING@MODIFIER, leaving the encoding
// out. "sr_RS.UTF-8@latin" gives sr_RS@latin, sr_RS, sr@latin and sr, in that order. An empty
// result makes LocaleString() use the key without a locale.
std::vector<std::string> DesktopEntry::_LocaleCandidates(const char* locale)
{
    std::vector<std::string> candidates;
    if (locale == NULL || *locale == '\0' || strcmp(locale, "C") == 0 ||
        strcmp(locale, "POSIX") == 0) {
        return candidates;
    }
    std::string text = locale;
    std::string modifier;
    // The modifier is cut off first: it follows the encoding, and erasing from the dot onwards
    // would take it along.
    size_t at = text.find('@');
    if (at != std::string::npos) {
        modifier = text.substr(at + 1);
        text.erase(at);
    }
    size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.erase(dot);
    std::string language = text.substr(0, text.find('_'));
    std::string country =
        text.find('_') != std::string::npos ? text.substr(text.find('_') + 1) : "";
    if (language.empty())
        return candidates;

    if (!country.empty() && !modifier.empty())
        candidates.push_back(language + "_" + country + "@" + modifier);
    if (!country.empty())
        candidates.push_back(language + "_" + country);
    if (!modifier.empty())
        candidates.push_back(language + "@" + modifier);
    candidates.push_back(language);
    return candidates;
}

// The pointer leads into fValues and holds only until the next SetTo() or SetToText() clears the
// map.
const std::string* DesktopEntry::_Find(const std::string& key) const
{
    auto found = fValues.find(key);
    return found != fValues.end() ? &found->second : NULL;
}
