#include "SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DockModel.h"

namespace {

const char* const kHeader = "vantrel-dock-settings 1";
const char* const kSameColorKey = "SameColor";
const char* const kTabKey = "tab";

status_t StatusFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case ENOMEM:
        return B_NO_MEMORY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    default:
        return B_IO_ERROR;
    }
}

status_t Fail(BString* problem, int32 line, const char* what, const char* detail = NULL)
{
    if (problem != NULL) {
        problem->SetTo("line ");
        *problem << line << ": " << what;
        if (detail != NULL)
            *problem << " " << detail;
    }
    return B_BAD_DATA;
}

// Creates the missing folders of a path, private to the user.
status_t MakeParentFolders(const BString& path)
{
    std::string folder = path.StdString();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return B_OK;
    folder.resize(slash);
    for (size_t next = 1; next != std::string::npos;) {
        next = folder.find('/', next + 1);
        std::string prefix = folder.substr(0, next);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return StatusFromErrno(errno);
    }
    return B_OK;
}

status_t WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno == ENOSPC ? B_IO_ERROR : StatusFromErrno(errno);
        data += written;
        length -= written;
    }
    return B_OK;
}

// The parse of one file, key by key; it fills a model of its own so that a fault half way
// through leaves the caller's model alone.
class Parser
{
public:
    Parser(BString* problem)
        : fProblem(problem), fHeaderSeen(false), fSameColorSeen(false), fLine(0)
    {
        fModel.RemoveAllTabs();
    }

    status_t ParseLine(const std::string& rawLine)
    {
        fLine++;
        size_t start = rawLine.find_first_not_of(" \t");
        if (start == std::string::npos || rawLine[start] == '#')
            return B_OK;
        std::string line = rawLine.substr(start);
        if (!fHeaderSeen) {
            if (line != kHeader)
                return Fail(fProblem, fLine, "not a settings file of the dock");
            fHeaderSeen = true;
            return B_OK;
        }
        if (line == kTabKey)
            return _StartTab();
        size_t space = line.find(' ');
        if (space == std::string::npos)
            return Fail(fProblem, fLine, "no value for", line.c_str());
        std::string key = line.substr(0, space);
        std::string text = line.substr(space + 1);
        if (fTabSeen.empty())
            return _DockSetting(key, text);
        return _TabSetting(key, text);
    }

    status_t Finish(DockModel* model)
    {
        if (!fHeaderSeen)
            return Fail(fProblem, fLine, "empty file");
        status_t status = _CheckTabComplete();
        if (status != B_OK)
            return status;
        for (int32 i = 0; i < DockModel::kDockPropertyCount; i++) {
            if (!fDockSeen[i])
                return Fail(fProblem, fLine, "missing", DockModel::kDockProperties[i].name);
        }
        if (!fSameColorSeen)
            return Fail(fProblem, fLine, "missing", kSameColorKey);
        *model = fModel;
        return B_OK;
    }

private:
    status_t _StartTab()
    {
        status_t status = _CheckTabComplete();
        if (status != B_OK)
            return status;
        if (fModel.AddTab() != B_OK)
            return Fail(fProblem, fLine, "too many tabs");
        fTabSeen.assign(DockModel::kTabPropertyCount, false);
        return B_OK;
    }

    status_t _CheckTabComplete()
    {
        if (fTabSeen.empty())
            return B_OK;
        for (int32 i = 0; i < DockModel::kTabPropertyCount; i++) {
            if (!fTabSeen[i])
                return Fail(fProblem, fLine, "tab without", DockModel::kTabProperties[i].name);
        }
        return B_OK;
    }

    status_t _DockSetting(const std::string& key, const std::string& text)
    {
        PropertyValue value;
        if (key == kSameColorKey) {
            if (fSameColorSeen)
                return Fail(fProblem, fLine, "repeated", key.c_str());
            if (ParseValue(text.c_str(), B_BOOL_TYPE, &value) != B_OK)
                return Fail(fProblem, fLine, "bad value for", key.c_str());
            fSameColorSeen = true;
            fModel.SetSameColor(std::get<bool>(value));
            return B_OK;
        }
        int32 which = DockModel::FindDockProperty(key.c_str());
        if (which < 0)
            return Fail(fProblem, fLine, "unknown setting", key.c_str());
        if (fDockSeen[which])
            return Fail(fProblem, fLine, "repeated", key.c_str());
        fDockSeen[which] = true;
        if (ParseValue(text.c_str(), DockModel::kDockProperties[which].type, &value) != B_OK ||
            fModel.SetDockProperty(key.c_str(), value) != B_OK) {
            return Fail(fProblem, fLine, "bad value for", key.c_str());
        }
        return B_OK;
    }

    status_t _TabSetting(const std::string& key, const std::string& text)
    {
        int32 which = DockModel::FindTabProperty(key.c_str());
        if (which < 0)
            return Fail(fProblem, fLine, "unknown tab setting", key.c_str());
        if (fTabSeen[which])
            return Fail(fProblem, fLine, "repeated", key.c_str());
        fTabSeen[which] = true;
        PropertyValue value;
        if (ParseValue(text.c_str(), DockModel::kTabProperties[which].type, &value) != B_OK ||
            fModel.SetTabProperty(fModel.CountTabs() - 1, key.c_str(), value) != B_OK) {
            return Fail(fProblem, fLine, "bad value for", key.c_str());
        }
        return B_OK;
    }

    BString* fProblem;
    DockModel fModel;
    bool fHeaderSeen;
    bool fDockSeen[DockModel::kDockPropertyCount] = {};
    std::vector<bool> fTabSeen;
    bool fSameColorSeen;
    int32 fLine;
};

} // namespace

SettingsStore::SettingsStore(const char* path) : fPath(path) {}

BString SettingsStore::DefaultPath()
{
    BString path;
    const char* configHome = getenv("XDG_CONFIG_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (configHome != NULL && configHome[0] == '/') {
        path = configHome;
    } else {
        const char* home = getenv("HOME");
        path = home != NULL && home[0] != '\0' ? home : ".";
        path << "/.config";
    }
    path << "/vantrel-dock/settings";
    return path;
}

status_t SettingsStore::Load(DockModel* model, BString* problem, BString* asidePath) const
{
    if (model == NULL)
        return B_BAD_VALUE;
    int fd = open(fPath.String(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return StatusFromErrno(errno);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (problem != NULL)
            problem->SetTo("not a regular file");
        return B_IO_ERROR;
    }
    std::string text;
    bool tooLarge = false;
    char buffer[16384];
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            status_t status = StatusFromErrno(errno);
            close(fd);
            return status;
        }
        if (count == 0)
            break;
        if (text.size() + count > kMaxFileSize) {
            tooLarge = true;
            break;
        }
        text.append(buffer, count);
    }
    close(fd);

    status_t status;
    if (tooLarge) {
        if (problem != NULL)
            problem->SetTo("file too large");
        status = B_BAD_DATA;
    } else {
        status = Parse(text.data(), text.size(), model, problem);
    }
    if (status == B_BAD_DATA) {
        BString aside;
        if (_SetAside(&aside) == B_OK && asidePath != NULL)
            *asidePath = aside;
    }
    return status;
}

status_t SettingsStore::Save(const DockModel& model) const
{
    status_t status = MakeParentFolders(fPath);
    if (status != B_OK)
        return status;
    BString temporary(fPath);
    temporary << ".new-XXXXXX";
    std::vector<char> name(temporary.String(), temporary.String() + temporary.Length() + 1);
    int fd = mkstemp(name.data());
    if (fd < 0)
        return StatusFromErrno(errno);
    BString text = Format(model);
    status = WriteAll(fd, text.String(), text.Length());
    if (status == B_OK && fsync(fd) != 0)
        status = B_IO_ERROR;
    if (close(fd) != 0 && status == B_OK)
        status = B_IO_ERROR;
    if (status == B_OK && rename(name.data(), fPath.String()) != 0)
        status = StatusFromErrno(errno);
    if (status != B_OK) {
        unlink(name.data());
        return status;
    }
    // The rename itself is only durable once the folder is synced.
    std::string folder = fPath.StdString();
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return B_OK;
}

BString SettingsStore::Format(const DockModel& model)
{
    BString text("# Settings of the stand-in dock, rewritten on every change.\n");
    text << kHeader << "\n";
    PropertyValue value;
    for (const PropertyDescription& property : DockModel::kDockProperties) {
        model.GetDockProperty(property.name, &value);
        text << property.name << " " << FormatValue(value) << "\n";
    }
    text << kSameColorKey << " " << (model.SameColor() ? "true" : "false") << "\n";
    for (int32 index = 0; index < model.CountTabs(); index++) {
        text << kTabKey << "\n";
        for (const PropertyDescription& property : DockModel::kTabProperties) {
            model.GetTabProperty(index, property.name, &value);
            text << "  " << property.name << " " << FormatValue(value) << "\n";
        }
    }
    return text;
}

status_t SettingsStore::Parse(const char* text, size_t length, DockModel* model, BString* problem)
{
    if (text == NULL || model == NULL)
        return B_BAD_VALUE;
    if (memchr(text, '\0', length) != NULL)
        return Fail(problem, 1, "binary data");
    Parser parser(problem);
    size_t start = 0;
    while (start < length) {
        const char* end = static_cast<const char*>(memchr(text + start, '\n', length - start));
        size_t stop = end != NULL ? end - text : length;
        status_t status = parser.ParseLine(std::string(text + start, stop - start));
        if (status != B_OK)
            return status;
        start = stop + 1;
    }
    return parser.Finish(model);
}

status_t SettingsStore::_SetAside(BString* asidePath) const
{
    char stamp[32];
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    for (int32 attempt = 1; attempt < 100; attempt++) {
        BString aside(fPath);
        aside << ".damaged-" << stamp;
        if (attempt > 1)
            aside << "-" << attempt;
        struct stat info;
        if (lstat(aside.String(), &info) == 0)
            continue;
        if (rename(fPath.String(), aside.String()) != 0)
            return StatusFromErrno(errno);
        *asidePath = aside;
        return B_OK;
    }
    return B_FILE_EXISTS;
}
