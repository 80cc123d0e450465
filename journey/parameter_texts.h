#pragma once

#include <string>

namespace journey {

// The answers of the prompts as the user last typed them (Latin-1). They are what
// the prompts propose for editing and what the start screen prints; they persist for
// the whole run, so every walk after the first offers the answers of the walk before.
struct ParameterTexts {
  std::string LatitudeText = "51.45";
  std::string LongitudeText = "7.0";
  std::string DayText = "22";
  std::string MonthText = "12";
  std::string YearText = "2004";
  std::string SpeedText = "5";
  std::string StepText = "1";
  char CitiesAnswer = 'n';
  bool DrawCities = false;  // CitiesAnswer is J or j
  // The JPEG picture map, looked for in the working directory.
  std::string PictureFileName = "UmgebungEssenk.jpg";
};

}  // namespace journey
