#include "cli/run.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/io_error.h"
#include "base/replacing_file.h"
#include "cli/options.h"
#include "cli/report_writers.h"
#include "cli/sun_report.h"
#include "cli/track_writers.h"
#include "cli/walk_runner.h"

namespace cli {

namespace {

void Complain(std::ostream& err, std::string_view message) { err << ProgramName << ": " << message << '\n'; }

// The results are only delivered when the standard output took them all.
int Delivered(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return ExitOk;
  Complain(err, "die Ausgabe konnte nicht geschrieben werden");
  return ExitWriteFailed;
}

std::string TrackProblem(const std::string& path, const std::string& reason) {
  return "--track " + path + ": Datei kann nicht geschrieben werden (" + reason + ")";
}

int RunWalkCommand(const WalkOptions& options, std::ostream& out, std::ostream& err,
                   const PictureScreenFactory& pictures) {
  if (options.picture.Requested() && !pictures) {
    Complain(err, "--png, --bmp: Bilder kann dieser Aufruf nicht zeichnen");
    return ExitUsage;
  }
  // The track file is opened before the walk, so that a bad path fails at once and
  // not after a long walk.
  std::optional<base::ReplacingFile> trackFile;
  std::unique_ptr<TrackWriter> trackWriter;
  if (!options.trackPath.empty()) {
    try {
      trackFile.emplace(options.trackPath);
    } catch (const base::IoError& error) {
      Complain(err, TrackProblem(options.trackPath, error.detail()));
      return ExitWriteFailed;
    }
    trackWriter = MakeTrackWriter(options.trackFormat, trackFile->File(), TrackInfo{options.journey.date});
  }

  std::unique_ptr<PictureScreen> screen;
  WalkOutcome walk;
  try {
    if (options.picture.Requested()) screen = pictures(options.picture, options.texts);
    walk = RunWalk(options.journey, options.maxHours, trackWriter.get(), screen.get());
  } catch (const PictureError& error) {
    // Without its map the walk is abandoned: no picture, no track, no summary.
    Complain(err, error.what());
    return error.kind() == PictureError::Kind::MapFile ? ExitMapFile : ExitWriteFailed;
  }

  if (trackWriter) {
    const bool complete = trackWriter->Finish();
    trackWriter.reset();
    if (!complete) {
      Complain(err, TrackProblem(options.trackPath, "Zwischenspeicher fehlgeschlagen"));
      return ExitWriteFailed;
    }
    try {
      trackFile->Commit();
    } catch (const base::IoError& error) {
      Complain(err, TrackProblem(options.trackPath, error.detail()));
      return ExitWriteFailed;
    }
  }

  if (screen) {
    try {
      screen->Write();
    } catch (const PictureError& error) {
      Complain(err, error.what());
      return ExitWriteFailed;
    }
  }

  if (options.json) {
    WriteWalkJson(out, walk, options.maxHours);
  } else {
    WriteWalkText(out, walk, options.maxHours);
  }
  return Delivered(out, err);
}

int RunSunCommand(const SunOptions& options, std::ostream& out, std::ostream& err) {
  const SunReport sun = ComputeSunReport(options);
  if (options.json) {
    WriteSunJson(out, sun);
  } else {
    WriteSunText(out, sun);
  }
  return Delivered(out, err);
}

}  // namespace

int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
        const PictureScreenFactory& pictures) {
  const Command command = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&command)) {
    Complain(err, error->message);
    return ExitUsage;
  }
  if (std::holds_alternative<HelpRequest>(command)) {
    out << UsageText();
    return Delivered(out, err);
  }
  if (const auto* walk = std::get_if<WalkOptions>(&command)) return RunWalkCommand(*walk, out, err, pictures);
  return RunSunCommand(std::get<SunOptions>(command), out, err);
}

}  // namespace cli
