#pragma once
// Documents and a recording host, for the tests that open, import, save and solve model
// folders.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/document_host.h"
#include "model/model_document.h"

namespace velt_test {

// Keeps what the model operations show: status panels, the caption and messages.
struct RecordingUi : DocumentHost {
  std::vector<std::pair<int, std::string>> statuses;
  std::vector<std::string> messages;
  std::string caption;
  int panelPlacements = 0;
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

}  // namespace velt_test
