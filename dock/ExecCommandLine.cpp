/*
 * Splits a command line into arguments in one pass, expanding nothing. Parse looks at each
 * character together with the one after it and gathers text in one buffer, while two flags record
 * whether an argument has begun and whether a quote is open. The arguments stand only if the whole
 * line passes.
 */
#include "ExecCommandLine.h"

#include <cstring>

#include <Errors.h>

status_t ExecCommandLine::Parse(const std::string& exec, std::vector<std::string>* arguments)
{
    if (arguments == NULL)
        return B_BAD_VALUE;
    arguments->clear();

    std::string argument;
    // True once the argument has a character or a quote, so that "" is kept and a lone
    // field code is not.
    bool started = false;
    bool quoted = false;
    for (size_t i = 0; i < exec.size(); i++) {
        char c = exec[i];
        bool hasNext = i + 1 < exec.size();
        char next = hasNext ? exec[i + 1] : '\0';
        // Tested before the quote state, so field codes are dropped inside quotes too: foo "%U"
        // gives foo and an empty argument.
        if (c == '%') {
            if (next == '%') {
                argument += '%';
                started = true;
            } else if (!hasNext || !_IsRemovedFieldCode(next)) {
                arguments->clear();
                return B_BAD_VALUE;
            }
            i++;
        } else if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && hasNext && strchr("\"`$\\", next) != NULL) {
                argument += next;
                i++;
            } else {
                argument += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (started)
                arguments->push_back(argument);
            argument.clear();
            started = false;
        } else if (c == '"') {
            quoted = true;
            started = true;
        } else if (c == '\\' && hasNext) {
            argument += next;
            started = true;
            i++;
        } else {
            argument += c;
            started = true;
        }
    }
    if (started)
        arguments->push_back(argument);
    // An empty first argument is refused as well, since it names no program: "" foo fails, while
    // foo "" passes with two arguments.
    if (quoted || arguments->empty() || arguments->front().empty()) {
        arguments->clear();
        return B_BAD_VALUE;
    }
    return B_OK;
}

bool ExecCommandLine::_IsRemovedFieldCode(char code)
{
    return code != '\0' && strchr("fFuUickdDnNvm", code) != NULL;
}
