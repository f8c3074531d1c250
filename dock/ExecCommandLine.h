// An Exec line of a desktop entry as the arguments of a program, by the Desktop Entry
// Specification's rules, for starting the program without a shell: the line comes from a
// file anyone may have written, so nothing in it ("; rm", "$(...)", "|", "`...`") may mean
// more than the text of an argument.
//
// Arguments are separated by spaces, tabs or newlines; double quotes make one argument of
// what they enclose, inside them "\"", "\`", "\$" and "\\" stand for the second character,
// and outside them a backslash takes the next character as it is. The field codes that a
// launcher fills with files, URLs, the icon, the name or the entry's location (%f %F %u %U
// %i %c %k) and the deprecated ones (%d %D %n %N %v %m) are removed: the dock's menu starts
// programs with nothing to open. "%%" is a percent sign. An argument that held nothing but
// field codes is left out; "" stays an empty argument.
#ifndef EXEC_COMMAND_LINE_H
#define EXEC_COMMAND_LINE_H

#include <string>
#include <vector>

#include <SupportDefs.h>

class ExecCommandLine
{
public:
    // B_BAD_VALUE, with *arguments emptied, for a quote left open, a field code the
    // Desktop Entry rules do not know, a '%' at the end, or a line without a program.
    static status_t Parse(const std::string& exec, std::vector<std::string>* arguments);

private:
    static bool _IsRemovedFieldCode(char code);
};

#endif // EXEC_COMMAND_LINE_H
