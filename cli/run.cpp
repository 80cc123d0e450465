#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/io_error.h"
#include "base/message_text.h"
#include "base/replacing_file.h"
#include "cli/atlas.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/report_writers.h"
#include "cli/sun_report.h"
#include "cli/track_writers.h"
#include "cli/walk_runner.h"

namespace cli {

namespace {

int OutputFailed(std::ostream& err) {
  Complain(err, "die Ausgabe konnte nicht geschrieben werden");
  return ExitWriteFailed;
}

// The results are only delivered when the standard output took them all.
int Delivered(std::ostream& out, std::ostream& err) {
  out.flush();
  return out ? ExitOk : OutputFailed(err);
}

// The path is shown with its control characters and stray bytes escaped; reason is
// UTF-8.
std::string TrackProblem(const std::string& path, const std::string& reason) {
  return "--track " + base::EscapedText(path) + ": Datei kann nicht geschrieben werden (" + reason + ")";
}

// A C stream onto the standard output stream, for a track written to "-": the
// track writers write to a FILE, the calculator's results go to an ostream.
class StandardOutputFile {
 public:
  explicit StandardOutputFile(std::ostream& out)
      : out_(out),
        stream_(fopencookie(this, "w", {.read = nullptr, .write = Write, .seek = nullptr, .close = nullptr})) {}
  ~StandardOutputFile() {
    if (stream_ != nullptr) std::fclose(stream_);
  }
  StandardOutputFile(const StandardOutputFile&) = delete;
  StandardOutputFile& operator=(const StandardOutputFile&) = delete;

  std::FILE* File() const { return stream_; }

  // Hands what is buffered on to the standard output; false when a write failed.
  bool Finish() {
    const bool written = stream_ != nullptr && std::fflush(stream_) == 0 && !std::ferror(stream_);
    out_.flush();
    return written && out_;
  }

 private:
  static ssize_t Write(void* self, const char* data, std::size_t size) {
    std::ostream& out = static_cast<StandardOutputFile*>(self)->out_;
    out.write(data, static_cast<std::streamsize>(size));
    if (out) return static_cast<ssize_t>(size);
    errno = EIO;
    return -1;
  }

  std::ostream& out_;
  std::FILE* stream_;
};

// The track writer's points, and after each a look at the file's writes, so that a
// full disk or a file size limit stops the walk at once (an IoError out of RunWalk)
// and not after hours of walking. The standard output is not looked at: a closed
// pipe ends the program by SIGPIPE, and Finish reports any other failure.
class CheckedTrack final : public TrackSink {
 public:
  CheckedTrack(TrackWriter& writer, base::ReplacingFile* file) : writer_(writer), file_(file) {}
  void Add(const TrackPoint& point) override {
    writer_.Add(point);
    if (file_ != nullptr) file_->CheckWrites();
  }

 private:
  TrackWriter& writer_;
  base::ReplacingFile* file_;
};

bool TakesStandardOutput(const WalkOptions& options) {
  return options.trackPath == StandardOutputName || options.picture.pngPath == StandardOutputName ||
         options.picture.bmpPath == StandardOutputName;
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
  std::optional<StandardOutputFile> trackOutput;
  std::unique_ptr<TrackWriter> trackWriter;
  if (options.trackPath == StandardOutputName) {
    trackOutput.emplace(out);
    trackWriter = MakeTrackWriter(options.trackFormat, trackOutput->File(), {options.journey.date, options.clock});
  } else if (!options.trackPath.empty()) {
    try {
      trackFile.emplace(options.trackPath);
    } catch (const base::IoError& error) {
      Complain(err, TrackProblem(options.trackPath, error.detailUtf8()));
      return ExitWriteFailed;
    }
    trackWriter = MakeTrackWriter(options.trackFormat, trackFile->File(), {options.journey.date, options.clock});
  }
  std::optional<CheckedTrack> track;
  if (trackWriter) track.emplace(*trackWriter, trackFile ? &*trackFile : nullptr);

  std::unique_ptr<PictureScreen> screen;
  WalkOutcome walk;
  try {
    if (options.picture.Requested()) screen = pictures(options.picture, options.texts);
    walk = RunWalk(options.journey, options.maxHours, track ? &*track : nullptr, screen.get());
  } catch (const PictureError& error) {
    // Without its map the walk is abandoned: no
    // picture, no track, no summary.
    Complain(err, error.what());
    return error.kind() == PictureError::Kind::Write ? ExitWriteFailed : ExitMapFile;
  } catch (const base::IoError& error) {
    // The track could not be written: the walk stops there, the temporary file goes.
    Complain(err, TrackProblem(options.trackPath, error.detailUtf8()));
    return ExitWriteFailed;
  }

  if (trackWriter) {
    const bool complete = trackWriter->Finish();
    track.reset();
    trackWriter.reset();
    if (!complete) {
      Complain(err, TrackProblem(options.trackPath, "Zwischenspeicher fehlgeschlagen"));
      return ExitWriteFailed;
    }
    if (trackOutput) {
      if (!trackOutput->Finish()) return OutputFailed(err);
    } else {
      try {
        trackFile->Commit();
      } catch (const base::IoError& error) {
        Complain(err, TrackProblem(options.trackPath, error.detailUtf8()));
        return ExitWriteFailed;
      }
    }
  }

  if (screen) {
    try {
      screen->Write(out);
    } catch (const PictureError& error) {
      Complain(err, error.what());
      return ExitWriteFailed;
    }
  }

  if (!walk.sunsetReached) Complain(err, NotSetNotice(options.maxHours));
  // A file on the standard output is all it carries.
  if (TakesStandardOutput(options)) return Delivered(out, err);
  if (options.json) {
    WriteWalkJson(out, walk, options.maxHours, options.clock);
  } else {
    WriteWalkText(out, walk);
  }
  return Delivered(out, err);
}

int RunSunCommand(const SunOptions& options, std::ostream& out, std::ostream& err) {
  const SunReport sun = ComputeSunReport(options);
  if (options.json) {
    WriteSunJson(out, sun, options.clock);
  } else {
    WriteSunText(out, sun, options.clock);
  }
  return Delivered(out, err);
}

}  // namespace

void Complain(std::ostream& err, std::string_view message) { err << ProgramName << ": " << message << '\n'; }

int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
        const PictureFactories& pictures, std::istream* in) {
  return Run(ParseCommandLine(arguments), out, err, pictures, in);
}

int Run(const Command& command, std::ostream& out, std::ostream& err, const PictureFactories& pictures,
        std::istream* in) {
  if (const auto* error = std::get_if<UsageError>(&command)) {
    Complain(err, error->message);
    return ExitUsage;
  }
  if (std::holds_alternative<HelpRequest>(command)) {
    out << UsageText();
    return Delivered(out, err);
  }
  if (std::holds_alternative<VersionRequest>(command)) {
    out << VersionText();
    return Delivered(out, err);
  }
  if (const auto* walk = std::get_if<WalkOptions>(&command))
    return RunWalkCommand(*walk, out, err, pictures.walkScreen);
  if (const auto* walks = std::get_if<WalksOptions>(&command)) return RunWalksCommand(*walks, in, out, err);
  if (const auto* atlas = std::get_if<AtlasOptions>(&command)) return RunAtlasCommand(*atlas, out, err, pictures.atlas);
  return RunSunCommand(std::get<SunOptions>(command), out, err);
}

}  // namespace cli
