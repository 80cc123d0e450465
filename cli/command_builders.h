#pragma once

#include "cli/options.h"
#include "cli/settings.h"

namespace cli {

// The options of a command line whose settings every check accepted, as the
// command runs them: the walk's values and its texts as typed for a picture, the
// sun's place and instant, the batch's threads and share, the atlas's grid (refused
// here where it has too many cells for its kind, or a picture no room for its
// legend).
Command WalkCommand(const Settings& settings);
Command SunCommand(const Settings& settings);
Command WalksCommand(const Settings& settings);
Command AtlasCommand(const Settings& settings);

}  // namespace cli
