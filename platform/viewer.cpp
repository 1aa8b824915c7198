#include "platform/viewer.h"

#include <QProcess>
#include <QStringList>

#include "platform/qt_convert.h"

ViewerStart StartViewer(const std::string& program, const std::vector<std::string>& args) {
  ViewerStart result;
  const std::string prog = program.empty() ? std::string(kDefaultViewer) : program;
  QStringList list;
  for (const std::string& a : args) list << ToQString(a);
  QProcess process;
  process.setProgram(ToQString(prog));
  process.setArguments(list);
  qint64 pid = 0;
  result.started = process.startDetached(&pid);
  if (!result.started) {
    const QString why = process.errorString();
    result.error = "Cannot start " + prog + (why.isEmpty() ? std::string() : ": " + FromQString(why));
  }
  return result;
}
