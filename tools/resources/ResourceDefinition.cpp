/*
 * Turns the text of a resource definition into a list of ResourceItem records with their data
 * bytes already encoded. ParseResourceDefinition empties the caller's list and runs one
 * DefinitionParser over the text. The parser reads a line, splits it into tokens, checks the type,
 * id and name and then encodes the value; an icon pulls further lines from the same input until
 * its closing brace. The first error is kept in fError, which stops further reading, and a failed
 * parse leaves the list empty.
 */
#include "ResourceDefinition.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "ScriptingNotation.h"

namespace BPrivate {

namespace {

// Five 4-byte numbers, a 64-byte text and a 256-byte text: 20 + 64 + 256 = 340.
const size_t kVersionInfoSize = 340;

// The kind is kept because the quotes are gone from the text: a quoted "12" is a kQuoted token and
// cannot pass as the number 12.
struct Token
{
    enum Kind
    {
        kWord,
        kQuoted,
        kType
    };
    Kind kind;
    std::string text;
};

// Serves one parse only, as the stream is consumed and fError is not reset. The item list belongs
// to the caller and must outlive the parser. The bool helpers return false only once _Fail has
// recorded a message, except _NextLine, which is also false at the end of the input.
class DefinitionParser
{
public:
    DefinitionParser(const std::string& text, std::vector<ResourceItem>* items)
        : fInput(text), fItems(items), fLine(0)
    {
    }

    status_t Parse(std::string* error);

private:
    bool _Fail(const std::string& message);
    bool _Tokenize(const std::string& line, std::vector<Token>* tokens);
    bool _ParseResource(const std::vector<Token>& tokens);
    bool _ParseType(const Token& token, type_code* type);
    bool _ParseInteger(const Token& token, int64 minimum, int64 maximum, int64* value);
    bool _ParseValue(const std::vector<Token>& tokens, size_t start, std::vector<uint8>* data);
    bool _ParseVersion(const std::vector<Token>& tokens, size_t start, std::vector<uint8>* data);
    bool _ParseIcon(const std::vector<Token>& tokens, size_t start, std::vector<uint8>* data);
    bool _NextLine(std::vector<Token>* tokens);

    std::istringstream fInput;
    std::vector<ResourceItem>* fItems;
    // The line read last, counted from 1. It advances inside an icon too, so an error there names
    // the faulty row and not the resource line.
    int fLine;
    std::string fError;
};

// Writes the lowest byte first on any host: 0x1234 in 4 bytes gives 34 12 00 00. A negative number
// arrives in two's complement, so an int32 of -2 gives fe ff ff ff.
void AppendNumber(std::vector<uint8>* data, uint64 value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        data->push_back((value >> (8 * i)) & 0xff);
}

status_t DefinitionParser::Parse(std::string* error)
{
    std::vector<Token> tokens;
    while (_NextLine(&tokens)) {
        if (tokens.empty())
            continue;
        if (!_ParseResource(tokens))
            break;
    }
    // The loop ends both at the end of the text and on an error; fError alone tells which it was.
    // Items parsed before the error are dropped.
    if (!fError.empty()) {
        if (error != NULL)
            *error = fError;
        fItems->clear();
        return B_BAD_VALUE;
    }
    return B_OK;
}

// Keeps the first message, so that a later one, such as that of an unclosed icon after a bad line,
// cannot hide the cause. Returns false so that callers can fail in one statement.
bool DefinitionParser::_Fail(const std::string& message)
{
    if (fError.empty())
        fError = std::to_string(fLine) + ": " + message;
    return false;
}

// False at the end of the input or after an error.
bool DefinitionParser::_NextLine(std::vector<Token>* tokens)
{
    tokens->clear();
    if (!fError.empty())
        return false;
    std::string line;
    if (!std::getline(fInput, line))
        return false;
    fLine++;
    return _Tokenize(line, tokens);
}

// The first character of a token decides its kind. A quote or # ends a word just as a blank does,
// so 12#x is the word 12 and a comment, while # inside quotes is plain text. After a failure the
// list may hold the tokens found so far, which callers must not use.
bool DefinitionParser::_Tokenize(const std::string& line, std::vector<Token>* tokens)
{
    size_t position = 0;
    while (position < line.size()) {
        char c = line[position];
        // Taking \r as a blank lets files with CRLF line ends parse, since getline removes only
        // the \n.
        if (c == ' ' || c == '\t' || c == '\r') {
            position++;
        } else if (c == '#') {
            break;
        } else if (c == '\'') {
            size_t end = line.find('\'', position + 1);
            if (end == std::string::npos)
                return _Fail("unterminated type code");
            tokens->push_back({Token::kType, line.substr(position + 1, end - position - 1)});
            position = end + 1;
        } else if (c == '"') {
            std::string text;
            position++;
            while (true) {
                if (position >= line.size())
                    return _Fail("unterminated text");
                char next = line[position++];
                if (next == '"')
                    break;
                if (next != '\\') {
                    text += next;
                    continue;
                }
                if (position >= line.size())
                    return _Fail("unterminated text");
                char escape = line[position++];
                if (escape == '\\' || escape == '"')
                    text += escape;
                else if (escape == 'n')
                    text += '\n';
                else if (escape == 't')
                    text += '\t';
                else if (escape == 'x' && position + 1 < line.size() &&
                         HexDigitValue(line[position]) >= 0 &&
                         HexDigitValue(line[position + 1]) >= 0) {
                    // Both digits were checked in the condition: \x41 gives 4 * 16 + 1 = 65, the
                    // letter A. With fewer than two hex digits the escape is reported as unknown.
                    text += static_cast<char>(HexDigitValue(line[position]) * 16 +
                                              HexDigitValue(line[position + 1]));
                    position += 2;
                } else
                    return _Fail(std::string("unknown escape \\") + escape);
            }
            tokens->push_back({Token::kQuoted, text});
        } else {
            size_t end = line.find_first_of(" \t\r#'\"", position);
            if (end == std::string::npos)
                end = line.size();
            tokens->push_back({Token::kWord, line.substr(position, end - position)});
            position = end;
        }
    }
    return true;
}

// 'MIMS' becomes 0x4d494d53, with the first character in the highest byte. Written as that number
// it is the same type, also for the duplicate check.
bool DefinitionParser::_ParseType(const Token& token, type_code* type)
{
    if (token.kind == Token::kType) {
        if (token.text.size() != 4)
            return _Fail("a type code has four characters");
        *type = 0;
        // Without the cast to uint8, a character from 0x80 up could be sign-extended and overwrite
        // the bytes before it.
        for (char c : token.text)
            *type = (*type << 8) | static_cast<uint8>(c);
        return true;
    }
    int64 value;
    if (!_ParseInteger(token, 0, 0xffffffffLL, &value))
        return false;
    *type = static_cast<type_code>(value);
    return true;
}

bool DefinitionParser::_ParseInteger(const Token& token, int64 minimum, int64 maximum, int64* value)
{
    if (token.kind != Token::kWord || token.text.empty())
        return _Fail("a number was expected");
    errno = 0;
    char* end;
    // Base 0 takes the notation from the prefix: 0x10 is 16 and 010 is 8. A number too big for 64
    // bits comes back clamped and could pass the int64 range check, so errno, cleared beforehand,
    // has to catch it.
    long long parsed = strtoll(token.text.c_str(), &end, 0);
    if (*end != '\0' || errno != 0)
        return _Fail("\"" + token.text + "\" is not a number");
    if (parsed < minimum || parsed > maximum)
        return _Fail(token.text + " is out of range");
    *value = parsed;
    return true;
}

bool DefinitionParser::_ParseResource(const std::vector<Token>& tokens)
{
    if (tokens[0].kind != Token::kWord || tokens[0].text != "resource")
        return _Fail("a line starts with \"resource\"");
    if (tokens.size() < 5)
        return _Fail("resource TYPE ID NAME KIND VALUE... expected");
    ResourceItem item;
    int64 id;
    if (!_ParseType(tokens[1], &item.type) || !_ParseInteger(tokens[2], INT32_MIN, INT32_MAX, &id))
        return false;
    item.id = static_cast<int32>(id);
    if (tokens[3].kind != Token::kQuoted)
        return _Fail("the name is a quoted text");
    item.name = tokens[3].text;
    // A NUL can get in through the escape \x00 and would cut the name short wherever it is read as
    // a C string.
    if (item.name.size() > kMaxResourceNameLength || item.name.find('\0') != std::string::npos)
        return _Fail("the name is longer than 255 bytes or holds a NUL");
    // An id has to be unique within its type only: 'MIMS' 1 and 'APPF' 1 can stand together.
    for (const ResourceItem& other : *fItems) {
        if (other.type == item.type && other.id == item.id)
            return _Fail("a resource of this type has this id already");
    }
    // Index 4 is the value's kind, which the size check above guarantees. The item joins the list
    // only after its value is complete.
    if (!_ParseValue(tokens, 4, &item.data))
        return false;
    fItems->push_back(std::move(item));
    return true;
}

bool DefinitionParser::_ParseValue(const std::vector<Token>& tokens, size_t start,
                                   std::vector<uint8>* data)
{
    const std::string& kind = tokens[start].text;
    size_t values = tokens.size() - start - 1;
    if (tokens[start].kind != Token::kWord)
        return _Fail("a value kind was expected");
    if (kind == "version")
        return _ParseVersion(tokens, start + 1, data);
    if (kind == "icon")
        return _ParseIcon(tokens, start + 1, data);
    if (kind == "bytes") {
        // The words run together, so 00ff 10 20 gives the four bytes 00 ff 10 20, but a digit pair
        // may not be split between words. With no words the resource is empty.
        for (size_t i = start + 1; i < tokens.size(); i++) {
            const std::string& word = tokens[i].text;
            if (tokens[i].kind != Token::kWord || word.size() % 2 != 0)
                return _Fail("bytes are pairs of hex digits");
            for (size_t digit = 0; digit < word.size(); digit += 2) {
                int high = HexDigitValue(word[digit]);
                int low = HexDigitValue(word[digit + 1]);
                if (high < 0 || low < 0)
                    return _Fail("bytes are pairs of hex digits");
                data->push_back(high * 16 + low);
            }
        }
        return true;
    }
    if (values != 1)
        return _Fail(kind + " takes one value");
    const Token& value = tokens[start + 1];
    int64 number;
    if (kind == "string") {
        if (value.kind != Token::kQuoted)
            return _Fail("a string is a quoted text");
        data->assign(value.text.begin(), value.text.end());
        data->push_back(0);
    } else if (kind == "int32") {
        if (!_ParseInteger(value, INT32_MIN, INT32_MAX, &number))
            return false;
        AppendNumber(data, static_cast<uint64>(number), 4);
    } else if (kind == "uint32") {
        if (!_ParseInteger(value, 0, 0xffffffffLL, &number))
            return false;
        AppendNumber(data, static_cast<uint64>(number), 4);
    } else if (kind == "int64") {
        if (!_ParseInteger(value, INT64_MIN, INT64_MAX, &number))
            return false;
        AppendNumber(data, static_cast<uint64>(number), 8);
    } else if (kind == "bool") {
        if (value.kind != Token::kWord || (value.text != "true" && value.text != "false"))
            return _Fail("a bool is true or false");
        data->push_back(value.text == "true" ? 1 : 0);
    } else
        return _Fail("unknown value kind \"" + kind + "\"");
    return true;
}

bool DefinitionParser::_ParseVersion(const std::vector<Token>& tokens, size_t start,
                                     std::vector<uint8>* data)
{
    if (tokens.size() - start != 7)
        return _Fail("version MAJOR MIDDLE MINOR VARIETY INTERNAL \"short\" \"long\" expected");
    for (size_t i = start; i < start + 5; i++) {
        int64 number;
        if (!_ParseInteger(tokens[i], 0, 0xffffffffLL, &number))
            return false;
        AppendNumber(data, static_cast<uint64>(number), 4);
    }
    const size_t textSizes[2] = {64, 256};
    for (int i = 0; i < 2; i++) {
        const Token& text = tokens[start + 5 + i];
        if (text.kind != Token::kQuoted)
            return _Fail("the version texts are quoted");
        // At most 63 and 255 bytes are accepted, so the zero fill leaves a NUL behind each text.
        if (text.text.size() >= textSizes[i])
            return _Fail("a version text is too long");
        size_t offset = data->size();
        data->resize(offset + textSizes[i], 0);
        memcpy(data->data() + offset, text.text.data(), text.text.size());
    }
    // The system version record that follows the application's is all zero.
    data->resize(2 * kVersionInfoSize, 0);
    return true;
}

// Reads on to the closing brace from the shared input, so Parse resumes after the block. A color
// line must come before the rows that use it; a later one for the same character changes only the
// rows below it.
bool DefinitionParser::_ParseIcon(const std::vector<Token>& tokens, size_t start,
                                  std::vector<uint8>* data)
{
    int64 width;
    int64 height;
    if (tokens.size() - start != 3 || tokens[start + 2].text != "{" ||
        tokens[start + 2].kind != Token::kWord)
        return _Fail("icon WIDTH HEIGHT { expected");
    if (!_ParseInteger(tokens[start], 1, 256, &width) ||
        !_ParseInteger(tokens[start + 1], 1, 256, &height))
        return false;

    std::map<char, uint8> colors;
    std::vector<Token> line;
    int64 rows = 0;
    while (_NextLine(&line)) {
        if (line.empty())
            continue;
        if (line[0].kind == Token::kWord && line[0].text == "}") {
            if (line.size() != 1)
                return _Fail("nothing follows }");
            if (rows != height)
                return _Fail("the icon has " + std::to_string(rows) + " rows, not " +
                             std::to_string(height));
            return true;
        }
        if (line[0].kind == Token::kWord && line[0].text == "color") {
            int64 index;
            if (line.size() != 3 || line[1].text.size() != 1 || line[1].kind != Token::kWord)
                return _Fail("color CHARACTER INDEX expected");
            if (!_ParseInteger(line[2], 0, 255, &index))
                return false;
            colors[line[1].text[0]] = static_cast<uint8>(index);
        } else if (line[0].kind == Token::kWord && line[0].text == "row") {
            if (line.size() != 2 || line[1].kind != Token::kQuoted)
                return _Fail("row \"PIXELS\" expected");
            if (static_cast<int64>(line[1].text.size()) != width)
                return _Fail("a row is " + std::to_string(width) + " pixels wide");
            // A surplus row is refused before its pixels are added, while missing rows show only
            // at the brace. With the width check this makes the data exactly width * height bytes.
            if (++rows > height)
                return _Fail("more rows than the icon's height");
            for (char pixel : line[1].text) {
                auto color = colors.find(pixel);
                if (color == colors.end())
                    return _Fail(std::string("no color for '") + pixel + "'");
                data->push_back(color->second);
            }
        } else
            return _Fail("color, row or } expected");
    }
    // Reached at the end of the text or after a line that did not tokenize; in that second case
    // _Fail keeps the earlier message.
    return _Fail("the icon is not closed with }");
}

} // namespace

// A NULL list is refused before anything is written, *error included. error itself may be NULL.
status_t ParseResourceDefinition(const std::string& text, std::vector<ResourceItem>* items,
                                 std::string* error)
{
    if (items == NULL)
        return B_BAD_VALUE;
    items->clear();
    DefinitionParser parser(text, items);
    return parser.Parse(error);
}

} // namespace BPrivate
