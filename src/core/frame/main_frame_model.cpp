/*
 * Plain functions work out the main frame's spans, panel height and version text, while the
 * spoiler switch writes to the shared variables object and the log.
 */
#include "core/frame/main_frame_model.h"

#include "core/app_version.h"
#include "core/logging.h"
#include "core/state/variables.h"

namespace main_frame {

const std::vector<layout::GridSpans>& columnSpans() {
    static const layout::GridSpans panel{.xs = 12, .sm = 12, .md = 12, .lg = 6, .xl = 3};
    static const layout::GridSpans footer{.xs = 12, .sm = 12, .md = 12, .lg = 12, .xl = 12};
    // Four panels of 3 fill the 12 units at xl, two of 6 do at lg.
    static const std::vector<layout::GridSpans> spans{panel, panel, panel, panel, footer};
    return spans;
}

double panelHeight(double windowHeight) {
    const double rest = windowHeight - 200;
    // A height of 1080 gives 880, while 900 would give 700 and is raised to 800.
    return rest > 800 ? rest : 800;
}

bool boundToPanelHeight(double windowWidth) {
    return windowWidth > 1200;
}

std::string versionBoxText(std::string_view characterName) {
    std::string text = "ver ";
    text += characterName;
    text += kAppVersion;
    return text;
}

void switchOnSpoilerMode() {
    variables.spoilermode = true;
    logging::logger().info(std::string("spoilermode:") +
                           (variables.spoilermode ? "true" : "false"));
}

}  // namespace main_frame
