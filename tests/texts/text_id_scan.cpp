#include "tests/texts/text_id_scan.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "tests/support/temp_folder.h"

namespace text_id_scan {
namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<std::string>;

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifier(const std::string& t) {
  return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}
// A plain decimal number that an id can be (no suffix, no sign, at most nine digits).
bool IsNumber(const std::string& t) {
  return !t.empty() && t.size() < 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::set<std::string> kKeywords = {"if",     "for",    "while",         "switch",  "catch",    "return",
                                         "sizeof", "throw",  "static_assert", "alignof", "decltype", "noexcept",
                                         "new",    "delete", "case",          "operator"};

// ---- Tokens ---------------------------------------------------------------------------------

// Skips a string or character literal that starts at s[i] (the quote); returns the index after it.
std::size_t SkipQuoted(const std::string& s, std::size_t i) {
  const char quote = s[i++];
  while (i < s.size() && s[i] != quote && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
  return std::min(s.size(), i + 1);
}

// The C++ tokens of a source text: identifiers, numbers and punctuation; every string or
// character literal becomes one `"` token; comments and preprocessor lines are left out.
Tokens Tokenize(const std::string& s) {
  static const char* const kPairs[] = {"::", "->", "++", "--", "<=", ">=", "==", "!=", "&&",
                                       "||", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "%="};
  Tokens out;
  out.reserve(s.size() / 3);
  const std::size_t n = s.size();
  bool lineStart = true;
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (lineStart && c == '#') {
      while (i < n && s[i] != '\n') i += s[i] == '\\' && i + 1 < n ? 2 : 1;
      continue;
    }
    lineStart = false;
    if (s.compare(i, 2, "//") == 0) {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      i = SkipQuoted(s, i);
      out.push_back("\"");
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < n && std::isdigit(s[i + 1]))) {
      std::size_t j = i;
      while (j < n && (IsIdentChar(s[j]) || s[j] == '.' || s[j] == '\'' ||
                       ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E') && s[i] != '0')))
        ++j;
      out.push_back(s.substr(i, j - i));
      i = j;
      continue;
    }
    if (IsIdentChar(c)) {
      std::size_t j = i;
      while (j < n && IsIdentChar(s[j])) ++j;
      const std::string word = s.substr(i, j - i);
      i = j;
      const bool quoteNext = i < n && (s[i] == '"' || s[i] == '\'');
      if (quoteNext && (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        // A raw string: R"delimiter( ... )delimiter".
        const std::size_t open = s.find('(', i);
        const std::string end = ")" + s.substr(i + 1, open == std::string::npos ? 0 : open - i - 1) + "\"";
        const std::size_t close = open == std::string::npos ? std::string::npos : s.find(end, open);
        i = close == std::string::npos ? n : close + end.size();
        out.push_back("\"");
        continue;
      }
      if (quoteNext && (word == "u8" || word == "u" || word == "U" || word == "L")) continue;  // a literal's prefix
      out.push_back(word);
      continue;
    }
    bool pair = false;
    for (const char* p : kPairs) {
      if (s.compare(i, 2, p) == 0) {
        out.push_back(p);
        i += 2;
        pair = true;
        break;
      }
    }
    if (pair) continue;
    out.push_back(std::string(1, c));
    ++i;
  }
  return out;
}

bool IsOpen(const std::string& t) { return t == "(" || t == "[" || t == "{"; }
bool IsClose(const std::string& t) { return t == ")" || t == "]" || t == "}"; }

// The index of the bracket that closes the one at `open` (the last token when none does).
std::size_t Match(const Tokens& t, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < t.size(); ++i) {
    if (IsOpen(t[i])) ++depth;
    if (IsClose(t[i]) && --depth == 0) return i;
  }
  return t.empty() ? 0 : t.size() - 1;
}

// The index of the bracket that opens the one at `close`.
std::size_t MatchBack(const Tokens& t, std::size_t close) {
  int depth = 0;
  for (std::size_t i = close + 1; i-- > 0;) {
    if (IsClose(t[i])) ++depth;
    if (IsOpen(t[i]) && --depth == 0) return i;
  }
  return 0;
}

Tokens Slice(const Tokens& t, std::size_t from, std::size_t to) {
  return Tokens(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to));
}

// The elements of the list that the bracket at `open` holds, parted by its top-level commas.
// With `angles`, a comma inside template brackets does not part (a parameter list).
std::vector<Tokens> Elements(const Tokens& t, std::size_t open, bool angles = false) {
  const std::size_t close = Match(t, open);
  std::vector<Tokens> out;
  Tokens current;
  int depth = 0;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (IsOpen(t[i]) || (angles && t[i] == "<")) ++depth;
    if (IsClose(t[i]) || (angles && t[i] == ">")) --depth;
    if (t[i] == "," && depth == 0) {
      out.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(t[i]);
    }
  }
  if (!current.empty() || !out.empty()) out.push_back(std::move(current));
  return out;
}

// ---- Expressions ------------------------------------------------------------------------------

// The values an expression can take: the alternatives of its conditional operators, each
// without the parentheses around it.
std::vector<Tokens> Alternatives(Tokens e) {
  while (e.size() >= 2 && e.front() == "(" && Match(e, 0) == e.size() - 1) e = Slice(e, 1, e.size() - 1);
  int depth = 0;
  for (std::size_t k = 0; k < e.size(); ++k) {
    if (IsOpen(e[k])) ++depth;
    if (IsClose(e[k])) --depth;
    if (e[k] != "?" || depth != 0) continue;
    int d = 0, nested = 0;
    for (std::size_t m = k + 1; m < e.size(); ++m) {
      if (IsOpen(e[m])) ++d;
      if (IsClose(e[m])) --d;
      if (d != 0) continue;
      if (e[m] == "?") ++nested;
      if (e[m] == ":" && nested-- == 0) {
        std::vector<Tokens> out = Alternatives(Slice(e, k + 1, m));
        std::vector<Tokens> rest = Alternatives(Slice(e, m + 1, e.size()));
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
      }
    }
  }
  return {e};
}

struct Term {
  enum Kind { Number, Family, Name, Call, Other } kind = Other;
  int number = 0;    // Number, Family (the base)
  std::string name;  // Name, Call; the offset's name of a Family
};

Term Classify(Tokens e) {
  Term term;
  if (e.size() == 1 && IsNumber(e[0])) return {Term::Number, std::stoi(e[0]), {}};
  if (e.size() >= 3 && IsNumber(e[0]) && e[1] == "+") return {Term::Family, std::stoi(e[0]), e.size() == 3 ? e[2] : ""};
  if (e.size() >= 3 && IsNumber(e.back()) && e[e.size() - 2] == "+")
    return {Term::Family, std::stoi(e.back()), e.size() == 3 ? e[0] : ""};
  while (e.size() >= 3 && e.back() == "]") e.resize(MatchBack(e, e.size() - 1));  // a subscript: read the array
  if (e.empty()) return term;
  if (e.size() == 1 && IsIdentifier(e[0])) return {Term::Name, 0, e[0]};
  if (e.size() >= 3 && (e[e.size() - 2] == "." || e[e.size() - 2] == "->") && IsIdentifier(e.back()))
    return {Term::Name, 0, e.back()};
  if (e.back() == ")") {
    const std::size_t open = MatchBack(e, e.size() - 1);
    if (open > 0 && IsIdentifier(e[open - 1]) && kKeywords.count(e[open - 1]) == 0) return {Term::Call, 0, e[open - 1]};
  }
  return term;
}

// The numbers among the values of an expression.
std::vector<int> NumbersOf(const Tokens& e) {
  std::vector<int> out;
  for (const Tokens& a : Alternatives(e)) {
    const Term term = Classify(a);
    if (term.kind == Term::Number) out.push_back(term.number);
  }
  return out;
}

// ---- Functions and structs ----------------------------------------------------------------------

struct Function {
  std::string name;
  std::vector<std::string> intParams;  // the name of each parameter that is an int, else ""
  std::size_t required = 0;            // parameters without a default
  std::size_t bodyOpen = 0, bodyClose = 0;
};

bool IsIntType(Tokens type) {
  type.erase(std::remove(type.begin(), type.end(), "const"), type.end());
  return type == Tokens{"int"} || type == Tokens{"int32_t"} || type == Tokens{"std", "::", "int32_t"};
}

// Every function and named lambda defined in the tokens, with its parameters and body.
std::vector<Function> Functions(const Tokens& t) {
  std::vector<Function> out;
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i] != "(") continue;
    const std::size_t close = Match(t, i);
    std::size_t k = close + 1;
    while (k < t.size() &&
           (t[k] == "const" || t[k] == "noexcept" || t[k] == "override" || t[k] == "final" || t[k] == "mutable"))
      ++k;
    if (k < t.size() && t[k] == "->")
      while (k < t.size() && t[k] != "{" && t[k] != ";") ++k;
    if (k >= t.size() || t[k] != "{") continue;
    Function f;
    if (t[i - 1] == "]") {
      const std::size_t open = MatchBack(t, i - 1);
      if (open < 2 || t[open - 1] != "=" || !IsIdentifier(t[open - 2])) continue;
      f.name = t[open - 2];
    } else if (IsIdentifier(t[i - 1]) && kKeywords.count(t[i - 1]) == 0) {
      f.name = t[i - 1];
    } else {
      continue;
    }
    for (Tokens p : Elements(t, i, true)) {
      const auto equals = std::find(p.begin(), p.end(), "=");
      if (equals == p.end()) ++f.required;
      p.erase(equals, p.end());
      const bool isInt = p.size() >= 2 && IsIdentifier(p.back()) && IsIntType(Slice(p, 0, p.size() - 1));
      f.intParams.push_back(isInt ? p.back() : "");
    }
    f.bodyOpen = k;
    f.bodyClose = Match(t, k);
    out.push_back(std::move(f));
  }
  return out;
}

struct Member {
  std::string name;
  Tokens type;
};

// A struct or class defined in the tokens: its data members in their order. An unnamed
// struct (`const struct { ... } rows[] = {...};`) is named after its place in the tokens, and
// the table it is defined for is where its rows start (the brace after the declarator).
struct Defined {
  std::string name;
  std::vector<Member> members;
  std::size_t rows = 0;  // unnamed: the brace of its table's rows, 0 when there is none
  bool list = false;     // those rows are a list of rows (an array), not one row
};

std::vector<Defined> Structs(const Tokens& t) {
  static const std::set<std::string> kNotData = {"using",    "static", "friend",   "typedef",  "enum",
                                                 "struct",   "class",  "template", "virtual",  "explicit",
                                                 "operator", "public", "private",  "protected"};
  std::vector<Defined> out;
  for (std::size_t k = 0; k + 2 < t.size(); ++k) {
    if (t[k] != "struct" && t[k] != "class") continue;
    const bool unnamed = t[k + 1] == "{";
    if (!unnamed && !IsIdentifier(t[k + 1])) continue;
    std::size_t open = unnamed ? k + 1 : k + 2;
    while (open < t.size() && t[open] != "{" && t[open] != ";" && t[open] != "(" && t[open] != ")" && t[open] != "=")
      ++open;
    if (open >= t.size() || t[open] != "{") continue;
    const std::size_t close = Match(t, open);
    std::vector<Member> members;
    Tokens decl;
    for (std::size_t m = open + 1; m < close; ++m) {
      const std::string& x = t[m];
      if ((x == "public" || x == "private" || x == "protected") && m + 1 < close && t[m + 1] == ":") {
        ++m;
        continue;
      }
      if (IsOpen(x)) {
        const std::size_t end = Match(t, m);
        const bool functionBody = x == "{" && std::find(decl.begin(), decl.end(), "(") != decl.end();
        if (functionBody) {
          decl.clear();
        } else {
          decl.insert(decl.end(), t.begin() + static_cast<std::ptrdiff_t>(m),
                      t.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        }
        m = end;
        continue;
      }
      if (x != ";") {
        decl.push_back(x);
        continue;
      }
      Tokens d;
      d.swap(decl);
      if (d.empty() || kNotData.count(d[0]) != 0) continue;
      // Declarators parted by top-level commas share the first one's type.
      std::vector<Tokens> parts(1);
      int depth = 0;
      for (const std::string& y : d) {
        if (IsOpen(y) || y == "<") ++depth;
        if (IsClose(y) || y == ">") --depth;
        if (y == "," && depth == 0)
          parts.emplace_back();
        else
          parts.back().push_back(y);
      }
      Tokens type;
      bool function = false;
      for (std::size_t p = 0; p < parts.size() && !function; ++p) {
        Tokens head = parts[p];
        for (const char* stop : {"=", "{", "["}) head.erase(std::find(head.begin(), head.end(), stop), head.end());
        if (std::find(head.begin(), head.end(), "(") != head.end()) function = true;
        if (head.empty() || !IsIdentifier(head.back()) || function) continue;
        if (p == 0) type = Slice(head, 0, head.size() - 1);
        members.push_back({head.back(), type});
      }
    }
    Defined d{unnamed ? "(unnamed struct " + std::to_string(k) + ")" : t[k + 1], std::move(members)};
    if (unnamed) {
      std::size_t m = close + 1;
      for (; m < t.size() && t[m] != ";" && t[m] != "{" && t[m] != "("; ++m)
        if (t[m] == "[") d.list = true;
      if (m < t.size() && t[m] == "{" && (t[m - 1] == "=" || t[m - 1] == "]" || IsIdentifier(t[m - 1]))) d.rows = m;
    }
    out.push_back(std::move(d));
  }
  return out;
}

// ---- The scan ---------------------------------------------------------------------------------

struct Routine {
  std::size_t required, total;
  std::set<std::size_t> idArgs;
};

struct File {
  std::string name;
  std::string stem;  // the name without its extension: a header and its source share it
  Tokens tokens;
  std::vector<Function> functions;
};

class Scanner {
 public:
  explicit Scanner(std::vector<File> files) : files_(std::move(files)) { routines_["LangText"].push_back({2, 3, {1}}); }

  Result Run() {
    FindRoutines();
    for (const File& f : files_) CollectCalls(f);
    FollowFunctions();
    WidenNamesByLoops();
    for (const File& f : files_) CollectNames(f);
    CollectTables();
    result_.files = files_.size();
    for (const auto& [name, list] : routines_)
      for (const Routine& r : list) result_.routines.insert(name + "/" + std::to_string(r.total));
    return std::move(result_);
  }

 private:
  // The routine a call of `name` with `args` arguments is, if any.
  const Routine* RoutineOf(const std::string& name, std::size_t args) const {
    const auto it = routines_.find(name);
    if (it == routines_.end()) return nullptr;
    for (const Routine& r : it->second)
      if (args >= r.required && args <= r.total) return &r;
    return nullptr;
  }

  // Calls `visit(callToken, name, idArgument)` for every id argument of every call of a text
  // routine between the tokens `from` and `to`. Calls through an object are not the routines.
  template <class Visit>
  void ForEachCall(const Tokens& t, std::size_t from, std::size_t to, Visit visit) const {
    for (std::size_t i = from; i + 1 < to; ++i) {
      if (t[i + 1] != "(" || !IsIdentifier(t[i])) continue;
      if (i > 0 && (t[i - 1] == "." || t[i - 1] == "->" || t[i - 1] == "::")) continue;
      if (routines_.count(t[i]) == 0) continue;
      const std::vector<Tokens> args = Elements(t, i + 1);
      const Routine* r = RoutineOf(t[i], args.size());
      if (!r) continue;
      for (std::size_t a : r->idArgs)
        if (a < args.size()) visit(i, t[i], args[a]);
    }
  }

  // A function that hands an int parameter of its own to a text routine's id is one too.
  void FindRoutines() {
    for (bool more = true; more;) {
      more = false;
      for (const File& f : files_) {
        for (const Function& fn : f.functions) {
          if (std::all_of(fn.intParams.begin(), fn.intParams.end(), [](const std::string& p) { return p.empty(); }))
            continue;
          ForEachCall(f.tokens, fn.bodyOpen, fn.bodyClose, [&](std::size_t, const std::string&, const Tokens& arg) {
            for (const Tokens& a : Alternatives(arg)) {
              const Term term = Classify(a);
              if (term.kind != Term::Name) continue;
              const auto p = std::find(fn.intParams.begin(), fn.intParams.end(), term.name);
              if (p != fn.intParams.end())
                more = AddRoutine(fn, static_cast<std::size_t>(p - fn.intParams.begin())) || more;
            }
          });
        }
      }
    }
  }

  bool AddRoutine(const Function& fn, std::size_t idArg) {
    std::vector<Routine>& list = routines_[fn.name];
    for (Routine& r : list)
      if (r.required == fn.required && r.total == fn.intParams.size()) return r.idArgs.insert(idArg).second;
    list.push_back({fn.required, fn.intParams.size(), {idArg}});
    return true;
  }

  void CollectCalls(const File& f) {
    const Tokens& t = f.tokens;
    ForEachCall(t, 0, t.size(), [&](std::size_t at, const std::string& name, const Tokens& arg) {
      for (const Tokens& a : Alternatives(arg)) {
        const Term term = Classify(a);
        if (term.kind == Term::Number) result_.direct[term.number].push_back({f.name, "a call of " + name});
        if (term.kind == Term::Family && !FamilyByLoop(f, at, term))
          result_.families[term.number].push_back({f.name, "a call of " + name + " with " + Join(a)});
        if (term.kind == Term::Name) names_.insert(term.name);
        if (term.kind == Term::Call) functions_.insert(term.name);
      }
    });
  }

  // `base + i` in a call inside `for (int i = A; i < B; ...)`: the ids base + A .. base + B - 1.
  bool FamilyByLoop(const File& f, std::size_t call, const Term& term) {
    const Tokens& t = f.tokens;
    const std::string& v = term.name;
    if (v.empty()) return false;
    for (std::size_t k = call; k > 0 && call - k < 120; --k) {
      if (k + 9 >= t.size() || t[k] != "for" || t[k + 1] != "(" || t[k + 2] != "int" || t[k + 3] != v ||
          t[k + 4] != "=" || !IsNumber(t[k + 5]) || t[k + 6] != ";" || t[k + 7] != v ||
          (t[k + 8] != "<" && t[k + 8] != "<=") || !IsNumber(t[k + 9]))
        continue;
      const int last = std::stoi(t[k + 9]) - (t[k + 8] == "<" ? 1 : 0);
      for (int i = std::stoi(t[k + 5]); i <= last; ++i)
        result_.indirect[term.number + i].push_back({f.name, "base " + std::to_string(term.number) + " + " + v});
      return true;
    }
    return false;
  }

  // The values the functions that give ids return; what they return through a name or
  // another function is followed in turn.
  void FollowFunctions() {
    std::set<std::string> done;
    for (bool more = true; more;) {
      more = false;
      for (const File& f : files_) {
        for (const Function& fn : f.functions) {
          if (functions_.count(fn.name) == 0 || done.count(f.name + "/" + fn.name) != 0) continue;
          done.insert(f.name + "/" + fn.name);
          more = true;
          const Tokens& t = f.tokens;
          for (std::size_t k = fn.bodyOpen; k < fn.bodyClose; ++k) {
            if (t[k] != "return") continue;
            std::size_t end = k + 1;
            while (end < fn.bodyClose && t[end] != ";") ++end;
            for (const Tokens& a : Alternatives(Slice(t, k + 1, end))) {
              const Term term = Classify(a);
              if (term.kind == Term::Number)
                result_.indirect[term.number].push_back({f.name, "returned by " + fn.name});
              if (term.kind == Term::Name) names_.insert(term.name);
              if (term.kind == Term::Call) functions_.insert(term.name);
            }
          }
        }
      }
    }
  }

  // `for (int id : kIds)` with `id` a name ids are read from: `kIds` is one too. Until no
  // new name turns up, for a list that is itself run through by another loop.
  void WidenNamesByLoops() {
    for (bool more = true; more;) {
      more = false;
      for (const File& f : files_) {
        const Tokens& t = f.tokens;
        for (std::size_t k = 3; k + 3 < t.size(); ++k)
          if (t[k - 3] == "for" && t[k + 1] == ":" && IsIdentifier(t[k + 2]) && t[k + 3] == ")" &&
              names_.count(t[k]) != 0 && kKeywords.count(t[k + 2]) == 0)
            more = names_.insert(t[k + 2]).second || more;
      }
    }
  }

  void Indirect(const std::vector<int>& numbers, const File& f, const std::string& how) {
    for (int n : numbers) result_.indirect[n].push_back({f.name, how});
  }

  // Numbers given to the names that ids are read from: assigned, listed, or run through by a loop.
  void CollectNames(const File& f) {
    const Tokens& t = f.tokens;
    for (std::size_t k = 1; k < t.size(); ++k) {
      if (names_.count(t[k]) == 0) continue;
      const std::string how = "given to " + t[k];
      std::size_t m = k + 1;
      if (m < t.size() && t[m] == "[") m = Match(t, m) + 1;
      if (m + 1 < t.size() && t[m] == "=" && t[m + 1] == "{") {
        for (const Tokens& e : Elements(t, m + 1)) Indirect(NumbersOf(e), f, how);
      } else if (m + 1 < t.size() && t[m] == "=") {
        std::size_t end = m + 1;
        int depth = 0;
        while (end < t.size() && !(depth == 0 && (t[end] == ";" || t[end] == "," || IsClose(t[end])))) {
          if (IsOpen(t[end])) ++depth;
          if (IsClose(t[end])) --depth;
          ++end;
        }
        Indirect(NumbersOf(Slice(t, m + 1, end)), f, how);
      } else if (m < t.size() && t[m] == "{" && (IsIdentifier(t[k - 1]) || t[k - 1] == ">") &&
                 kKeywords.count(t[k - 1]) == 0 && t[k - 1] != "struct" && t[k - 1] != "class") {
        for (const Tokens& e : Elements(t, m)) Indirect(NumbersOf(e), f, how);
      }
      // for (int name : {a, b}) and for (int name = A; name <= B; ...)
      if (k >= 3 && t[k - 3] == "for" && k + 2 < t.size() && t[k + 1] == ":" && t[k + 2] == "{")
        for (const Tokens& e : Elements(t, k + 2)) Indirect(NumbersOf(e), f, "a loop over " + t[k]);
      if (k >= 3 && t[k - 3] == "for" && k + 6 < t.size() && t[k + 1] == "=" && IsNumber(t[k + 2]) && t[k + 3] == ";" &&
          t[k + 4] == t[k] && (t[k + 5] == "<" || t[k + 5] == "<=") && IsNumber(t[k + 6])) {
        const int last = std::stoi(t[k + 6]) - (t[k + 5] == "<" ? 1 : 0);
        for (int i = std::stoi(t[k + 2]) + 1; i <= last; ++i)
          result_.indirect[i].push_back({f.name, "a loop over " + t[k]});
      }
    }
  }

  // ---- Tables

  struct StructInfo {
    std::string stem;  // of the file that defines it
    std::vector<Member> members;
    std::set<std::size_t> idMembers;
    std::map<std::size_t, std::string> nested;  // members whose type is a struct of its own
  };

  // The definition of a struct as seen from a file: the one of the file or of its header,
  // else the only one.
  const StructInfo* StructFor(const std::string& name, const File& file) const {
    const auto it = structs_.find(name);
    if (it == structs_.end()) return nullptr;
    for (const StructInfo& s : it->second)
      if (s.stem == file.stem) return &s;
    return it->second.size() == 1 ? &it->second.front() : nullptr;
  }

  // Whether a struct of that name has id members, or tables nested in it do.
  bool HoldsIds(const std::string& name, int depth = 0) const {
    const auto it = structs_.find(name);
    if (it == structs_.end() || depth > 4) return false;
    for (const StructInfo& s : it->second) {
      if (!s.idMembers.empty()) return true;
      for (const auto& [index, type] : s.nested)
        if (HoldsIds(type, depth + 1)) return true;
    }
    return false;
  }

  void CollectTables() {
    std::vector<std::pair<const File*, Defined>> unnamedTables;
    for (const File& f : files_) {
      for (Defined& d : Structs(f.tokens)) {
        StructInfo info{f.stem, d.members, {}, {}};
        for (std::size_t i = 0; i < d.members.size(); ++i)
          if (names_.count(d.members[i].name) != 0 && IsIntType(d.members[i].type)) info.idMembers.insert(i);
        structs_[d.name].push_back(std::move(info));
        if (d.rows != 0) unnamedTables.emplace_back(&f, std::move(d));
      }
    }
    for (auto& [name, list] : structs_)
      for (StructInfo& s : list)
        for (std::size_t i = 0; i < s.members.size(); ++i)
          for (const std::string& x : s.members[i].type)
            if (structs_.count(x) != 0 && x != name) s.nested[i] = x;
    std::set<std::string> tables;  // the structs whose rows can hold ids
    for (const auto& [name, list] : structs_)
      if (HoldsIds(name)) tables.insert(name);
    for (const auto& [f, d] : unnamedTables) {
      if (tables.count(d.name) == 0) continue;
      if (d.list)
        Rows(f->tokens, d.rows, d.name, *f);
      else
        Row(f->tokens, d.rows, d.name, *f);
    }
    for (const File& f : files_) {
      const Tokens& t = f.tokens;
      for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (tables.count(t[k]) == 0 || t[k - 1] == "struct" || t[k - 1] == "class") continue;
        if (t[k + 1] == "{") {  // a row of its own: S{...}
          Row(t, k + 1, t[k], f);
          continue;
        }
        // A table (S name[] = {...}, std::vector<S> name = {...}) or one object (S name = {...}).
        bool list = t[k - 1] == "<";
        std::size_t m = k + 1;
        for (; m < t.size() && t[m] != ";" && t[m] != "(" && t[m] != ")" && t[m] != "{"; ++m)
          if (t[m] == "[") list = true;
        if (m >= t.size() || t[m] != "{" || !(t[m - 1] == "=" || t[m - 1] == "]" || IsIdentifier(t[m - 1]))) continue;
        if (list)
          Rows(t, m, t[k], f);
        else
          Row(t, m, t[k], f);
      }
    }
  }

  void Rows(const Tokens& t, std::size_t open, const std::string& type, const File& f) {
    for (const Tokens& e : Elements(t, open)) {
      if (!e.empty() && e[0] == "{") Row(e, 0, type, f);
      if (e.size() > 1 && e[0] == type && e[1] == "{") Row(e, 1, type, f);
    }
  }

  void Row(const Tokens& t, std::size_t open, const std::string& type, const File& f) {
    const StructInfo* s = StructFor(type, f);
    if (!s) return;
    const std::vector<Tokens> elements = Elements(t, open);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (s->idMembers.count(i) != 0) Indirect(NumbersOf(elements[i]), f, "a row of " + type);
      const auto nested = s->nested.find(i);
      if (nested != s->nested.end() && !elements[i].empty() && elements[i][0] == "{")
        Rows(elements[i], 0, nested->second, f);
    }
  }

  static std::string Join(const Tokens& e) {
    std::string out;
    for (const std::string& x : e) out += x;
    return out;
  }

  std::vector<File> files_;
  std::map<std::string, std::vector<Routine>> routines_;
  std::set<std::string> names_;      // names whose values reach a text routine's id
  std::set<std::string> functions_;  // functions whose results do
  std::map<std::string, std::vector<StructInfo>> structs_;
  Result result_;
};

}  // namespace

Result Scan(const fs::path& root, const std::vector<std::string>& folders) {
  std::vector<File> files;
  for (const std::string& folder : folders) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
      const std::string name = p.lexically_relative(root).generic_string();
      File f{name, name.substr(0, name.rfind('.')), Tokenize(velt_test::ReadFileText(p)), {}};
      f.functions = Functions(f.tokens);
      files.push_back(std::move(f));
    }
  }
  return Scanner(std::move(files)).Run();
}

}  // namespace text_id_scan
