#pragma once

#include <ostream>
#include <string>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/walk_pictures.h"

namespace cli {

// The start places of an atlas as rows of a batch, from south to north and within a
// latitude from west to east: row latCell × lonCount + lonCell starts at the middle of
// that cell. The values are texts as a user would type them: each place to 10
// significant digits, the date, speed, step and time limit as typed. Each row's
// place in messages is "Startort" and its index.
class AtlasGrid {
 public:
  explicit AtlasGrid(const AtlasOptions& options);
  std::int64_t Size() const { return latCount_ * lonCount_; }
  std::optional<BatchRow> Next();

 private:
  AtlasOptions options_;
  std::int64_t latCount_;
  std::int64_t lonCount_;
  std::int64_t next_ = 0;
};

// The title of an atlas's picture: the date, speed, step, time limit and grid, UTF-8.
std::string AtlasTitle(const AtlasOptions& options);

// `sonnenpfad-cli atlas`: the grid's walks written as by `walks` (CSV), and with
// options.picture.pngPath their picture from pictures (without it refused), whose map
// is drawn before the first walk. A picture on the standard output is all it carries.
int RunAtlasCommand(const AtlasOptions& options, std::ostream& out, std::ostream& err,
                    const AtlasPictureFactory& pictures);

}  // namespace cli
