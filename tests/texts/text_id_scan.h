#pragma once
// Which catalogue ids the program's sources ask for, found by reading the sources.
//
// The sources are read as C++ tokens: comments, string and character literals and
// preprocessor lines are left out, so a number in a comment, a text or a macro's body is
// never taken for an id. What the scan follows:
//
// - The text routines: LangText(language, id) and every function or lambda that hands an
//   `int` parameter of its own to the id of a text routine (a window's Text(id), a T(id)
//   lambda, NamedNote(language, one, several, ...), ...), found again and again until no new
//   one turns up. A routine is known by its name and its count of arguments, and only a call
//   not made through an object (`x.Text(...)`) counts, so a member of another class that
//   happens to share the name is not taken for it.
// - Direct uses: the id argument of a call of a text routine when it is a number, or a
//   choice between numbers (`c ? 3316 : 3317`).
// - Families: an id argument of the form `number + offset` (`T(2312 + i)`). When a `for`
//   loop with number bounds just before the call runs the offset, the ids it reaches are
//   uses; otherwise the base is reported as a family, whose extent the caller must know.
// - Indirect uses, through the names that id arguments are read from (`Text(e.id)`,
//   `LangText(language, kHeadings[c])`, `Text(design_.captionId)`) and the functions that
//   give them (`LangText(language, ReactionCoverTextId(cover))`):
//     the numbers assigned to such a name (`d.captionId = 35`, `int captionId = 21`,
//       `constexpr int kTextSaved = 2106`), also as a list (`headerIds = {3313, 3314}`,
//       `constexpr int kHeadings[6] = {0, 1300, ...}`);
//     the numbers a `for` loop over such a name runs through (`for (int id : {2323, 23231})`,
//       `for (int id = 210400; id <= 210411; ++id)`), and the names of the lists a range
//       loop over such a name runs through (`for (int id : kIds)`: `kIds` is one such name);
//     the enumerators of such a name (`enum { kTitle = 2106 }`), as any name given a number;
//     the numbers such a function returns;
//     the rows of tables of a struct with such an `int` member: the member's place in each
//       brace row (`{"File_IO", 10}` of a struct {name, id}), also in tables nested in a row
//       and in the table an unnamed struct is defined for (`const struct {...} rows[] = ...`).
//
// What it does not follow (an id that reaches a text routine another way is not seen, and
// a catalogue entry used only that way reads as unused): ids built by a macro, numbers
// passed through a function parameter that is not an `int`, arithmetic other than a base
// plus an offset, and an enumerator of a scoped enum reached through a cast
// (`static_cast<int>(Id::Title)`).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace text_id_scan {

// Where an id was found: the file (relative to the source root) and how.
struct Place {
  std::string file;
  std::string how;
};

struct Result {
  std::map<int, std::vector<Place>> direct;    // numbers handed to a text routine
  std::map<int, std::vector<Place>> indirect;  // numbers that reach one through a name, table, loop or function
  std::map<int, std::vector<Place>> families;  // bases of `base + offset` ids whose offsets were not followed
  std::set<std::string> routines;              // the text routines found, as "name/arguments"
  std::size_t files = 0;                       // source files read
};

// Reads every .cpp and .h file under `root`/`folder` for each of `folders`.
Result Scan(const std::filesystem::path& root, const std::vector<std::string>& folders);

}  // namespace text_id_scan
