// VELT: makes sure the program folder exists, starts the application and shows the
// main frame.
#include <QApplication>

#include <string>

#include "model/program_folder.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VELT"));
  std::string error;
  if (!EnsureProgramDir(&error)) ShowError("VELT", error);
  MdiFrame frame("VELT");
  frame.resize(1024, 768);
  frame.show();
  return app.exec();
}
