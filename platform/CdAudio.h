#pragma once
// Audio CD drives: the kernel's CD-ROM calls on a drive's device, behind an interface that
// tests replace with a fake drive.
#include <QChar>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct DriveInfo;

struct CdTrack {
    int number = 0;
    bool audio = true;
};

class CdDrive {
public:
    virtual ~CdDrive() = default;
    // The drive reports a disc in place (tray closed, disc readable).
    virtual bool discPresent() = 0;
    // The disc's tracks in order; nullopt when there is no disc or it cannot be read.
    virtual std::optional<QList<CdTrack>> tableOfContents() = 0;
    // Plays from the start of a track to the end of the disc.
    virtual bool playFrom(int track) = 0;
    virtual bool stop() = 0;
    virtual bool eject() = 0;
    virtual bool closeTray() = 0;
};

// The drive behind a CD-ROM letter of the drive table; nullptr when the letter is no CD-ROM
// drive or its device cannot be opened.
std::unique_ptr<CdDrive> openCdDrive(QChar letter);
// Whether a CD-ROM drive of the table reports a disc (what makes it ready).
bool cdDiscPresent(const DriveInfo& drive);

// Tests put a fake drive behind every CD-ROM letter; an empty function restores the kernel's.
using CdDriveFactory = std::function<std::unique_ptr<CdDrive>(const DriveInfo& drive)>;
void setCdDriveFactory(CdDriveFactory factory);

} // namespace platform
