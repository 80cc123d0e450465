/*
 * Prepares the values a walk starts from and fills them in from the user's typed answers. The
 * set-up writes the default texts and the obliquity's sine and cosine once. Each round of
 * questions then works on the same texts and state, so earlier answers come back as proposals.
 * Range checks are passed to the prompts as small functions, and their order matters because some
 * checks read answers given before.
 */
#include "app/journey_parameters.h"

#include <cstdint>
#include <optional>
#include <string>

#include "astro/extended_trig.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "graphics/prompts.h"
#include "journey/parameter_check.h"

namespace app {

namespace {

// An empty result means the value is accepted; a text is the reason for refusing it.
std::optional<std::string> Reason(const std::optional<journey::ParameterProblem>& problem) {
  if (problem) return journey::RefusalText(*problem);
  return std::nullopt;
}

}  // namespace

void SetJourneyDefaults(graphics::DrawingKernel& kernel, bool& defaultsSet, journey::ParameterTexts& texts,
                        journey::JourneyState& state) {
  kernel.InitPalette();
  defaultsSet = true;
  texts = journey::ParameterTexts{};
  state.SinObliquity = astro::Sin(journey::Obliquity);
  state.CosObliquity = astro::Cos(journey::Obliquity);
}

void AskJourneyParameters(graphics::TEingabeDialog& dialog, journey::ParameterTexts& texts,
                          journey::JourneyState& state) {
  astro::DateRec& date = state.JourneyDate;
  graphics::InputReal(dialog, "geogr. Breite in Grad", texts.LatitudeText, state.Position.Latitude,
                      [](long double v) { return Reason(journey::CheckLatitude(v)); });
  graphics::InputReal(dialog, "geogr. L\xE4nge in Grad (\xF6.L.>0)", texts.LongitudeText, state.Position.Longitude,
                      [](long double v) { return Reason(journey::CheckLongitude(v)); });
  // No range check yet: the limit depends on month and year, which may still hold an earlier
  // walk's values.
  graphics::InputInteger(dialog, "Datum: Tag", texts.DayText, date.Day);
  graphics::InputInteger(dialog, "Datum: Monat", texts.MonthText, date.Month,
                         [](std::int32_t v) { return Reason(journey::CheckMonth(v)); });
  graphics::InputInteger(dialog, "Datum.Jahr", texts.YearText, date.Year,
                         [](std::int32_t v) { return Reason(journey::CheckYear(v)); });
  if (const std::optional<journey::ParameterProblem> problem = journey::CheckDay(date)) {
    graphics::RefuseAnswer(dialog.Window().DrawingScreen().kernel, journey::RefusalText(*problem));
    // Month and year are settled by now, so each new day is tested at the prompt itself: after 29,
    // 2, 2005, a 28 is checked as 28, 2, 2005.
    graphics::InputInteger(dialog, "Datum: Tag", texts.DayText, date.Day, [&date](std::int32_t v) {
      return Reason(journey::CheckDay({v, date.Month, date.Year}));
    });
  }
  graphics::InputReal(dialog, "v in km/h", texts.SpeedText, state.Speed,
                      [](long double v) { return Reason(journey::CheckSpeed(v)); });
  // Must follow the speed prompt, since the check reads the speed just entered.
  graphics::InputReal(dialog, "Integrationsintervall in km", texts.StepText, state.StepLength,
                      [&state](long double v) { return Reason(journey::CheckStepLength(v, state.Speed)); });
  // The literal is split because the d after \xE4 is a hex digit and would be read as part of the
  // escape.
  graphics::InputChar(dialog,
                      "Sollen St\xE4"
                      "dte gezeichnet werden?",
                      texts.CitiesAnswer);
  texts.DrawCities = texts.CitiesAnswer == 'J' || texts.CitiesAnswer == 'j';
}

}  // namespace app
