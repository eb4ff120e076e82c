#pragma once
// Picture files: loading by content (never by name), thumbnails, and saving as BMP or JPEG.
//
// Two levels: the drive-path functions take paths as the program speaks them ("C:\...")
// and report failures with the system's error numbers and texts (481 "Invalid picture" for
// data that is no picture we read, 53 for a missing file); the host-path functions below
// them do the work and give the error number only.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace imaging {

// Asked before a picture file of that many bytes is written: throws platform::Error to refuse
// (a removable disk whose capacity it would pass: "Disk full").
using RoomCheck = std::function<void(qint64 bytes)>;

enum class Format { Unknown, Bmp, Dib, Gif, Jpeg, Ico, Cur, Wmf, Emf, Pcx, Tga };

// The format of a file from its first bytes (the whole file for PCX and TGA, whose
// headers are weak: pass all of it where possible).
Format detectFormat(const QByteArray& bytes);
const char* formatName(Format format);

// Decodes a whole file held in memory. Null image on failure, with the error number.
QImage decodePicture(const QByteArray& bytes, int* errorNumber = nullptr);

// A picture another program hands over (the clipboard's data): every format a file may have,
// and PNG. The same limits as for files; null on failure, with the error number.
QImage decodeForeignPicture(const QByteArray& bytes, int* errorNumber = nullptr);

// Host paths.
QImage loadPictureFile(const QString& hostPath, int* errorNumber = nullptr);
// A picture that fits in box (keeping its proportions; never enlarged). JPEG decodes at the
// reduced size directly. fullSize receives the picture's own size.
QImage loadThumbnailFile(const QString& hostPath, const QSize& box, int* errorNumber = nullptr, QSize* fullSize = nullptr);
// 24-bit BMP; transparent parts become white. Written to a temporary name and renamed.
bool saveBmpFile(const QString& hostPath, const QImage& image, int* errorNumber = nullptr, const RoomCheck& room = {});
// The same for the program's own temporary pictures: whole under a temporary name and
// renamed, but not waited for on the disk (a crash may lose such a picture, never another).
bool saveTemporaryBmpFile(const QString& hostPath, const QImage& image, int* errorNumber = nullptr);
// JPEG with quality 0 (smallest) to 100 (best). Written to a temporary name and renamed.
// A write that fails for the system (a full disk) gives the system's reason, never 481.
bool saveJpegFile(const QString& hostPath, const QImage& image, int quality, int* errorNumber = nullptr,
                  const RoomCheck& room = {});
// The system's own words for the last failed picture write of this thread ("Read-only file
// system"), where the error number's text would misname the cause; else "".
QString lastWriteReason();

// A 32-bit picture (RGB32, not filled) whose memory, when large, is taken in huge pages, for
// a large picture written whole at once. Null when the memory runs out.
QImage newPicture(int width, int height);

// Drive paths ("C:\Pictures\beach.jpg"). errorText receives the system's text for the error.
QImage loadPicture(const QString& drivePath, QString* errorText = nullptr, int* errorNumber = nullptr);
// The same, raising platform::Error on failure (for the program's "on error" handling).
QImage loadPictureOrThrow(const QString& drivePath);
QImage loadThumbnail(const QString& drivePath, const QSize& box, QString* errorText = nullptr, QSize* fullSize = nullptr);
bool saveBmp(const QString& drivePath, const QImage& image, QString* errorText = nullptr, int* errorNumber = nullptr);
bool saveTemporaryBmp(const QString& drivePath, const QImage& image, QString* errorText = nullptr, int* errorNumber = nullptr);
bool saveJpeg(const QString& drivePath, const QImage& image, int quality, QString* errorText = nullptr, int* errorNumber = nullptr);

} // namespace imaging
