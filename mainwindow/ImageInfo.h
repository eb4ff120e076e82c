#pragma once
// What Image Information tells about a picture's file, and the GIF header test that View
// Animated GIF shares with it.
#include <QString>

// The first six characters of a file, as they stand. Throws platform::Error when the file
// cannot be opened or holds fewer than six characters.
QString ReadGifHeader(const QString& path);

// The file type line for a picture name (by its ending; a GIF shows its own header).
QString ImageFileTypeText(const QString& path);

// The whole text of the Image Information box for a picture file and its size in pixels.
// A size or date that cannot be read shows "Unknown...".
QString ImageInformationText(const QString& path, qint32 widthPixels, qint32 heightPixels);
