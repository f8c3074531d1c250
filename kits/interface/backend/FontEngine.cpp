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
#include <vector>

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
// state, fontconfig's use (initialised and finished again while resolving, set up once more
// for the first character the kit's faces lack) and FreeType's library, which makes faces
// one at a time. The faces and scaled fonts it hands out are Cairo's, which locks them
// itself: they are used without the engine's lock, and never freed.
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
    std::map<std::pair<cairo_font_face_t*, float>, cairo_scaled_font_t*> scaled;

    // Only text with a character the kit's faces lack fills these. Fontconfig then stays
    // set up: such text tends to bring more such characters.
    bool fallbackReady = false;
    FcFontSet* fallbackOrder[kFontFaceCount] = {};
    // The answer for each kit face and character asked so far; NULL when no font has it.
    std::map<std::pair<int32, uint32>, cairo_font_face_t*> fallbacks;
    std::map<std::pair<std::string, int>, cairo_font_face_t*> fallbackFaces;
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
    // The files are all the kit needs: let fontconfig free its configuration again. Only a
    // character the kit's fonts lack calls into fontconfig after this (_FallbackOrder());
    // Cairo never may, or it would be set up all over for text the kit's fonts cover.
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

// A Cairo face that owns the FreeType face, or NULL.
cairo_font_face_t* _WrapFace(FT_Face face)
{
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, _DestroyFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return NULL;
    }
    return cairoFace;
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
    cairo_font_face_t* cairoFace = _WrapFace(face);
    return cairoFace != NULL ? cairoFace : cairo_user_font_face_create();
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

float _ValidSize(float size)
{
    return size > 0 && size <= 1000 ? size : 10;
}

// Called with the engine locked, after the fonts are resolved.
cairo_scaled_font_t* _ScaledFontLocked(Engine& engine, cairo_font_face_t* fontFace, float size)
{
    auto found = engine.scaled.find({fontFace, size});
    if (found != engine.scaled.end())
        return found->second;
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_create(fontFace, &fontMatrix, &identity, engine.options);
    engine.scaled[{fontFace, size}] = scaled;
    return scaled;
}

cairo_scaled_font_t* _ScaledFont(int32 face, float size)
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    // The face resolves the fonts, options included: take it first.
    cairo_font_face_t* fontFace = _Face(engine, face);
    return _ScaledFontLocked(engine, fontFace, _ValidSize(size));
}

cairo_scaled_font_t* _ScaledFont(cairo_font_face_t* fontFace, float size)
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    _Resolve(engine);
    return _ScaledFontLocked(engine, fontFace, _ValidSize(size));
}

// Every installed font, closest to the kit's face first (fontconfig's own aliases make a
// sans follow a sans and a mono a mono, and keep the weight); sorted once per face.
FcFontSet* _FallbackOrder(Engine& engine, int32 face)
{
    if (!engine.fallbackReady)
        engine.fallbackReady = FcInit();
    if (!engine.fallbackReady)
        return NULL;
    if (engine.fallbackOrder[face] != NULL)
        return engine.fallbackOrder[face];
    FcPattern* pattern = FcNameParse((const FcChar8*)kFontPatterns[face]);
    if (pattern == NULL)
        return NULL;
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    engine.fallbackOrder[face] = FcFontSort(NULL, pattern, FcFalse, NULL, &result);
    FcPatternDestroy(pattern);
    return engine.fallbackOrder[face];
}

// The face of a font file, made once however many characters it gives.
cairo_font_face_t* _FallbackFace(Engine& engine, const char* path, int index)
{
    auto key = std::make_pair(std::string(path), index);
    auto found = engine.fallbackFaces.find(key);
    if (found != engine.fallbackFaces.end())
        return found->second;
    FT_Face face = _NewFace(engine.library, path, index);
    cairo_font_face_t* cairoFace = face != NULL ? _WrapFace(face) : NULL;
    if (cairoFace != NULL)
        engine.fallbackFaces[key] = cairoFace;
    return cairoFace;
}

// The first font in the face's order that has the character and that FreeType can load.
cairo_font_face_t* _FindFallback(Engine& engine, int32 face, uint32 code)
{
    FcFontSet* fonts = _FallbackOrder(engine, face);
    for (int i = 0; fonts != NULL && i < fonts->nfont; i++) {
        FcCharSet* characters = NULL;
        FcChar8* file = NULL;
        int index = 0;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, code) ||
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        cairo_font_face_t* found = _FallbackFace(engine, (const char*)file, index);
        if (found != NULL)
            return found;
    }
    return NULL;
}

// The face to draw a character with that the kit's face has no glyph for, or NULL.
cairo_font_face_t* _Fallback(int32 face, uint32 code)
{
    Engine& engine = _Engine();
    std::lock_guard<PlainMutex> guard(engine.lock);
    _Resolve(engine);
    auto key = std::make_pair(face, code);
    auto found = engine.fallbacks.find(key);
    if (found != engine.fallbacks.end())
        return found->second;
    cairo_font_face_t* fallback = _FindFallback(engine, face, code);
    engine.fallbacks[key] = fallback;
    return fallback;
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

// The character at text, valid UTF-8 of length bytes.
uint32 _CodePoint(const unsigned char* text, int32 length)
{
    if (length == 1)
        return text[0];
    uint32 code = text[0] & (0x7f >> length);
    for (int32 i = 1; i < length; i++)
        code = (code << 6) | (text[i] & 0x3f);
    return code;
}

void _AddToRuns(std::vector<FontRun>* runs, cairo_font_face_t* face, int32 offset, int32 length)
{
    if (!runs->empty() && runs->back().face == face)
        runs->back().length += length;
    else
        runs->push_back(FontRun{offset, length, face, 0});
}

// Splits text by the face each character is drawn with, given the kit's glyphs for it
// (Cairo makes one glyph a character, glyph 0 where the face has none).
void _SplitByFace(int32 face, const char* text, const cairo_glyph_t* glyphs, int glyphCount,
                  cairo_font_face_t* ownFace, std::vector<FontRun>* runs)
{
    const unsigned char* bytes = (const unsigned char*)text;
    int32 position = 0;
    for (int32 i = 0; text[position] != 0; i++) {
        int32 length = _SequenceLength(bytes + position, 4);
        if (length == 0)
            length = 1;
        cairo_font_face_t* drawnWith = ownFace;
        if (i < glyphCount && glyphs[i].index == 0) {
            cairo_font_face_t* fallback = _Fallback(face, _CodePoint(bytes + position, length));
            if (fallback != NULL)
                drawnWith = fallback;
        }
        _AddToRuns(runs, drawnWith, position, length);
        position += length;
    }
}

double _RunAdvance(cairo_font_face_t* face, float size, const char* text, const FontRun& run)
{
    std::string part(text + run.offset, run.length);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(_ScaledFont(face, size), part.c_str(), &extents);
    return extents.x_advance;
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

void FontTextRuns(int32 face, float size, const char* text, std::vector<FontRun>* runs)
{
    runs->clear();
    if (face < 0 || face >= kFontFaceCount)
        face = kPlainFontFace;
    cairo_scaled_font_t* scaled = _ScaledFont(face, size);
    cairo_font_face_t* ownFace = cairo_scaled_font_get_font_face(scaled);
    cairo_glyph_t* glyphs = NULL;
    int glyphCount = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text, -1, &glyphs, &glyphCount, NULL, NULL,
                                         NULL) != CAIRO_STATUS_SUCCESS) {
        glyphCount = 0;
    }
    bool covered = true;
    for (int i = 0; i < glyphCount && covered; i++)
        covered = glyphs[i].index != 0;
    if (covered) {
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, glyphs, glyphCount, &extents);
        runs->push_back(FontRun{0, (int32)strlen(text), ownFace, extents.x_advance});
    } else {
        _SplitByFace(face, text, glyphs, glyphCount, ownFace, runs);
        for (FontRun& run : *runs)
            run.advance = _RunAdvance(run.face, size, text, run);
    }
    cairo_glyph_free(glyphs);
}

float FontTextWidth(int32 face, float size, const char* text)
{
    std::vector<FontRun> runs;
    FontTextRuns(face, size, text, &runs);
    double width = 0;
    for (const FontRun& run : runs)
        width += run.advance;
    return (float)width;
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
