#pragma once

#include <string>

// What is wrong with a data file the game cannot start without: the file, the field (its full
// path, "level.spawns[3].name", or "(file)" for the file as a whole) and the fault, worded
// for the designer who will mend it. Loaders throw or return one; the app prints it on
// standard error, shows it in the window and quits with launchFailureStatus.
struct DataFault {
    // Shared by every loader so that scripts can tell a broken data file from a bad option (2).
    static constexpr int launchFailureStatus = 3;

    std::string file;
    std::string field;
    std::string fault;

    // One line: "<file>: <field>: <fault>", unprintable characters escaped (see Printable) and
    // an empty key named as "" ("links.\"\"", not "links.").
    std::string Message() const;
};
