#include "cli/track_writers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "base/number_text.h"
#include "cli/time_text.h"

namespace cli {

namespace {

// Shortest text that reads back as the same double, in plain decimal notation
// (no exponent, as XML Schema's decimal type wants for GPX coordinates).
std::string DecimalText(long double value) {
  char text[400];  // the longest fixed form of a double is about 330 characters
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed);
  return std::string(text, result.ptr);
}

// RFC 3339 and ISO 8601 without an agreed expansion write years of four digits.
bool HasFourDigitYear(const UtcTimestamp& instant) { return instant.year >= 0 && instant.year <= 9999; }

// The GPX file is written as fixed text with the values put in: every value is a
// number or a date of digits, so no character of it needs an XML escape. The layout
// is an indented tree with each track point on one line.
class GpxWriter final : public TrackWriter {
 public:
  GpxWriter(std::FILE* out, const TrackInfo& info) : out_(out), clock_(info.clock) {
    std::fprintf(out_,
                 "<?xml version=\"1.0\"?>\n"
                 "<gpx version=\"1.1\" creator=\"sonnenpfad-cli\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                 "xmlns:sp=\"%s\">\n"
                 "    <trk>\n"
                 "        <name>Sonnenpfad %s</name>\n"
                 "        <trkseg>\n",
                 ExtensionNamespace, DateText(info.date).c_str());
  }

  void Add(const TrackPoint& point) override {
    // GPX longitudes lie in [-180, 180): the walk's +180 is the same meridian.
    const long double longitude = point.longitudeDeg >= 180.0L ? point.longitudeDeg - 360.0L : point.longitudeDeg;
    std::fprintf(out_, "            <trkpt lat=\"%s\" lon=\"%s\">", DecimalText(point.latitudeDeg).c_str(),
                 DecimalText(longitude).c_str());
    // xsd:dateTime of XML Schema 1.0, which GPX 1.1 uses, has no year 0 and no year
    // before it.
    const UtcTimestamp instant = UtcTimestampOfJulianDate(point.julianDate);
    if (instant.year >= 1) std::fprintf(out_, "<time>%s</time>", IsoTimestamp(instant).c_str());
    std::fprintf(out_, "<extensions><sp:step>%lld</sp:step><sp:clock_hours>%s</sp:clock_hours></extensions></trkpt>\n",
                 static_cast<long long>(point.step),
                 DecimalText(clock_.HoursOnDate(point.clockHours, point.julianDate)).c_str());
  }

  bool Finish() override {
    std::fputs("        </trkseg>\n    </trk>\n</gpx>\n", out_);
    return true;
  }

 private:
  // The program's own GPX extension elements: the step number and the clock time.
  static constexpr const char* ExtensionNamespace = "urn:sonnenpfad:gpx:1";
  std::FILE* out_;
  OutputClock clock_;
};

// The GeoJSON geometry streams to the file as it is walked; the per-position times
// follow it in the properties, so they wait in a scratch file (fixed binary records,
// read back once for each property) instead of in memory. The structure between the
// values is fixed text; every value is written by the JSON library.
class GeoJsonWriter final : public TrackWriter {
 public:
  GeoJsonWriter(std::FILE* out, const TrackInfo& info) : out_(out), scratch_(std::tmpfile()), clock_(info.clock) {
    std::fputs(R"({"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[)", out_);
  }
  ~GeoJsonWriter() override {
    if (scratch_ != nullptr) std::fclose(scratch_);
  }
  GeoJsonWriter(const GeoJsonWriter&) = delete;
  GeoJsonWriter& operator=(const GeoJsonWriter&) = delete;

  void Add(const TrackPoint& point) override {
    if (positions_ > 0) {
      if (const auto crossing = CrossingOfAntimeridian(previous_, point)) {
        const long double f = crossing->fraction;
        const long double clock = previous_.clockHours + f * (point.clockHours - previous_.clockHours);
        const long double julianDate = previous_.julianDate + f * (point.julianDate - previous_.julianDate);
        WritePosition(crossing->leavingLongitudeDeg, crossing->latitudeDeg, {clock, julianDate, -1, false});
        std::fputs("],[", out_);
        positionsInPart_ = 0;
        WritePosition(-crossing->leavingLongitudeDeg, crossing->latitudeDeg, {clock, julianDate, -1, true});
      }
    }
    WritePosition(point.longitudeDeg, point.latitudeDeg, {point.clockHours, point.julianDate, point.step, false});
    previous_ = point;
  }

  bool Finish() override {
    std::fputs(R"(]]},"properties":{"steps":)", out_);
    Put(nlohmann::json(previous_.step));
    std::fputs(R"(,"step":)", out_);
    WriteProperty([](const Record& r) { return r.step >= 0 ? nlohmann::json(r.step) : nlohmann::json(nullptr); });
    std::fputs(R"(,"clock_hours":)", out_);
    WriteProperty([this](const Record& r) {
      return nlohmann::json(static_cast<double>(clock_.HoursOnDate(r.clockHours, r.julianDate)));
    });
    std::fputs(R"(,"ut":)", out_);
    WriteProperty([](const Record& r) {
      const UtcTimestamp instant = UtcTimestampOfJulianDate(r.julianDate);
      return HasFourDigitYear(instant) ? nlohmann::json(IsoTimestamp(instant)) : nlohmann::json(nullptr);
    });
    std::fputs("}}\n", out_);
    return !scratchFailed_;
  }

 private:
  // The times of one position of the geometry, in the scratch file.
  struct Record {
    long double clockHours;
    long double julianDate;
    std::int64_t step;  // -1 at an interpolated ±180° crossing
    bool startsPart;    // the first position of a part after a crossing
  };

  void Put(const nlohmann::json& value) {
    const std::string text = value.dump();
    std::fwrite(text.data(), 1, text.size(), out_);
  }

  void WritePosition(long double longitudeDeg, long double latitudeDeg, const Record& record) {
    if (positionsInPart_ > 0) std::fputc(',', out_);
    Put(nlohmann::json::array({static_cast<double>(longitudeDeg), static_cast<double>(latitudeDeg)}));
    ++positions_;
    ++positionsInPart_;
    if (scratch_ == nullptr || std::fwrite(&record, sizeof record, 1, scratch_) != 1) scratchFailed_ = true;
  }

  // One property: an array per part, one value per position, like the coordinates.
  template <typename ValueOf>
  void WriteProperty(ValueOf valueOf) {
    std::fputs("[[", out_);
    if (scratch_ != nullptr && !scratchFailed_) {
      std::rewind(scratch_);
      Record record;
      for (std::int64_t i = 0; i < positions_; ++i) {
        if (std::fread(&record, sizeof record, 1, scratch_) != 1) {
          scratchFailed_ = true;
          break;
        }
        if (record.startsPart) {
          std::fputs("],[", out_);
        } else if (i > 0) {
          std::fputc(',', out_);
        }
        Put(valueOf(record));
      }
    }
    std::fputs("]]", out_);
  }

  std::FILE* out_;
  std::FILE* scratch_;
  bool scratchFailed_ = false;
  std::int64_t positions_ = 0;
  std::int64_t positionsInPart_ = 0;
  TrackPoint previous_{};
  OutputClock clock_;
};

class CsvWriter final : public TrackWriter {
 public:
  CsvWriter(std::FILE* out, const TrackInfo& info) : out_(out), clock_(info.clock) {
    std::fputs("step,clock_hours,ut,jd,lat_deg,lon_deg\n", out_);
  }

  void Add(const TrackPoint& point) override {
    const UtcTimestamp instant = UtcTimestampOfJulianDate(point.julianDate);
    const std::string line = std::to_string(point.step) + "," +
                             base::ShortestRealText(clock_.HoursOnDate(point.clockHours, point.julianDate)) + "," +
                             (HasFourDigitYear(instant) ? IsoTimestamp(instant) : std::string()) + "," +
                             base::ShortestRealText(point.julianDate) + "," +
                             base::ShortestRealText(point.latitudeDeg) + "," +
                             base::ShortestRealText(point.longitudeDeg) + "\n";
    std::fwrite(line.data(), 1, line.size(), out_);
  }

  bool Finish() override { return true; }

 private:
  std::FILE* out_;
  OutputClock clock_;
};

}  // namespace

std::optional<AntimeridianCrossing> CrossingOfAntimeridian(const TrackPoint& from, const TrackPoint& to) {
  const long double difference = to.longitudeDeg - from.longitudeDeg;
  if (std::fabs(difference) <= 180.0L) return std::nullopt;
  // The short way round: eastwards over +180° when the longitude seems to fall.
  const long double edge = difference < 0.0L ? 180.0L : -180.0L;
  const long double unwrappedTo = to.longitudeDeg + (difference < 0.0L ? 360.0L : -360.0L);
  const long double fraction = (edge - from.longitudeDeg) / (unwrappedTo - from.longitudeDeg);
  return AntimeridianCrossing{fraction, from.latitudeDeg + fraction * (to.latitudeDeg - from.latitudeDeg), edge};
}

std::unique_ptr<TrackWriter> MakeTrackWriter(TrackFormat format, std::FILE* out, const TrackInfo& info) {
  switch (format) {
    case TrackFormat::Gpx: return std::make_unique<GpxWriter>(out, info);
    case TrackFormat::GeoJson: return std::make_unique<GeoJsonWriter>(out, info);
    case TrackFormat::Csv: return std::make_unique<CsvWriter>(out, info);
  }
  return nullptr;
}

}  // namespace cli
