#pragma once

#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "journey/journey_state.h"
#include "journey/parameter_texts.h"

namespace app {

// Once per program run, before the first prompt: fills the palette (InitPalette of
// kernel), sets defaultsSet, puts the default answers into texts (and
// with them the picture map's file name), and the sine and cosine of the fixed
// obliquity of the ecliptic into state.
void SetJourneyDefaults(graphics::DrawingKernel& kernel, bool& defaultsSet, journey::ParameterTexts& texts,
                        journey::JourneyState& state);

// Asks the eight questions of a walk through dialog, each proposing the
// answer the user gave last (texts), in this order: latitude, longitude (degrees,
// east positive), day, month, year, speed (km/h), step (km), whether cities are
// drawn. The answers are kept in texts as typed; the numbers go to state.Position
// (degrees: PrepareJourney turns them into radians), state.JourneyDate, state.Speed
// and state.StepLength; the cities answer is the last character typed, and
// texts.DrawCities is whether it is J or j.
//
// A number that would leave the walk undefined or endless (see parameter_check.h) is
// refused at its prompt just like text that is no number: the bell, the reason as
// one German line under the title page, and the same prompt again with the typed
// text proposed. The day is checked once month and year are known: after the year
// prompt an impossible day (31 in June, 29 February 2005) is refused and only the
// day prompt is asked again; month and year stay as answered.
void AskJourneyParameters(graphics::TEingabeDialog& dialog, journey::ParameterTexts& texts,
                          journey::JourneyState& state);

}  // namespace app
