#pragma once
// Stand-in for the animated-GIF control: given a file name it loads the GIF, takes the size
// of its frames and plays all frames with their own delays, as often as the file's loop
// count says. Position and visibility are the widget's own (move, setVisible).
#include <QLabel>
#include <QString>

class QMovie;

namespace imaging {

class Gif89a : public QLabel {
    Q_OBJECT
public:
    explicit Gif89a(QWidget* parent = nullptr);
    ~Gif89a() override;

    // The file-name property (a drive path). An empty name stops and clears the control.
    void setFileName(const QString& drivePath);
    QString fileName() const { return fileName_; }
    // The same with a host path (the name the control reports is that path).
    void setHostFileName(const QString& hostPath);

    // True while frames are being shown (a file is loaded and the last loop has not ended).
    bool isPlaying() const;
    int frameCount() const;
    int currentFrame() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void play(const QString& hostPath);

    QString fileName_;
    QMovie* movie_ = nullptr;
};

} // namespace imaging
