#pragma once
// Numbers of the loads windows typed into their edits, and the heading of their value column: a vector number, which
// must name an entry of the vector table, and a count of records in use, which is never negative and is cut to the
// records there are. Anything else is refused (ConversionError with the message that names the field), so that nothing
// outside the tables is ever stored.
#include <string>
#include <string_view>

// A vector number 0-500; `what` names the field in the message.
int ParseVectorNumber(std::string_view text, const std::string& what, int language);

// A count 0 .. capacity (a larger one is taken as capacity); a negative count is refused.
int ParseRecordCount(std::string_view text, int capacity, const std::string& what, int language);

// Heading of a value column: "<title>, <unit>", the unit without the blanks that pad it in the
// unit table, so that the heading takes no more room than it shows.
std::string ValueColumnHeader(const std::string& title, const std::string& unit);
