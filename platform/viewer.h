#pragma once
// Starting an outside program on a file (the word processor on a report, the PDF viewer on the
// manual). The program gets its arguments as a list, never through a shell, so blanks and
// quotes in file names reach it unchanged.
#include <string>
#include <vector>

#include "model/program_settings.h"

struct ViewerStart {
  bool started = false;
  std::string error;  // why the program did not start
};

// Starts program (kDefaultViewer when empty) detached with args, its standard input, output
// and error on the null device (what it prints never reaches this program's terminal). A
// program that cannot be found or run is reported as not started, the reason in `language`.
ViewerStart StartViewer(const std::string& program, const std::vector<std::string>& args, int language);
