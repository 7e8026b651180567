// TInspector: the main window's second, non-modal window. It shows what the last frame did at
// the probed pixel and along the whole frame: the probe panel with the registers at the probe's
// instant and the sticky probe's strip, the registers that decided the pixel and who wrote them,
// the six objects with the reason each is or is not there, the frame's instruction trace with
// the machine after any instruction, and the frame's facts. "Run until..." runs frames until a
// condition holds.
//
// It is also the live debugger's face: Run until and the breakpoints stop the machine in the
// middle of a frame; the step buttons (and keys) go on by an instruction, a line or a frame, or
// back by one over the kept frames, and a slider shows any kept frame; the Machine tab edits the
// registers, RAM and chip registers where the machine stands.
//
// While it is open the main window runs every frame with the Inspector's trace listening, and
// the Inspector keeps the machine as it stood at the frame's start. The machine after any
// instruction is produced by replaying the frame from there into a picture of its own; the
// machine is then put back as it was, so the main window's picture and state never change.
//
// Every view names the frame it describes, by the number the main window's counter showed with
// it. While Run runs, the views show the last frame at most ten times a second (the strip still
// takes every frame), and the last frame at once when the run ends. A load starts every view
// afresh.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/debugger.h"
#include "analysis/labels.h"
#include "analysis/snapshot.h"
#include "analysis/symbols.h"
#include "analysis/trace.h"
#include "frontend/inspector_view.h"
#include "frontend/trace_search.h"
#include "ui/trace_panel.h"

namespace vexmor {

class TForm1;

// The last 120 frames at the sticky probe's pixel, oldest on the left, one column of two pixels
// a frame: the colour drawn on top, and beneath it a row for each of the six objects in the
// check boxes' order, lit where the object was drawn. A frame that did not reach the pixel is
// left grey. Each row is named on its left.
class ProbeStrip : public QWidget {
  public:
    explicit ProbeStrip(QWidget* parent);
    ProbeHistory history;
    static constexpr int kColumnWidth = 2;
    static constexpr int kColourHeight = 14;
    static constexpr int kObjectRowHeight = 10;
    // "Colour", then the objects' captions, top to bottom.
    static QStringList RowNames();
    // Where the frames' columns begin, right of the rows' names.
    int ColumnsLeft() const;
    // The row at height y: 0 the colour, 1-6 the objects; -1 below them.
    static int RowAt(int y);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A small ring drawn over the main window's picture at the beam's position; the picture's own
// pixels are not touched.
class BeamMarker : public QWidget {
  public:
    explicit BeamMarker(QWidget* picture);
    // Centres the marker on emulated pixel `pixel` of line `line`; a pixel of -1 (the
    // horizontal blank) marks the line's left edge.
    void MarkAt(int32_t line, int32_t pixel);
    static constexpr int kSize = 11;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The condition of "Run until...": its kind, the target and an optional value.
class RunUntilDialog : public QDialog {
  public:
    explicit RunUntilDialog(QWidget* parent);
    QComboBox* kind;  // in RunCondition::Kind's order
    QLineEdit* target;
    QLineEdit* value;
};

class TInspector : public QWidget {
    Q_OBJECT
  public:
    explicit TInspector(TForm1& form);
    ~TInspector() override;

    // The panels, whose titles name the frame each describes.
    QGroupBox* probeGroup;
    QGroupBox* traceGroup;
    // Who wrote, Objects and Frame, as tabs beside the probe panel.
    QTabWidget* details;
    // The trace above the probe panel and the tabs.
    QSplitter* splitter;
    // Probe panel.
    QLabel* probePoint;
    QLabel* probeRegisters;
    QLabel* probeInstruction;
    QCheckBox* keepProbing;
    ProbeStrip* strip;
    // Who wrote the registers that decided the pixel.
    QTableWidget* provenance;
    // The six objects: drawn, visible, reason.
    QTableWidget* objects;
    // Instructions run, lines, VSYNC and VBLANK, WSYNC count and status.
    QLabel* frameFacts;
    QPushButton* runUntil;
    QLabel* runStatus;
    QLabel* labelsStatus;
    TracePanel* tracePanel;
    BeamMarker* marker;
    // The dialog "Run until..." shows; made for each showing.
    RunUntilDialog* runUntilDialog = nullptr;

    // ---- The live debugger ----
    // Step on by an instruction (F6), a line (F7) or a frame (F8); back by one (Shift with the
    // same key).
    QPushButton* stepInstruction;
    QPushButton* stepLine;
    QPushButton* stepFrame;
    QPushButton* backInstruction;
    QPushButton* backLine;
    QPushButton* backFrame;
    // Over the kept frames, oldest on the left: moving it shows that frame.
    QSlider* keptSlider;
    QLabel* keptLabel;
    // The Breakpoints tab: each breakpoint ticked while on, its condition as typed.
    QListWidget* breakpointList;
    QLineEdit* breakpointText;
    QPushButton* addBreakpoint;
    QPushButton* removeBreakpoint;
    QLabel* breakpointStatus;
    // The Machine tab: the machine where it stands, each field written back with Enter.
    // A, X, Y, S, P and PC; the flags N V - B D I Z C (bit 7 first).
    std::array<QLineEdit*, 6> registerEdits{};
    std::array<QCheckBox*, 8> flagBoxes{};
    QLineEdit* ramAddress;  // 80-FF or a label
    QLineEdit* ramValue;
    QPushButton* setRam;
    QLineEdit* chipRegister;  // a TIA or RIOT write register by name (RESP0) or address
    QLineEdit* chipValue;
    QPushButton* writeChip;
    QLabel* machineStatus;
    // The order of registerEdits.
    static constexpr std::array<char, 6> kRegisterNames{'A', 'X', 'Y', 'S', 'P', 'C'};

    // Adds a breakpoint from its text; false (and the error under the list) if it makes none.
    bool AddBreakpoint(const QString& text);
    // Edits where the machine stands; false (and why, in the Machine tab) if refused.
    bool EditRegister(std::size_t which, const QString& text);
    bool EditFlag(std::size_t bit, bool on);
    bool EditRam(const QString& address, const QString& value);
    bool EditChipRegister(const QString& name, const QString& value);

    // The point the probe was last armed at, as the driver's line and pixel; line -1 before the
    // first probe.
    int32_t probeLine = -1;
    int32_t probeColumn = 0;

    // The instructions of the frame the views show; empty until a frame runs while the Inspector
    // is open, and again after a load.
    const std::vector<TracedInstruction>& Trace() const { return tracePanel->model->Trace(); }
    // The counter's number of the frame the trace and the frame's facts show; -1 for none.
    int32_t ShownFrame() const { return shownFrame_; }
    // The machine right after instruction `row` of the frame shown, in `into`; false if the
    // frame has no such instruction. The machine itself is left as it is.
    bool MachineAfter(std::size_t row, MachineSnapshot& into);
    // Runs frames until `condition` first holds, then selects that instruction. True if it held;
    // false if the run was stopped (Esc, a bad opcode) before.
    bool RunUntil(const RunCondition& condition);
    // Reads the program's labels from a dasm symbol file and listing (either may be missing).
    void ReadLabels(const QString& symbolFile, const QString& listingFile = QString());

    // Places the window inside the screen's available area: beside the main window where there
    // is room, else over it; a place saved earlier is kept if it still lies on a screen.
    void PlaceOnScreen();

  public slots:
    void FrameStarting();
    void FrameDone();
    // A run ended: the views show its last frame if they do not yet.
    void RunEnded();
    void CartridgeLoaded(const QString& fileName);
    void RunUntilClicked();
    // The machine stopped mid-frame, or was taken back in time: the views show it.
    void Stopped();
    void StepInstructionClicked();
    void StepLineClicked();
    void StepFrameClicked();
    void BackInstructionClicked();
    void BackLineClicked();
    void BackFrameClicked();
    void KeptSliderMoved(int frame);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Every view as at program start with the cartridge loaded: no trace, no probe, no kept
    // point or frame start.
    void StartAfresh();
    // The views take the last frame that ran.
    void ShowLastFrame();
    void ShowProbe(bool armed, bool captured);
    void ShowProvenance(bool captured);
    void ShowObjects(bool captured);
    void ShowFrameFacts();
    void ShowTitles();
    void ShowRow(std::size_t row);
    void SelectProvenanceWriter(int provenanceRow);
    void SaveGeometry() const;
    QWidget* MakeDebugBar();
    QWidget* MakeBreakpointsTab();
    QWidget* MakeMachineTab();
    using Move = DebugStop (Debugger::*)(uint8_t* const*);
    void Step(Move by);
    void Back(Move by);
    void Back(const std::function<DebugStop(uint8_t* const*)>& go);
    // Where the machine stands, in the status line, the Machine tab and the slider.
    void ShowStopText();
    void ShowMachine();
    void ShowKept();
    // After an edit: the main window's title and dump, and the Machine tab.
    void Edited(const QString& what);
    bool CanEdit();

    TForm1& form_;
    InstructionTrace trace_;
    // Frame-start snapshots: of the frame running, of the last frame that ran, and of the frame
    // the views show.
    std::unique_ptr<MachineSnapshot> frameStart_;
    std::unique_ptr<MachineSnapshot> latestStart_;
    std::unique_ptr<MachineSnapshot> shownStart_;
    // The trace and latestStart_ hold the last frame that ran; the trace panel's model and
    // shownStart_ the frame shown.
    bool latestValid_ = false;
    bool shownValid_ = false;
    bool tracing_ = false;
    // The counter's numbers of the last frame that ran and of the frames the views describe.
    int32_t latestFrame_ = -1;
    int32_t shownFrame_ = -1;
    int32_t probeFrame_ = -1;
    int32_t provenanceFrame_ = -1;
    int32_t objectsFrame_ = -1;
    // The last frame's probe: armed at its start, and captured in it.
    bool latestArmed_ = false;
    bool latestCaptured_ = false;
    // The last frame that ran is not shown yet, and when the views last took a frame.
    bool pending_ = false;
    uint64_t shownAt_ = 0;
    // Replays draw here, never into the main window's picture.
    std::vector<uint8_t> replayPixels_;
    std::array<uint8_t*, kPictureHeight> replayRows_{};
    SymbolTable symbols_;
    Labels labels_;
    bool haveLabels_ = false;
    // The probe was armed at the start of the frame that just ran.
    bool probeArmed_ = false;
    // Each provenance row's writer, as a trace row of the last frame, if it wrote there.
    std::vector<std::optional<std::size_t>> provenanceRows_;
};

}  // namespace vexmor
