// Audio CD drives through the kernel's CD-ROM ioctls (linux/cdrom.h).
#include "platform/CdAudio.h"

#include <QFile>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace platform {

namespace {

// Empty until setCdDriveFactory assigns it, and openDrive takes empty to mean the kernel's drive.
// It is returned by reference so that the setter replaces the one stored function.
CdDriveFactory& factory()
{
    static CdDriveFactory f;
    return f;
}

// Owns the descriptor from construction on and closes it when destroyed, so a drive stays open
// just as long as its unique_ptr lives.
class KernelCdDrive : public CdDrive {
public:
    explicit KernelCdDrive(int fd) : fd_(fd) {}
    ~KernelCdDrive() override { ::close(fd_); }

    bool discPresent() override { return ::ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK; }

    std::optional<QList<CdTrack>> tableOfContents() override
    {
        cdrom_tochdr hdr{};
        if (!discPresent() || ::ioctl(fd_, CDROMREADTOCHDR, &hdr) != 0)
            return std::nullopt;
        QList<CdTrack> tracks;
        // The header gives the first and last track numbers, both included, and the first need not
        // be 1. The int counter cannot wrap as the header's 8-bit fields would.
        for (int t = hdr.cdth_trk0; t <= hdr.cdth_trk1; ++t) {
            cdrom_tocentry e{};
            e.cdte_track = quint8(t);
            e.cdte_format = CDROM_MSF;
            // One unreadable entry drops the whole list, so a caller gets a complete table or
            // nullopt.
            if (::ioctl(fd_, CDROMREADTOCENTRY, &e) != 0)
                return std::nullopt;
            tracks.append({t, !(e.cdte_ctrl & CDROM_DATA_TRACK)});
        }
        return tracks;
    }

    bool playFrom(int track) override
    {
        cdrom_tocentry start{}, end{};
        start.cdte_track = quint8(track);
        start.cdte_format = CDROM_MSF;
        end.cdte_track = CDROM_LEADOUT;
        end.cdte_format = CDROM_MSF;
        if (::ioctl(fd_, CDROMREADTOCENTRY, &start) != 0 || ::ioctl(fd_, CDROMREADTOCENTRY, &end) != 0)
            return false;
        cdrom_msf msf{};
        msf.cdmsf_min0 = start.cdte_addr.msf.minute;
        msf.cdmsf_sec0 = start.cdte_addr.msf.second;
        msf.cdmsf_frame0 = start.cdte_addr.msf.frame;
        // The lead-out is one frame past the last one played.
        int frames = (end.cdte_addr.msf.minute * 60 + end.cdte_addr.msf.second) * 75 + end.cdte_addr.msf.frame - 1;
        // Splits the frame count back into minute, second and frame at 75 frames a second. A
        // lead-out at 10:00:00 gives 45000 - 1 = 44999 frames, which becomes 9:59:74.
        msf.cdmsf_min1 = quint8(frames / (60 * 75));
        msf.cdmsf_sec1 = quint8(frames / 75 % 60);
        msf.cdmsf_frame1 = quint8(frames % 75);
        return ::ioctl(fd_, CDROMPLAYMSF, &msf) == 0;
    }

    bool stop() override { return ::ioctl(fd_, CDROMSTOP) == 0; }
    bool eject() override { return ::ioctl(fd_, CDROMEJECT) == 0; }
    bool closeTray() override { return ::ioctl(fd_, CDROMCLOSETRAY) == 0; }

private:
    int fd_;
};

QString deviceOf(const DriveInfo& d) { return d.device.isEmpty() ? QStringLiteral("/dev/cdrom") : d.device; }

std::unique_ptr<CdDrive> openDrive(const DriveInfo& d)
{
    // Tested before the factory, so a fake drive too is asked for only when the table's entry is a
    // CD-ROM.
    if (d.type != DriveType::CdRom)
        return nullptr;
    if (factory())
        return factory()(d);
    // Non-blocking: an open tray or an empty drive must not make the open wait or fail.
    const int fd = ::open(QFile::encodeName(deviceOf(d)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<KernelCdDrive>(fd);
}

} // namespace

std::unique_ptr<CdDrive> openCdDrive(QChar letter)
{
    const auto d = Drives::find(letter.toUpper());
    return d ? openDrive(*d) : nullptr;
}

bool cdDiscPresent(const DriveInfo& drive)
{
    // Opens the drive for this one question; a kernel drive's descriptor is closed again on
    // return. A drive that cannot be opened counts as having no disc.
    const auto cd = openDrive(drive);
    return cd && cd->discPresent();
}

void setCdDriveFactory(CdDriveFactory f) { factory() = std::move(f); }

} // namespace platform
