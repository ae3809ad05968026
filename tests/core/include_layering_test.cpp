// The calculation and the state it reads sit below the panel models: nothing in those folders
// may include a header from the components folder, or the panels could no longer be built on top
// of them without a circle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path an include line names, or nothing when the line is no include.
std::optional<std::string> includedPath(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::smatch match;
    if (!std::regex_search(line, match, include)) return std::nullopt;
    return match[1].str();
}

// Whether an include line reaches into the components folder, by full or relative path.
bool includesComponents(const std::string& line) {
    const std::optional<std::string> path = includedPath(line);
    return path &&
           (path->starts_with("components/") || path->find("/components/") != std::string::npos);
}

struct Offence {
    std::string file;
    int line = 0;
    std::string text;
};

struct Scan {
    int filesRead = 0;
    std::vector<Offence> offences;
};

Scan scanFolder(const fs::path& folder) {
    Scan scan;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        ++scan.filesRead;
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            if (includesComponents(text)) {
                scan.offences.push_back({entry.path().string(), number, text});
            }
        }
    }
    return scan;
}

TEST(IncludeLayering, RecognisesIncludesOfTheComponentsFolder) {
    struct Case {
        const char* line;
        bool reaches;
    };
    const Case cases[] = {
        {R"(#include "core/components/breakdown/breakdown_model.h")", true},
        {R"(  #  include <core/components/footer/footer_model.h>)", true},
        {R"(#include "../components/home/home_model.h")", true},
        {R"(#include "components/editor/editor_model.h")", true},
        {R"(#include "core/values/row_values.h")", false},
        {R"(#include "core/pass/stat_terms.h")", false},
        {R"(// the panels in core/components/ read these totals)", false},
        {R"(const char* where = "core/components/x.h";)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(includesComponents(c.line), c.reaches) << c.line;
    }
}

TEST(IncludeLayering, CalculationStateAndValueFoldersIncludeNothingFromComponents) {
    const fs::path core = fs::path(SULDANE_SOURCE_DIR) / "src" / "core";
    for (const char* folder : {"pass", "formula", "state", "values"}) {
        const Scan scan = scanFolder(core / folder);
        EXPECT_GT(scan.filesRead, 0) << "no sources read in " << folder;
        for (const Offence& o : scan.offences) {
            ADD_FAILURE() << o.file << ":" << o.line << " includes from components: " << o.text;
        }
    }
}

}  // namespace
