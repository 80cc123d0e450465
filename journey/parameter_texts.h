#pragma once

#include <string>

#include "journey/default_walk.h"

namespace journey {

// The answers of the prompts as the user last typed them (Latin-1). They are what
// the prompts propose for editing and what the start screen prints; they persist for
// the whole run, so every walk after the first offers the answers of the walk before.
// Before the first walk they are the default walk's.
struct ParameterTexts {
  std::string LatitudeText{DefaultWalk.latitudeDeg.text};
  std::string LongitudeText{DefaultWalk.longitudeDeg.text};
  std::string DayText{DefaultWalk.DayText()};
  std::string MonthText{DefaultWalk.MonthText()};
  std::string YearText{DefaultWalk.YearText()};
  std::string SpeedText{DefaultWalk.speed.text};
  std::string StepText{DefaultWalk.stepLength.text};
  char CitiesAnswer = DefaultWalk.citiesAnswer;
  bool DrawCities = false;  // CitiesAnswer is J or j
  // The JPEG picture map, looked for in the working directory.
  std::string PictureFileName = "UmgebungEssenk.jpg";
};

}  // namespace journey
