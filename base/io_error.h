#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace base {

// The program's one run-time input/output error: a file operation that failed.
// It abandons the operation in progress; inside a timer tick the drawing window
// catches it, shows it in an error box and carries on with the next tick.
class IoError : public std::runtime_error {
 public:
  // fileName as the program named it; operation the German past participle that
  // completes "konnte nicht … werden" ("gelesen", "geschrieben", "umbenannt" …);
  // detail the system's reason.
  IoError(std::string fileName, std::string operation, const std::string& detail)
      : std::runtime_error("Datei \"" + fileName + "\" konnte nicht " + operation + " werden: " + detail),
        fileName_(std::move(fileName)),
        operation_(std::move(operation)) {}

  const std::string& fileName() const { return fileName_; }
  const std::string& operation() const { return operation_; }

 private:
  std::string fileName_;
  std::string operation_;
};

}  // namespace base
