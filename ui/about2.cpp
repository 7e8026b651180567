/*
 * Builds the fixed-size About dialog and the icon it shows. ProgramIconBitmap paints a 32 by 32
 * palette bitmap pixel by pixel from the colour table. The constructor stretches that bitmap onto
 * an image control inside a bevelled panel, above plain-text captions and an OK button that
 * accepts the dialog. showEvent moves the dialog to the middle of the primary screen's free area
 * before each showing.
 */
#include "ui/about2.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <array>
#include <cstdlib>

#include "ui/platform.h"

namespace vexmor {

TAboutBox* AboutBox = nullptr;

namespace {

// Plain text format keeps characters such as < or & from being read as markup; the label sits at
// fixed pixel coordinates inside `parent`, which owns it.
QLabel* Caption(QWidget* parent, int left, int top, int width, int height, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    return label;
}

// Joined with newlines into the Note label; the empty entry gives a blank line before the last
// one.
const QStringList NoteLines = {
    QStringLiteral("This application is intended as an aid for program developers."),
    QStringLiteral(" It's current status is that of a proof-of-concept, and in no way "),
    QStringLiteral("represents a finished application. Its code was written by the"),
    QStringLiteral("developers of the Vexmor Game Analyzer project."),
    QString(),
    QStringLiteral("The Vexmor Game Analyzer developers"),
};

// Sixteen colours: the dialog face, black, greys, and the rainbow of a 2600 picture.
constexpr std::array<QRgb, 16> IconColours = {
    0xFFC0C0C0, 0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF, 0xFFC82018, 0xFFE07820, 0xFFFCE450,
    0xFF18A414, 0xFF3084CC, 0xFF6428D0, 0xFFB838B8, 0xFF8C3810, 0xFFE8E8E8, 0xFF1C1C1C, 0xFFFCFC98,
};

}  // namespace

// A television showing colour bands, with a magnifying glass over its screen.
platform::PaletteBitmap ProgramIconBitmap() {
    platform::PaletteBitmap icon;
    // The width is set while the height is still 0, so that call allocates nothing; SetHeight(32)
    // then allocates 32 rows of 32 bytes, all index 0.
    icon.SetWidth(32);
    icon.SetHeight(32);
    platform::Palette palette{};
    std::copy(IconColours.begin(), IconColours.end(), palette.begin());
    icon.SetPalette(palette);
    constexpr std::array<uint8_t, 6> bands = {5, 6, 7, 8, 9, 10};
    // Each test below overwrites the ones before it, so later parts lie on top: the glass and its
    // handle cover the screen bands. Values are indices into the palette set above.
    for (int y = 0; y < 32; ++y) {
        uint8_t* row = icon.ScanLine(y);
        for (int x = 0; x < 32; ++x) {
            uint8_t colour = 0;
            if (x >= 1 && x <= 30 && y >= 3 && y <= 26) colour = 2;  // cabinet
            // Bands are four rows high: y = 13 gives (13 - 5) / 4 = 2, so bands[2], index 7.
            if (x >= 3 && x <= 24 && y >= 5 && y <= 24)              // screen
                colour = bands[static_cast<std::size_t>((y - 5) / 4 % 6)];
            if (x >= 26 && x <= 28 && (y == 8 || y == 13)) colour = 3;  // knobs
            if ((x == 8 && y >= 0 && y <= 2) || (x == 23 && y >= 0 && y <= 2)) colour = 1;
            // Squared distance from (17, 14): up to 25 lies within radius 5 and is the lens; 26 to
            // 42 is the ring round it.
            const int dx = x - 17;
            const int dy = y - 14;
            const int distance = dx * dx + dy * dy;
            if (distance <= 25) colour = 15;                    // lens
            if (distance > 25 && distance <= 42) colour = 1;    // rim
            // Two neighbouring diagonals, x - y of 8 and 7, make a handle two pixels wide running
            // down and to the right from the ring.
            if (x - y == 8 && x >= 22 && x <= 29) colour = 12;  // handle
            if (x - y == 7 && x >= 22 && x <= 29) colour = 12;
            row[x] = colour;
        }
    }
    return icon;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Vexmor Analyzer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(platform::FormFont());
    setFixedSize(331, 250);

    Panel1 = new platform::Panel(this);
    Panel1->setGeometry(8, 8, 313, 201);
    ProgramIcon = new platform::Image(Panel1);
    ProgramIcon->setGeometry(8, 8, 64, 64);
    // Stretching to 64 by 64 turns each icon pixel into a 2 by 2 block.
    ProgramIcon->GetCanvas().StretchDraw({0, 0, 64, 64}, ProgramIconBitmap());
    ProductName = Caption(Panel1, 88, 16, 83, 13, QStringLiteral("Vexmor Analyzer"));
    Version = Caption(Panel1, 88, 40, 65, 13, QStringLiteral("Version 0.01a"));
    Note = Caption(Panel1, 8, 80, 291, 78, NoteLines.join(QLatin1Char('\n')));
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = Caption(Panel1, 8, 168, 142, 13, QStringLiteral("Vexmor Game Analyzer"));
    QFont linkFont = platform::FormFont();
    linkFont.setBold(true);
    linkFont.setItalic(true);
    Label1->setFont(linkFont);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(127, 220, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Centred on the screen each time it is shown.
void TAboutBox::showEvent(QShowEvent* event) {
    // With no primary screen the dialog keeps its position. Subtracting the dialog's own centre
    // puts its middle, not its corner, on the screen's centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace vexmor
