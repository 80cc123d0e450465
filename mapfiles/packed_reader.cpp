/*
 * Steps through a packed map file one block at a time, with all state kept in the caller's
 * PackedReader. Opening fixes the variant, the start record supplies n, ReadDeltaBlock stores n
 * raw records, and BlockDelta decodes them one by one on request. The n passed on must be that of
 * the start record just read, since nothing else in the file marks where a block ends. Short reads
 * and read errors end in Refuse.
 */
#include "mapfiles/packed_reader.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "base/io_error.h"

namespace mapfiles {

namespace {

[[noreturn]] void Refuse(const PackedReader& reader, const std::string& reason) {
  throw base::IoError(reader.fileName, "gelesen", reason);
}

// Reads exactly size bytes; a short read is a damaged file.
void ReadExactly(PackedReader& reader, std::uint8_t* bytes, std::size_t size, const char* whatIsCut) {
  if (!reader.file) Refuse(reader, "keine Datei offen");
  // Cleared so that an error number left by an earlier call is not taken for the cause of this
  // failure.
  errno = 0;
  const std::size_t got = std::fread(bytes, 1, size, reader.file.get());
  if (got == size) return;
  if (std::ferror(reader.file.get())) Refuse(reader, detail::SystemReason());
  Refuse(reader, std::string("die Datei endet mitten in ") + whatIsCut);
}

}  // namespace

void OpenPackedFile(PackedReader& reader, const std::string& fileName) {
  OpenPackedFile(reader, fileName, VariantOfFile(fileName));
}

void OpenPackedFile(PackedReader& reader, const std::string& fileName, PackedVariant variant) {
  // The old file and block are dropped first, so if opening throws, the reader holds no file and
  // PackedFileAtEnd returns true.
  reader.file.reset();
  reader.fileName = fileName;
  reader.variant = variant;
  reader.StartFlag = false;
  reader.recordCount = 0;
  reader.file = detail::OpenForReading(fileName);
}

bool PackedFileAtEnd(PackedReader& reader) {
  if (!reader.file) return true;
  errno = 0;
  // The end of a file shows only when a read is tried, so one byte is fetched and then pushed back
  // for ReadStartRecord.
  const int c = std::getc(reader.file.get());
  if (c == EOF) {
    if (std::ferror(reader.file.get())) Refuse(reader, detail::SystemReason());
    return true;
  }
  std::ungetc(c, reader.file.get());
  return false;
}

StartRecord ReadStartRecord(PackedReader& reader) {
  std::array<std::uint8_t, StartRecordSize> bytes{};
  ReadExactly(reader, bytes.data(), bytes.size(), "einem Startsatz");
  const StartRecord record = DecodeStartRecord(bytes, reader.variant);
  reader.StartFlag = record.startFlag;
  return record;
}

void ReadDeltaBlock(PackedReader& reader, std::int32_t n) {
  if (n < 0 || n > MaxDeltaCount) Refuse(reader, "Block mit " + std::to_string(n) + " Deltas, erlaubt sind 0 bis 1023");
  // The count stays 0 until the whole block has arrived, so a read that throws leaves no records
  // counted.
  reader.recordCount = 0;
  if (n == 0) return;
  const auto count = static_cast<std::size_t>(n);
  if (reader.variant == PackedVariant::Nibble) {
    ReadExactly(reader, reader.nibbleRecords.data(), count, "einem Block");
  } else {
    std::array<std::uint8_t, std::size_t{2} * MaxDeltaCount> bytes;
    ReadExactly(reader, bytes.data(), 2 * count, "einem Block");
    // The low byte comes first whatever the byte order of the machine: bytes 0x34, 0x12 give
    // 0x1234.
    for (std::size_t i = 0; i < count; ++i)
      reader.wordRecords[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  reader.recordCount = n;
}

Delta BlockDelta(const PackedReader& reader, std::int32_t i) {
  return reader.variant == PackedVariant::Nibble ? DecodeNibbleDelta(reader.nibbleRecords[i])
                                                 : DecodeWordDelta(reader.wordRecords[i]);
}

void ClosePackedFile(PackedReader& reader) {
  reader.file.reset();  // read-only: closing loses nothing
  reader.recordCount = 0;
}

}  // namespace mapfiles
