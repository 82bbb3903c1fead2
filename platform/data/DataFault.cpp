#include "platform/data/DataFault.h"

#include "platform/data/Printable.h"

std::string DataFault::Message() const {
    // A field path ends in a key; an empty one would leave nothing to read.
    std::string shownField = Printable(field);
    if (shownField.empty() || shownField.back() == '.') shownField += "\"\"";
    return Printable(file) + ": " + shownField + ": " + Printable(fault);
}
