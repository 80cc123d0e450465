// One catalogue of doubtful input, each row given both to the program's prompts (the
// entry of a walk, as the program asks it) and to the calculator as a command-line
// option. Both front ends read numbers with the same parser and judge them with the
// same checks; the catalogue makes sure they also meet every answer the same way:
// refused by both with the same reason, or taken by both.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/journey_parameters.h"
#include "base/colors.h"
#include "base/number_text.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "graphics/prompts.h"
#include "journey/parameter_check.h"
#include "journey/parameter_texts.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_user.h"

namespace app {
namespace {

using test_support::Keep;
using test_support::ScriptedUser;

// The prompts of a walk, in the order they are asked.
enum class Prompt { Latitude, Longitude, Day, Month, Year, Speed, Step, Cities };

struct PromptInfo {
  Prompt prompt;
  const char* label;    // Latin-1, as the dialog shows it
  const char* name;     // for the names of the rows
  const char* option;   // the calculator's option for the value; nullptr: none
  const char* retyped;  // a good answer, typed where a refused one is asked for again
  long double retypedValue;
};

const PromptInfo PromptOrder[] = {
    {Prompt::Latitude, "geogr. Breite in Grad", "latitude", "--lat", "45,5", 45.5L},
    {Prompt::Longitude, "geogr. L\xE4nge in Grad (\xF6.L.>0)", "longitude", "--lon", "-3", -3.0L},
    {Prompt::Day, "Datum: Tag", "day", "--date", "21", 21.0L},
    {Prompt::Month, "Datum: Monat", "month", "--date", "6", 6.0L},
    {Prompt::Year, "Datum.Jahr", "year", "--date", "1999", 1999.0L},
    {Prompt::Speed, "v in km/h", "speed", "--speed", "4", 4.0L},
    {Prompt::Step, "Integrationsintervall in km", "step", "--step", "0,5", 0.5L},
    {Prompt::Cities,
     "Sollen St\xE4"
     "dte gezeichnet werden?",
     "cities", nullptr, nullptr, 0.0L},
};

const PromptInfo& InfoOf(Prompt prompt) { return PromptOrder[static_cast<std::size_t>(prompt)]; }

bool IsDatePart(Prompt prompt) { return prompt == Prompt::Day || prompt == Prompt::Month || prompt == Prompt::Year; }

bool IsPlaceOrDate(Prompt prompt) {
  return prompt == Prompt::Latitude || prompt == Prompt::Longitude || IsDatePart(prompt);
}

enum class Verdict {
  Accepted,    // the next prompt follows; the calculator walks
  Unreadable,  // no number: the bell, graphics::UnreadableReason as a line, the prompt again
  Refused,     // a number no walk can start from: the bell, the reason as a line, the prompt again
};

// One answer at one prompt, and the value it reads as.
struct Answer {
  Prompt at;
  std::string_view text;  // Latin-1, of static storage
  long double value = 0.0L;
};

struct Row {
  std::string name;
  Answer answer;  // value: what an accepted answer reads as
  Verdict verdict;
  const char* reason = nullptr;      // Refused: the line written under the title page (Latin-1)
  std::vector<Answer> context = {};  // answers at other prompts that the verdict depends on
  // The good answer typed after a refusal, where the prompt's usual one does not fit.
  const char* retyped = nullptr;
  long double retypedValue = 0.0L;
  const char* sameWalkAs = nullptr;  // Accepted: the calculator gives the same output for this text
};

const char* const LatitudeReason = "Die Breite muss zwischen -90\xB0 und 90\xB0 liegen, ohne die Pole.";
const char* const DayReason = "Diesen Tag gibt es in diesem Monat nicht.";
const char* const MonthReason = "Der Monat muss zwischen 1 und 12 liegen.";
const char* const YearReason = "Jahre vor -4711 werden nicht unterst\xFCtzt.";
const char* const SpeedReason = "Die Geschwindigkeit muss gr\xF6\xDF"
                                "er als 0 km/h sein.";
const char* const StepZeroReason = "Das Integrationsintervall muss gr\xF6\xDF"
                                   "er als 0 km sein.";
const char* const StepTooShortReason = "Das Integrationsintervall ist zu klein: mehr als 5 Millionen Schritte am Tag.";
const char* const StepTooLongReason = "Ein Schritt dauert bei dieser Geschwindigkeit l\xE4nger als 24 Stunden.";

Row Unreadable(Prompt at, std::string_view text, std::string name = {}) {
  if (name.empty()) {
    name = text.empty() ? std::string("empty text") : std::string(1, '"').append(text).append(1, '"');
    name.append(" at the ").append(InfoOf(at).name);
  }
  return {.name = name, .answer = {at, text}, .verdict = Verdict::Unreadable};
}

std::vector<Row> Catalogue() {
  std::vector<Row> rows;
  // Texts that are no number: at a real, at an integer and at the speed prompt.
  for (const char* text : {"", "   ", "Essen", "51;45", "0x", "$", "--5"})
    for (Prompt at : {Prompt::Latitude, Prompt::Day, Prompt::Speed}) rows.push_back(Unreadable(at, text));
  // Beyond the extended range, and the words a C library would take for a number:
  // no number here, also at the longitude, which takes any finite value.
  for (const char* text : {"1e5000", "-1e5000", "nan", "inf"})
    for (Prompt at : {Prompt::Latitude, Prompt::Longitude, Prompt::Speed}) rows.push_back(Unreadable(at, text));
  rows.push_back(Unreadable(Prompt::Year, "1e5000"));

  // 300 characters: the dialog and the calculator's one-line message must cope.
  static const std::string nines(300, '9'), ones(300, '1'), letters(300, 'x'), five = std::string(299, '0') + "5";
  rows.push_back({.name = "300 nines at the latitude: a number, beyond the pole",
                  .answer = {Prompt::Latitude, nines},
                  .verdict = Verdict::Refused,
                  .reason = LatitudeReason});
  rows.push_back(Unreadable(Prompt::Day, ones, "300 ones at the day: beyond 32 bits"));
  rows.push_back(Unreadable(Prompt::Speed, letters, "300 letters at the speed"));
  rows.push_back({.name = "5 after 299 zeros at the speed",
                  .answer = {Prompt::Speed, five, 5.0L},
                  .verdict = Verdict::Accepted,
                  .sameWalkAs = "5"});

  // The place: strictly between the poles; any finite longitude, whole turns removed.
  for (const char* text : {"90", "-90", "95"})
    rows.push_back({.name = std::string("latitude ") + text,
                    .answer = {Prompt::Latitude, text},
                    .verdict = Verdict::Refused,
                    .reason = LatitudeReason});
  rows.push_back({.name = "longitude 1e30, -48 degrees and whole turns",
                  .answer = {Prompt::Longitude, "1e30", 1e30L},
                  .verdict = Verdict::Accepted,
                  .sameWalkAs = "-48"});
  rows.push_back({.name = "longitude 370, one turn more than 10",
                  .answer = {Prompt::Longitude, "370", 370.0L},
                  .verdict = Verdict::Accepted,
                  .sameWalkAs = "10"});

  // The date: a real calendar day from the year -4711 on. The day is judged once
  // month and year are known.
  for (const char* text : {"0", "32"})
    rows.push_back({.name = std::string("day ") + text,
                    .answer = {Prompt::Day, text},
                    .verdict = Verdict::Refused,
                    .reason = DayReason});
  rows.push_back(
      {.name = "month 13", .answer = {Prompt::Month, "13"}, .verdict = Verdict::Refused, .reason = MonthReason});
  rows.push_back(
      {.name = "year -5000", .answer = {Prompt::Year, "-5000"}, .verdict = Verdict::Refused, .reason = YearReason});
  rows.push_back({.name = "year -4711, the first one taken",
                  .answer = {Prompt::Year, "-4711", -4711.0L},
                  .verdict = Verdict::Accepted});
  rows.push_back({.name = "year 100000", .answer = {Prompt::Year, "100000", 100000.0L}, .verdict = Verdict::Accepted});

  // Speed and step: positive, a step of at most 24 hours and at least 1/5000000 day.
  for (const char* text : {"0", "-5"})
    rows.push_back({.name = std::string("speed ") + text,
                    .answer = {Prompt::Speed, text},
                    .verdict = Verdict::Refused,
                    .reason = SpeedReason});
  rows.push_back({.name = "speed 1e-30 with a step of 1e-30 km, one hour each",
                  .answer = {Prompt::Speed, "1e-30", 1e-30L},
                  .verdict = Verdict::Accepted,
                  .context = {{Prompt::Step, "1e-30", 1e-30L}}});
  rows.push_back({.name = "step 1 km at 1e-30 km/h: 1e30 hours",
                  .answer = {Prompt::Step, "1"},
                  .verdict = Verdict::Refused,
                  .reason = StepTooLongReason,
                  .context = {{Prompt::Speed, "1e-30", 1e-30L}},
                  .retyped = "2e-30",
                  .retypedValue = 2e-30L});
  rows.push_back(
      {.name = "step 0", .answer = {Prompt::Step, "0"}, .verdict = Verdict::Refused, .reason = StepZeroReason});
  rows.push_back({.name = "step 1e-12",
                  .answer = {Prompt::Step, "1e-12"},
                  .verdict = Verdict::Refused,
                  .reason = StepTooShortReason});
  return rows;
}

// The answer a row gives at a prompt: its doubtful answer, one of its context, or none.
const Answer* AnswerAt(const Row& row, Prompt at) {
  if (row.answer.at == at) return &row.answer;
  for (const Answer& a : row.context)
    if (a.at == at) return &a;
  return nullptr;
}

Answer Retyped(const Row& row) {
  const PromptInfo& p = InfoOf(row.answer.at);
  if (row.retyped != nullptr) return {p.prompt, row.retyped, row.retypedValue};
  return {p.prompt, p.retyped, p.retypedValue};
}

// ---------------------------------------------------------------------------------
// (a) The prompts

QString FromLatin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What the user types over the selected proposal; an empty answer is a Backspace,
// which clears it.
QString Keyed(std::string_view latin1) {
  if (latin1.empty()) return QStringLiteral("\b");
  return FromLatin1(latin1);
}

struct Turn {
  Prompt at;
  std::optional<QString> typed;  // Keep: Enter alone
};

// The prompts a row meets, in order, with what is typed at each. A refused answer is
// asked for again at once, a refused day once month and year are answered; there the
// good answer is typed.
std::vector<Turn> Dialogue(const Row& row) {
  std::vector<Turn> turns;
  const Prompt askedAgainAfter =
      row.verdict == Verdict::Refused && row.answer.at == Prompt::Day ? Prompt::Year : row.answer.at;
  for (const PromptInfo& p : PromptOrder) {
    const Answer* answer = AnswerAt(row, p.prompt);
    turns.push_back({p.prompt, answer ? std::optional<QString>(Keyed(answer->text)) : Keep});
    if (row.verdict != Verdict::Accepted && p.prompt == askedAgainAfter)
      turns.push_back({row.answer.at, Keyed(Retyped(row).text)});
  }
  return turns;
}

std::vector<std::optional<QString>> Typed(const std::vector<Turn>& turns) {
  std::vector<std::optional<QString>> typed;
  for (const Turn& t : turns) typed.push_back(t.typed);
  return typed;
}

// Index of the turn at which the row's prompt comes a second time; turns.size() if never.
std::size_t AskedAgainAt(const std::vector<Turn>& turns, Prompt at) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < turns.size(); ++i)
    if (turns[i].at == at && ++seen == 2) return i;
  return turns.size();
}

void Put(journey::JourneyParameters& p, Prompt at, long double value) {
  switch (at) {
    case Prompt::Latitude: p.latitudeDeg = value; break;
    case Prompt::Longitude: p.longitudeDeg = value; break;
    case Prompt::Day: p.date.Day = static_cast<std::int32_t>(value); break;
    case Prompt::Month: p.date.Month = static_cast<std::int32_t>(value); break;
    case Prompt::Year: p.date.Year = static_cast<std::int32_t>(value); break;
    case Prompt::Speed: p.speed = value; break;
    case Prompt::Step: p.stepLength = value; break;
    case Prompt::Cities: break;
  }
}

// The walk the entry must end with: the defaults, the row's context and the accepted
// answer, or in place of a refused one the good answer typed after it.
journey::JourneyParameters EnteredWalk(const Row& row) {
  journey::JourneyParameters p{51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L};
  for (const Answer& a : row.context) Put(p, a.at, a.value);
  Put(p, row.answer.at, row.verdict == Verdict::Accepted ? row.answer.value : Retyped(row).value);
  return p;
}

// The line an unreadable answer gets: no number of its prompt's kind, refused where
// the prompt's own parser stops reading it.
std::string UnreadableLine(const Answer& answer) {
  if (IsDatePart(answer.at))
    return graphics::UnreadableReason(graphics::NumberKind::Whole, base::ParseInteger(answer.text).errorPosition);
  std::string withPoints(answer.text);
  std::replace(withPoints.begin(), withPoints.end(), ',', '.');
  return graphics::UnreadableReason(graphics::NumberKind::Real, base::ParseReal(withPoints).errorPosition);
}

class BadInput : public test_support::PromptsOfAWalk {
 protected:
  // A blank screen with the text cursor where the title page would leave it.
  void StartBlank() {
    graphics::DrawingKernel& kernel = Kernel();
    kernel.ClearScreen();
    kernel.SetTextJustify(0, 0);
    kernel.SetTextCursor(TextStart.x, TextStart.y);
  }

  const graphics::PixelPoint TextStart{4, 300};
};

bool SamePoint(graphics::PixelPoint a, graphics::PixelPoint b) { return a.x == b.x && a.y == b.y; }

TEST_F(BadInput, EachAnswerIsMetAtItsPromptAsDecided) {
  graphics::DrawingKernel& kernel = Kernel();
  for (const Row& row : Catalogue()) {
    SCOPED_TRACE(row.name);
    texts = journey::ParameterTexts{};  // every row starts from the default proposals
    StartBlank();
    const std::vector<Turn> turns = Dialogue(row);
    std::vector<graphics::PixelPoint> cursorAtPrompt;
    ScriptedUser user(Typed(turns), [&] { cursorAtPrompt.push_back(kernel.TextCursor()); });
    AskJourneyParameters(dialog, texts, state);
    const graphics::PixelPoint end = kernel.TextCursor();
    const QImage seen = window.Image().copy();

    ASSERT_TRUE(user.Done());
    ASSERT_EQ(user.asked.size(), turns.size()) << "no prompt more or less than decided";
    for (std::size_t i = 0; i < turns.size(); ++i)
      EXPECT_EQ(user.asked[i].prompt, QString::fromLatin1(InfoOf(turns[i].at).label)) << "turn " << i;

    const std::size_t again = AskedAgainAt(turns, row.answer.at);
    if (row.verdict != Verdict::Accepted) {
      EXPECT_EQ(user.asked[again].proposal, FromLatin1(row.answer.text)) << "the refused text is proposed again";
    }
    // The reason's place is the same for every refusal: the text cursor never moves.
    ASSERT_EQ(cursorAtPrompt.size(), turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i)
      EXPECT_TRUE(SamePoint(cursorAtPrompt[i], TextStart)) << "text cursor at turn " << i;
    EXPECT_TRUE(SamePoint(end, TextStart)) << "cursor (" << end.x << ", " << end.y << ")";

    const journey::JourneyParameters walk = EnteredWalk(row);
    EXPECT_EQ(state.Position.Latitude, walk.latitudeDeg);
    EXPECT_EQ(state.Position.Longitude, walk.longitudeDeg);
    EXPECT_EQ(state.JourneyDate.Day, walk.date.Day);
    EXPECT_EQ(state.JourneyDate.Month, walk.date.Month);
    EXPECT_EQ(state.JourneyDate.Year, walk.date.Year);
    EXPECT_EQ(state.Speed, walk.speed);
    EXPECT_EQ(state.StepLength, walk.stepLength);

    // The screen holds the reason of a refused or unreadable answer as a line at the
    // cursor, and nothing else: drawn here once more on a blank screen, it must give
    // the same pixels.
    StartBlank();
    if (row.verdict == Verdict::Refused) kernel.OutTextXY(TextStart.x, TextStart.y, row.reason, base::ColorBlack);
    if (row.verdict == Verdict::Unreadable)
      kernel.OutTextXY(TextStart.x, TextStart.y, UnreadableLine(row.answer), base::ColorBlack);
    EXPECT_TRUE(window.Image() == seen) << "the screen shows what the answer deserves and nothing else";
  }
}

// ---------------------------------------------------------------------------------
// (b) The calculator

constexpr int CalculatorPatienceMs = 10000;  // ms; a refusal or a day's walk takes a few

struct CalculatorRun {
  bool ended = false;  // within CalculatorPatienceMs
  int status = -1;
  QByteArray out, err;
};

// Runs the calculator to its end; one that does not end in time is killed.
CalculatorRun RunCalculator(const QStringList& arguments) {
  QProcess calculator;
  calculator.setProcessEnvironment(test_support::ChildEnvironment());
  calculator.start(QStringLiteral(SONNENPFAD_CLI), arguments);
  CalculatorRun run;
  if (!calculator.waitForStarted(CalculatorPatienceMs)) return run;
  calculator.closeWriteChannel();
  run.ended = calculator.waitForFinished(CalculatorPatienceMs);
  if (!run.ended) {
    calculator.kill();
    calculator.waitForFinished(CalculatorPatienceMs);
    return run;
  }
  run.status = calculator.exitStatus() == QProcess::NormalExit ? calculator.exitCode() : -1;
  run.out = calculator.readAllStandardOutput();
  run.err = calculator.readAllStandardError();
  return run;
}

// The row's answers as options of a subcommand; the day, month and year go into one
// --date D.M.YYYY with the default parts where the row gives none. With
// replacement, the row's doubtful answer is replaced by that text.
QStringList OptionsOf(const Row& row, const char* replacement = nullptr) {
  QStringList options;
  std::string date[3] = {"22", "12", "2004"};
  bool dateGiven = false;
  for (const PromptInfo& p : PromptOrder) {
    const Answer* answer = AnswerAt(row, p.prompt);
    if (answer == nullptr) continue;
    const std::string_view text = replacement != nullptr && answer == &row.answer ? replacement : answer->text;
    if (IsDatePart(p.prompt)) {
      date[static_cast<int>(p.prompt) - static_cast<int>(Prompt::Day)] = std::string(text);
      dateGiven = true;
    } else {
      options << QString::fromLatin1(p.option) << FromLatin1(text);
    }
  }
  if (dateGiven) options << QStringLiteral("--date") << FromLatin1(date[0] + "." + date[1] + "." + date[2]);
  return options;
}

bool IsUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString decoded = decoder(bytes);  // decodes on the conversion
  return !decoder.hasError() && !decoded.contains(QChar::ReplacementCharacter);
}

// A refusal: exactly one line on the standard error, naming the program and the
// option, with the reason, nothing on the standard output, and status 2.
void ExpectRefusal(const CalculatorRun& run, const Row& row) {
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  const std::string err = run.err.toStdString();
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(run.err.count('\n'), 1) << err;
  EXPECT_TRUE(err.ends_with('\n')) << err;
  EXPECT_LE(err.size(), 200u) << "a long text is cut, so that the line stays readable";
  EXPECT_TRUE(IsUtf8(run.err)) << err;
  const std::string prefix = std::string("sonnenpfad-cli: ") + InfoOf(row.answer.at).option + " ";
  EXPECT_TRUE(err.starts_with(prefix)) << err;
  if (row.verdict == Verdict::Refused) {
    const std::string reason = QString::fromLatin1(row.reason).toUtf8().toStdString();
    EXPECT_TRUE(err.ends_with(": " + reason + "\n")) << err;
  } else {
    const char* complaint = IsDatePart(row.answer.at) ? ": keine ganze Zahl (Fehler an Stelle "
                                                      : ": keine g\u00FCltige Zahl (Fehler an Stelle ";
    EXPECT_NE(err.find(complaint), std::string::npos) << err;
  }
}

void ExpectResult(const CalculatorRun& run) {
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.out.isEmpty());
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(BadInputToTheCalculator, EachValueIsMetAsAtItsPrompt) {
  for (const Row& row : Catalogue()) {
    SCOPED_TRACE(row.name);
    // The walk takes every value; the Sun's report only the place and the date.
    std::vector<QString> commands = {QStringLiteral("walk")};
    bool placeOrDateOnly = IsPlaceOrDate(row.answer.at);
    for (const Answer& a : row.context) placeOrDateOnly = placeOrDateOnly && IsPlaceOrDate(a.at);
    if (placeOrDateOnly) commands.push_back(QStringLiteral("sun"));

    for (const QString& command : commands) {
      SCOPED_TRACE(command.toStdString());
      const QStringList arguments = QStringList{command} + OptionsOf(row);
      const CalculatorRun run = RunCalculator(arguments);
      ASSERT_TRUE(run.ended) << "the calculator did not end: " << arguments.join(' ').toStdString();
      if (row.verdict != Verdict::Accepted) {
        ExpectRefusal(run, row);
        continue;
      }
      ExpectResult(run);
      if (row.sameWalkAs == nullptr) continue;
      const CalculatorRun same = RunCalculator(QStringList{command} + OptionsOf(row, row.sameWalkAs));
      ASSERT_TRUE(same.ended);
      EXPECT_EQ(run.out.toStdString(), same.out.toStdString()) << "as with " << row.sameWalkAs;
    }
  }
}

}  // namespace
}  // namespace app
