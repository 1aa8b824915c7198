// The program's own messages beside the catalogue: both languages present for every one,
// the places filled from the arguments, and no catalogue number reachable through them.
#include "texts/program_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include "texts/lang_text.h"

namespace {

// The places %1..%9 a text holds, as a bit set.
unsigned Places(const std::string& text) {
  unsigned places = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') places |= 1u << (text[i + 1] - '1');
  return places;
}

TEST(ProgramText, EveryMessageHasBothLanguagesWithTheSamePlaces) {
  const std::initializer_list<std::string_view> keep = {"%1", "%2", "%3", "%4", "%5"};
  for (int i = 0; i < static_cast<int>(ProgramMessage::Count); ++i) {
    SCOPED_TRACE(i);
    const auto id = static_cast<ProgramMessage>(i);
    const std::string russian = LangText(0, id, keep), english = LangText(1, id, keep);
    EXPECT_FALSE(russian.empty());
    EXPECT_FALSE(english.empty());
    EXPECT_NE(russian, english) << "a message not translated";
    EXPECT_EQ(Places(russian), Places(english)) << russian << " / " << english;
    // Any language other than Russian is English, as for the catalogue.
    EXPECT_EQ(LangText(7, id, keep), english);
  }
}

TEST(ProgramText, PlacesTakeTheirArgumentsInOrderAndStayEmptyWithoutOne) {
  EXPECT_EQ(LangText(1, ProgramMessage::ValueOutside, {"contour count", "51", "0", "50"}),
            "contour count is 51, outside 0..50");
  EXPECT_EQ(LangText(0, ProgramMessage::FileLineError, {"config.ini", "10", "x"}), "config.ini, строка 10: x");
  EXPECT_EQ(LangText(1, ProgramMessage::FileMissing), ": missing");
  // An argument holding a place is not filled again.
  EXPECT_EQ(LangText(1, ProgramMessage::FileMissing, {"%1%2"}), "%1%2: missing");
}

TEST(ProgramText, IdsAreOfTheirOwnTypeAndCannotReachTheCatalogue) {
  static_assert(!std::is_convertible_v<ProgramMessage, int>, "a message id is no catalogue number");
  // Message 0 and catalogue text 0 are different texts.
  EXPECT_NE(LangText(1, ProgramMessage::ValueOutside), LangText(1, 0));
  EXPECT_EQ(LangText(1, ProgramMessage::Count), "");
}

TEST(ProgramText, TheCommonSystemReasonsSpeakTheInterfaceLanguage) {
  const struct {
    int error;
    const char* russian;
    const char* english;
  } cases[] = {
      {EACCES, "Нет прав доступа", "No permission"},
      {EPERM, "Нет прав доступа", "No permission"},
      {ENOSPC, "Нет места на диске", "No space left on the disk"},
      {ENOENT, "Нет такого файла или папки", "No such file or folder"},
      {EISDIR, "Это папка", "It is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(SystemReason(0, c.error), c.russian);
    EXPECT_EQ(SystemReason(1, c.error), c.english);
    // An error code of the standard library carries the same number.
    EXPECT_EQ(SystemReason(1, std::error_code(c.error, std::generic_category())), c.english);
    EXPECT_EQ(SystemReason(0, std::error_code(c.error, std::system_category())), c.russian);
  }
  // Any other reason is as the system words it.
  EXPECT_EQ(SystemReason(0, EROFS), std::strerror(EROFS));
  EXPECT_EQ(SystemReason(1, std::make_error_code(std::errc::file_too_large)), std::strerror(EFBIG));
}

}  // namespace
