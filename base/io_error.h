#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "base/latin1.h"
#include "base/message_text.h"

namespace base {

// The program's one run-time input/output error: a file operation that failed.
// It abandons the operation in progress; inside a timer tick the drawing window
// catches it, shows it in an error box and carries on with the next tick.
// It keeps its parts, so that the calculator words its own message from them.
class IoError : public std::runtime_error {
 public:
  // fileName as the program named it; operation the German past participle that
  // completes "konnte nicht … werden" ("gelesen", "geschrieben", "umbenannt" …);
  // detail the reason (Latin-1). The message is the window's, one line of Latin-1
  // with the control bytes of the name escaped (EscapedLatin1):
  // Datei "fileName" konnte nicht operation werden: detail
  IoError(std::string fileName, std::string operation, std::string detail)
      : std::runtime_error("Datei \"" + EscapedLatin1(fileName) + "\" konnte nicht " + operation +
                           " werden: " + detail),
        fileName_(std::move(fileName)),
        operation_(std::move(operation)),
        detail_(std::move(detail)) {}

  // The same with the reason of a failed system call, errno, in the program's words
  // (SystemReason).
  IoError(std::string fileName, std::string operation, int systemError)
      : IoError(std::move(fileName), std::move(operation), SystemReason(systemError)) {}

  const std::string& fileName() const { return fileName_; }
  const std::string& operation() const { return operation_; }
  const std::string& detail() const { return detail_; }
  // The reason in UTF-8, for the calculator's messages.
  std::string detailUtf8() const { return Latin1ToUtf8(detail_); }

 private:
  std::string fileName_;
  std::string operation_;
  std::string detail_;
};

}  // namespace base
