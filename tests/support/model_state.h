#pragma once
// Program-wide model data and a recording model-folder interface, for the tests that open,
// import and save model folders.
#include <string>
#include <utility>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/model_data.h"
#include "model/model_folder.h"

namespace velt_test {

// Keeps what the model-folder routines show: status panels, the caption and messages.
struct RecordingUi : ModelFolderUi {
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

// Closes every series and puts the program-wide model data (models, vector table, power
// units, springs, settings, colour table, model folder) back to the values of a fresh start.
inline void ResetModelData() {
    CloseAllModelSeries();
    Model = MODEL();
    Model_dop = MODEL();
    ResetModelVectorTable();
    PowerUnits = ED_IZM_E();
    for (Spring& s : Springs) s = Spring();
    SetConfigDefaults();
    ColorTableRows = DefaultColorTable(kColorTableCapacity, ColorTable);
    ModelFolder.clear();
}

}  // namespace velt_test
