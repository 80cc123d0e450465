/*
 * Gives the picture classes their common ground: a running toolkit, a blank image to paint on, and
 * a way out for the finished PNG. The toolkit must exist before fonts are used on the image.
 * Failures met here leave as PictureError, with Kind::MapFile for the map and Kind::Write for the
 * image's memory and its output.
 */
#include "cli/pictures/picture_support.h"

#include <cstdio>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include "base/io_error.h"
#include "base/latin1.h"
#include "base/message_text.h"
#include "base/replacing_file.h"
#include "graphics/kernel.h"

namespace cli {

namespace {

void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

OffscreenToolkit::OffscreenToolkit() {
  if (QCoreApplication::instance() == nullptr) {
    // Qt reads this variable while the application object is constructed, so it must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // The platform's start-up remarks (a missing runtime folder and the like) are no
    // concern of the calculator's user, whose standard error is for problems.
    const QtMessageHandler previous = qInstallMessageHandler(IgnoreMessage);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    qInstallMessageHandler(previous);
  }
  graphics::RegisterFontSubstitutions();
}

QImage NewPictureImage(const PictureOptions& options) {
  QImage image(options.width, options.height, QImage::Format_RGB32);
  // QImage reports a failed allocation by a null image, not by an exception.
  if (image.isNull())
    throw PictureError(PictureError::Kind::Write, "--size " + std::to_string(options.width) + "x" +
                                                      std::to_string(options.height) +
                                                      ": kein Speicher für ein Bild dieser Größe");
  // A new QImage's pixels are uninitialised until filled.
  image.fill(Qt::white);
  return image;
}

void ThrowForMissingMapFile(const std::string& message) {
  // Bells and blanks go from the end in any order: " x \a" becomes "x".
  std::string text = message;
  while (!text.empty() && (text.back() == '\a' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(text));
}

PictureError CannotWrite(const char* option, const std::string& path, const std::string& reason) {
  return PictureError(PictureError::Kind::Write, std::string(option) + " " + base::EscapedText(path) +
                                                     ": Datei kann nicht geschrieben werden (" + reason + ")");
}

void WritePng(const QImage& image, const std::string& path, std::ostream& standardOutput) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // Encoding into memory first means a failure here leaves the target path untouched.
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    throw CannotWrite("--png", path, "PNG konnte nicht erzeugt werden");
  if (path == StandardOutputName) {
    // Without the flush, an error on buffered bytes would go unnoticed here.
    if (!standardOutput.write(bytes.constData(), bytes.size()).flush())
      throw CannotWrite("--png", path, "Standardausgabe");
    return;
  }
  try {
    base::ReplacingFile file(path);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file.File());
    file.Commit();
  } catch (const base::IoError& error) {
    throw CannotWrite("--png", path, error.detailUtf8());
  }
}

}  // namespace cli
