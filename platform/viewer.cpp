#include "platform/viewer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>

#include "platform/qt_convert.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

ViewerStart StartViewer(const std::string& program, const std::vector<std::string>& args, int language) {
  ViewerStart result;
  const std::string prog = program.empty() ? std::string(kDefaultViewer) : program;
  QStringList list;
  for (const std::string& a : args) list << ToQString(a);
  QProcess process;
  process.setProgram(ToQString(prog));
  process.setArguments(list);
  // What the program prints (a word processor's notes on its own start-up) is its own
  // business: it goes nowhere, never into the terminal this program was started from.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  qint64 pid = 0;
  result.started = process.startDetached(&pid);
  if (!result.started) {
    // A program that is not there is the common case; it is said in the interface language
    // (the library's own wording of any other failure is English).
    const bool found = !QStandardPaths::findExecutable(ToQString(prog)).isEmpty();
    const std::string why = found ? FromQString(process.errorString()) : SystemReason(language, ENOENT);
    result.error = LangText(language, ProgramMessage::ViewerNotStarted, {prog, why});
  }
  return result;
}
