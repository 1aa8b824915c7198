#pragma once
// Documents, a recording host and the open of a model folder, for the tests that open,
// import, save and solve model folders.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/document_host.h"
#include "model/model_document.h"
#include "model/model_folder.h"

namespace velt_test {

// Keeps what the model operations show: status panels, the caption, messages and the yes/no
// questions, which it answers from a script (No when the script has no answer left, as the
// headless host does).
struct RecordingUi : DocumentHost {
  std::vector<std::pair<int, std::string>> statuses;
  std::vector<std::string> messages;
  std::string caption;
  int panelPlacements = 0;
  std::vector<std::string> questions;  // asked, in order
  std::deque<bool> answers;            // the answers to give, first first
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void PlaceToolPanels() override { ++panelPlacements; }
  void Status(int panel, const std::string& text) override { statuses.emplace_back(panel, text); }
  void Caption(const std::string& text) override { caption = text; }
  void Message(const std::string& text) override { messages.push_back(text); }
  bool Showed(int panel, const std::string& text) const {
    for (const auto& s : statuses)
      if (s.first == panel && s.second == text) return true;
    return false;
  }
};

// A new document (a fresh start's model and settings, no folder) reporting to `host`
// (none: the headless host).
inline std::unique_ptr<ModelDocument> NewDocument(DocumentHost* host = nullptr) {
  auto doc = std::make_unique<ModelDocument>();
  doc->SetHost(host);
  return doc;
}

// Opens `folder` into the document as the user's open command does (OpenModelFolderAsking):
// a folder that holds no model, or does not exist, is first offered to the document's host
// with its yes/no question, and a test that means to create a model there has its host answer
// Yes (RecordingUi::answers, or the dialog script for the main window's document); answered
// No, nothing is created and this is false. True when the folder's model is the open model.
inline bool OpenModel(ModelDocument& doc, const std::string& folder, std::string* error = nullptr) {
  return OpenModelFolderAsking(doc, folder, error) == OpenOutcome::Opened;
}

}  // namespace velt_test
