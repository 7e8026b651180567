// TAboutBox: the About box, one instance for the whole run, shown modally from Help, About.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "ui/canvas.h"

namespace vexmor {

class TAboutBox : public QDialog {
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    platform::Panel* Panel1;
    platform::Image* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Note;
    QLabel* Label1;
    QPushButton* OKButton;

  protected:
    void showEvent(QShowEvent* event) override;
};

// The About box, created at start-up right after the main window.
extern TAboutBox* AboutBox;

// The program's icon: 32 x 32 pixels in 16 colours.
platform::PaletteBitmap ProgramIconBitmap();

}  // namespace vexmor
