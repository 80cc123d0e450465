/*
 * Checks the exact text of the help and version output: where lines break, how far they are
 * indented and where the default value stands.
 */
#include "cmdline/help_layout.h"

#include <string>

#include <gtest/gtest.h>

namespace cmdline {
namespace {

TEST(HelpLayout, OptionLinesWrapWithinTheWidthAndEndInTheDefault) {
  const Option lat{.key = 0,
                   .name = "--lat",
                   .valueName = "GRAD",
                   .defaultText = "51.45",
                   .help = "geographische Breite des Startorts, Nord positiv"};
  // The first line is 38 characters long; "Startorts," would make it 49, beyond the 40.
  EXPECT_EQ(OptionLines(lat, {.descriptionColumn = 14, .gap = 2, .width = 40}),
            "  --lat GRAD  geographische Breite des\n"
            "              Startorts, Nord positiv\n"
            "              (51.45)\n");
  // An option wider than the column keeps the gap; columns count characters, not bytes.
  const Option help{.key = 1, .name = "--help", .shortName = "-h", .help = "zeigt für jede Option ihre Größe"};
  // The option ends at column 12, so its text starts at 15 after the gap of 3; the next line
  // returns to column 6.
  EXPECT_EQ(OptionLines(help, {.descriptionColumn = 6, .gap = 3, .width = 30}), "  -h, --help   zeigt für jede\n"
                                                                                "      Option ihre Größe\n");
}

TEST(HelpLayout, AWordLongerThanALineStandsAloneOnItsLine) {
  EXPECT_EQ(Wrapped("ab ", Words("x Donaudampfschifffahrt y"), 1, 10), "ab x\n Donaudampfschifffahrt\n y");
}

TEST(HelpLayout, TheVersionLineNamesTheProgramAndTheProjectsVersion) {
  // The macro must be a string literal, since the compiler joins it to its neighbours.
  EXPECT_EQ(VersionLine("sonnenpfad"), "sonnenpfad " SONNENPFAD_VERSION "\n");
}

}  // namespace
}  // namespace cmdline
