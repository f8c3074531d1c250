// Resolving the kit's fonts: a cache file under $XDG_CACHE_HOME names the font files and
// their modification times; only when it is missing or stale is fontconfig asked, which
// costs far more than loading the three files directly.
//
// The platform's programs were laid out for a sans with Helvetica's metrics: a label that
// fits its frame there fits here only in a font of the same widths. Liberation Sans is
// metric-compatible with Helvetica and Arial, and Liberation Mono with Courier, which the
// platform's fixed font also follows.
#include "CairoFonts.h"
#include <PlainMutex.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace BPrivate {

namespace {

const char* const kFontPatterns[kFontFaceCount] = {
    "Liberation Sans:style=Regular",
    "Liberation Sans:style=Bold",
    "Liberation Mono:style=Regular",
};
const char* const kCacheName = "vantrel-fonts-1";

// The cache's first line: what was asked of fontconfig. A cache written for other fonts is
// stale even though every file it names is still there.
std::string _CacheKey()
{
    std::string key = "fonts";
    for (const char* pattern : kFontPatterns)
        key = key + " \"" + pattern + "\"";
    return key;
}

bool _ReadLine(FILE* file, std::string* line)
{
    char buffer[4096];
    if (fgets(buffer, sizeof(buffer), file) == NULL)
        return false;
    *line = buffer;
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r'))
        line->pop_back();
    return true;
}

struct FaceFile
{
    std::string path;
    int index = 0;
    long long modified = 0;
};

// Shared by every thread that measures or draws text. The lock guards the engine's own
// state, fontconfig's use (initialised and finished again while resolving) and FreeType's
// library, which makes faces one at a time. The faces and scaled fonts it hands out are
// Cairo's, which locks them itself: they are used without the engine's lock, and never freed.
struct Engine
{
    PlainMutex lock;
    bool resolved = false;
    bool askedFontconfig = false;
    std::string cachePath;
    FT_Library library = NULL;
    FaceFile files[kFontFaceCount];
    cairo_font_face_t* faces[kFontFaceCount] = {};
    cairo_font_options_t* options = NULL;
    std::map<std::pair<int32, float>, cairo_scaled_font_t*> scaled;
};

Engine& _Engine()
{
    static Engine* sEngine = new Engine;
    return *sEngine;
}

long long _ModificationTime(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return -1;
    return (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
}

std::string _CachePath()
{
    const char* base = getenv("XDG_CACHE_HOME");
    std::string directory;
    if (base != NULL && base[0] == '/') {
        directory = base;
    } else {
        const char* home = getenv("HOME");
        if (home == NULL || home[0] != '/')
            return std::string();
        directory = std::string(home) + "/.cache";
    }
    mkdir(directory.c_str(), 0700);
    return directory + "/" + kCacheName;
}

// A face's line: index, modification time, path. False for a line of another shape or
// for a file that has changed since.
bool _ParseFaceLine(const std::string& line, FaceFile* face)
{
    const char* text = line.c_str();
    char* end = NULL;
    long index = strtol(text, &end, 10);
    if (end == text || *end != ' ' || index < 0)
        return false;
    const char* timeStart = end + 1;
    long long modified = strtoll(timeStart, &end, 10);
    if (end == timeStart || *end != ' ')
        return false;
    std::string path(end + 1);
    if (path.empty() || path[0] != '/' || _ModificationTime(path) != modified)
        return false;
    face->path = path;
    face->index = (int)index;
    face->modified = modified;
    return true;
}

bool _ReadCache(const std::string& path, FaceFile* files)
{
    FILE* file = fopen(path.c_str(), "r");
    if (file == NULL)
        return false;
    std::string line;
    bool valid = _ReadLine(file, &line) && line == _CacheKey();
    for (int32 i = 0; i < kFontFaceCount && valid; i++)
        valid = _ReadLine(file, &line) && _ParseFaceLine(line, &files[i]);
    fclose(file);
    return valid;
}

void _WriteCache(const std::string& path, const FaceFile* files)
{
    std::string temporary = path + "." + std::to_string(getpid());
    FILE* file = fopen(temporary.c_str(), "w");
    if (file == NULL)
        return;
    bool ok = fprintf(file, "%s\n", _CacheKey().c_str()) >= 0;
    for (int32 i = 0; i < kFontFaceCount; i++) {
        if (fprintf(file, "%d %lld %s\n", files[i].index, files[i].modified,
                    files[i].path.c_str()) < 0) {
            ok = false;
        }
    }
    if (fclose(file) != 0)
        ok = false;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0)
        unlink(temporary.c_str());
}

// A FreeType face of the file, or NULL when it cannot be loaded.
FT_Face _NewFace(FT_Library library, const std::string& path, int index)
{
    FT_Face face = NULL;
    if (library == NULL || path.empty() || FT_New_Face(library, path.c_str(), index, &face) != 0)
        return NULL;
    return face;
}

// The file of the first font, in fontconfig's order of preference for the pattern, that
// FreeType can load: fontconfig's list may name a file that has been emptied or removed
// since it was made. Sets *first when that is fontconfig's first choice.
bool _FindLoadableFont(FT_Library library, const char* name, FaceFile* face, bool* first)
{
    FcPattern* pattern = FcNameParse((const FcChar8*)name);
    if (pattern == NULL)
        return false;
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Untrimmed: a font that covers no more than a broken one before it is still a font.
    FcFontSet* fonts = FcFontSort(NULL, pattern, FcFalse, NULL, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    for (int i = 0; fonts != NULL && i < fonts->nfont && !found; i++) {
        FcChar8* file = NULL;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        FT_Face loadable = _NewFace(library, (const char*)file, index);
        if (loadable == NULL)
            continue;
        FT_Done_Face(loadable);
        face->path = (const char*)file;
        face->index = index;
        face->modified = _ModificationTime(face->path);
        *first = i == 0;
        found = true;
    }
    if (fonts != NULL)
        FcFontSetDestroy(fonts);
    return found;
}

// Asks fontconfig for every face; true when each is fontconfig's first choice, so that the
// answer may be kept in the cache. A face that none of its fonts can give is left empty.
bool _AskFontconfig(FT_Library library, FaceFile* files)
{
    if (!FcInit())
        return false;
    bool firstChoices = true;
    for (int32 i = 0; i < kFontFaceCount; i++) {
        bool first = false;
        if (!_FindLoadableFont(library, kFontPatterns[i], &files[i], &first))
            files[i] = FaceFile();
        firstChoices = firstChoices && first;
    }
    // The files are all the kit needs: let fontconfig free its configuration again. Nothing
    // may call into fontconfig after this, Cairo included: it would be set up all over.
    FcFini();
    return firstChoices;
}

void _AskFontconfigAndKeep(Engine& engine, const std::string& cache)
{
    engine.askedFontconfig = true;
    bool keep = _AskFontconfig(engine.library, engine.files);
    if (cache.empty())
        return;
    // A second choice is not kept: once the first font is mended, it is taken again.
    if (keep)
        _WriteCache(cache, engine.files);
    else
        unlink(cache.c_str());
}

void _Resolve(Engine& engine)
{
    if (engine.resolved)
        return;
    engine.resolved = true;

    if (FT_Init_FreeType(&engine.library) != 0)
        engine.library = NULL;

    engine.cachePath = _CachePath();
    if (engine.cachePath.empty() || !_ReadCache(engine.cachePath, engine.files))
        _AskFontconfigAndKeep(engine, engine.cachePath);

    engine.options = cairo_font_options_create();
    cairo_font_options_set_antialias(engine.options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(engine.options, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel advances keep string widths integral, as layouts expect.
    cairo_font_options_set_hint_metrics(engine.options, CAIRO_HINT_METRICS_ON);
}

const cairo_user_data_key_t kFaceKey = {0};

void _DestroyFace(void* face)
{
    FT_Done_Face((FT_Face)face);
}

FT_Face _OpenFace(Engine& engine, int32 index)
{
    const FaceFile& file = engine.files[index];
    return _NewFace(engine.library, file.path, file.index);
}

// Never NULL. When no font can be had, an empty face that draws nothing: Cairo's own
// fallback would look the font up through fontconfig, which has been finished.
cairo_font_face_t* _LoadFace(Engine& engine, int32 index)
{
    FT_Face face = _OpenFace(engine, index);
    // The cache's file could not be loaded, though it has not changed: ask again.
    if (face == NULL && !engine.askedFontconfig) {
        _AskFontconfigAndKeep(engine, engine.cachePath);
        face = _OpenFace(engine, index);
    }
    if (face == NULL) {
        fprintf(stderr,
                "%s: no font could be loaded for \"%s\", nor any that fontconfig "
                "offers in its place: its text is not drawn\n",
                program_invocation_short_name, kFontPatterns[index]);
        return cairo_user_font_face_create();
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, _DestroyFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return cairo_user_font_face_create();
    }
    return cairoFace;
}

cairo_font_face_t* _Face(Engine& engine, int32 index)
{
    if (index < 0 || index >= kFontFaceCount)
        index = kPlainFontFace;
    _Resolve(engine);
    if (engine.faces[index] == NULL)
        engine.faces[index] = _LoadFace(engine, index);
    return engine.faces[index];
}

cairo_scaled_font_t* _ScaledFont(int32 face, float size)
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    if (!(size > 0) || size > 1000)
        size = 10;
    auto found = engine.scaled.find({face, size});
    if (found != engine.scaled.end())
        return found->second;
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    // The face resolves the fonts, options included: take it first.
    cairo_font_face_t* fontFace = _Face(engine, face);
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_create(fontFace, &fontMatrix, &identity, engine.options);
    engine.scaled[{face, size}] = scaled;
    return scaled;
}

// Length in bytes of the valid UTF-8 sequence at text (at most available bytes), or 0.
int32 _SequenceLength(const unsigned char* text, int32 available)
{
    unsigned char first = text[0];
    int32 length;
    uint32 minimum;
    if (first < 0x80)
        return 1;
    if ((first & 0xe0) == 0xc0) {
        length = 2;
        minimum = 0x80;
    } else if ((first & 0xf0) == 0xe0) {
        length = 3;
        minimum = 0x800;
    } else if ((first & 0xf8) == 0xf0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (length > available)
        return 0;
    uint32 code = first & (0x7f >> length);
    for (int32 i = 1; i < length; i++) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (text[i] & 0x3f);
    }
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

} // namespace

void SanitizeUTF8(const char* string, int32 length, char** out, int32* outLength)
{
    std::string result;
    result.reserve(length);
    const unsigned char* text = (const unsigned char*)string;
    int32 position = 0;
    while (position < length) {
        if (text[position] == 0)
            break;
        int32 sequence = _SequenceLength(text + position, length - position);
        if (sequence == 0) {
            result += "\xef\xbf\xbd";
            position++;
        } else {
            result.append(string + position, sequence);
            position += sequence;
        }
    }
    *outLength = (int32)result.size();
    *out = (char*)malloc(result.size() + 1);
    if (*out != NULL)
        memcpy(*out, result.c_str(), result.size() + 1);
    else
        *outLength = 0;
}

float FontStringWidth(int32 face, float size, const char* string, int32 length)
{
    if (string == NULL || length <= 0)
        return 0;
    char* text = NULL;
    int32 textLength = 0;
    SanitizeUTF8(string, length, &text, &textLength);
    if (text == NULL)
        return 0;
    float width = FontTextWidth(face, size, text);
    free(text);
    return width;
}

float FontTextWidth(int32 face, float size, const char* text)
{
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(_ScaledFont(face, size), text, &extents);
    return (float)extents.x_advance;
}

void FontGetHeight(int32 face, float size, font_height* height)
{
    if (height == NULL)
        return;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(_ScaledFont(face, size), &extents);
    height->ascent = (float)extents.ascent;
    height->descent = (float)extents.descent;
    float leading = (float)(extents.height - extents.ascent - extents.descent);
    height->leading = leading > 0 ? leading : 0;
}

cairo_font_face_t* FontFace(int32 face)
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    return _Face(engine, face);
}

const cairo_font_options_t* FontOptions()
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    _Resolve(engine);
    return engine.options;
}

} // namespace BPrivate
