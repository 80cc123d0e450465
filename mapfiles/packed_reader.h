#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mapfiles/file_access.h"
#include "mapfiles/packed_records.h"

namespace mapfiles {

// Reads one packed map file block by block (the records are described in
// packed_records.h). One reader holds one open file, the records of the block read
// last and the StartFlag of the last StartRecord; the map drawing and the coastline
// loader share the module's reader, one file at a time. The order of reading:
//
//   OpenPackedFile(reader, name);              // variant from the name
//   while (!PackedFileAtEnd(reader)) {
//     const StartRecord start = ReadStartRecord(reader);
//     ReadDeltaBlock(reader, start.n);
//     RunningPosition p = StartOf(start);      // point 0
//     for (std::int32_t i = 0; i < start.n; ++i) Advance(p, BlockDelta(reader, i));
//   }
//   ClosePackedFile(reader);
//
// A damaged file never makes the reader read or write outside its buffers: a file
// that ends inside a StartRecord or inside a block's DeltaRecords throws
// base::IoError ("gelesen") with the file's name, as does a failed read. A file
// that ends exactly after a block is complete; an empty file has no blocks.
struct PackedReader {
  detail::File file;  // null while no file is open
  std::string fileName;
  PackedVariant variant = PackedVariant::Word;
  bool StartFlag = false;        // of the last StartRecord read
  std::int32_t recordCount = 0;  // DeltaRecords in the buffer of the variant
  std::array<std::uint8_t, MaxDeltaCount + 1> nibbleRecords{};
  std::array<std::uint16_t, MaxDeltaCount> wordRecords{};
};

// Opens fileName read-only, closing the file opened before; the variant follows from
// the name (VariantOfFile) or is given. Only a regular file opens (a named pipe or a
// link to a device throws IoError), and the blocks end where the file ended when it
// was opened.
void OpenPackedFile(PackedReader& reader, const std::string& fileName);
void OpenPackedFile(PackedReader& reader, const std::string& fileName, PackedVariant variant);

// Whether the open file has no more bytes (true when no file is open).
bool PackedFileAtEnd(PackedReader& reader);

// Reads and decodes the next StartRecord and sets StartFlag.
StartRecord ReadStartRecord(PackedReader& reader);

// Reads the block's n DeltaRecords (0 … 1023) into the buffer of the variant: n
// bytes, or 2n bytes as n little-endian words. Nothing is read for n = 0. A block
// that the file cuts short throws, so the buffer never holds records of an older block.
void ReadDeltaBlock(PackedReader& reader, std::int32_t n);

// DeltaRecord i (0 ≤ i < n of the last ReadDeltaBlock), decoded with the decoder of
// the variant.
Delta BlockDelta(const PackedReader& reader, std::int32_t i);

// Closes the file; the reader can open the next one.
void ClosePackedFile(PackedReader& reader);

}  // namespace mapfiles
