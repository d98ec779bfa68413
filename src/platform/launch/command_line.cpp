// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

namespace platform {

namespace {

// The toolkit's own options, taken by it when the application object is made: never "unknown".
const char* const kToolkitOptionsWithValue[] = {"platform",        "platformpluginpath",
                                                "platformtheme",   "plugin",
                                                "qwindowgeometry", "geometry",
                                                "qwindowicon",     "icon",
                                                "qwindowtitle",    "title",
                                                "display",         "style",
                                                "stylesheet",      "session",
                                                "qwindowscreen",   "screen"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

bool ParsedCommandLine::has(const char* name) const {
    return std::find(given.begin(), given.end(), name) != given.end();
}

ParsedCommandLine parseCommandLine(int argc, char** argv, const std::vector<CommandLineSwitch>& switches) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // "-platform xcb" is one option, as the toolkit reads it, not the letters p, l, a, …
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandLineSwitch& s : switches) {
        QStringList names{QString::fromLatin1(s.name)};
        if (s.letter) names << QString(QLatin1Char(s.letter));
        parser.addOption(QCommandLineOption(names));
    }
    for (const char* name : kToolkitOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kToolkitFlags) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    ParsedCommandLine parsed;
    // A malformed line (a toolkit option without its value) still starts the program: what could be
    // read counts, the rest is reported as unknown.
    parser.parse(arguments);
    for (const CommandLineSwitch& s : switches)
        if (parser.isSet(QString::fromLatin1(s.name))) parsed.given.emplace_back(s.name);
    for (const QString& name : parser.unknownOptionNames())
        parsed.unknown.push_back((name.size() == 1 ? "-" : "--") + name.toStdString());
    for (const QString& positional : parser.positionalArguments())
        parsed.unknown.push_back(positional.toStdString());
    return parsed;
}

}  // namespace platform
