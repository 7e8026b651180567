// TInspector: the main window's second, non-modal window. It shows what the last frame did at
// the probed pixel and along the whole frame: the probe panel with the registers at the probe's
// instant and the sticky probe's strip, the registers that decided the pixel and who wrote them,
// the six objects with the reason each is or is not there, the frame's instruction trace with
// the machine after any instruction, and the frame's facts. "Run until..." runs frames until a
// condition holds.
//
// While it is open the main window runs every frame with the Inspector's trace listening, and
// the Inspector keeps the machine as it stood at the frame's start. The machine after any
// instruction is produced by replaying the frame from there into a picture of its own; the
// machine is then put back as it was, so the main window's picture and state never change.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/labels.h"
#include "analysis/snapshot.h"
#include "analysis/symbols.h"
#include "analysis/trace.h"
#include "frontend/inspector_view.h"
#include "frontend/trace_search.h"
#include "ui/trace_panel.h"

namespace vexmor {

class TForm1;

// The last 120 frames at the sticky probe's pixel, oldest on the left, one column of three
// pixels a frame: the colour drawn on top, and beneath it a row for each of the six objects in
// the check boxes' order, lit where the object was drawn. A frame that did not reach the pixel
// is left grey.
class ProbeStrip : public QWidget {
  public:
    explicit ProbeStrip(QWidget* parent);
    ProbeHistory history;
    static constexpr int kColumnWidth = 3;
    static constexpr int kColourHeight = 14;
    static constexpr int kObjectRowHeight = 4;
    QSize sizeHint() const override;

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

    // The point the probe was last armed at, as the driver's line and pixel; line -1 before the
    // first probe.
    int32_t probeLine = -1;
    int32_t probeColumn = 0;

    // The last frame's instructions; empty until a frame runs while the Inspector is open.
    const std::vector<TracedInstruction>& Trace() const { return trace_.Instructions(); }
    // The machine right after instruction `row` of the last frame, in `into`; false if the
    // frame has no such instruction. The machine itself is left as it is.
    bool MachineAfter(std::size_t row, MachineSnapshot& into);
    // Runs frames until `condition` first holds, then selects that instruction. True if it held;
    // false if the run was stopped (Esc, a bad opcode) before.
    bool RunUntil(const RunCondition& condition);
    // Reads the program's labels from a dasm symbol file and listing (either may be missing).
    void ReadLabels(const QString& symbolFile, const QString& listingFile = QString());

  public slots:
    void FrameStarting();
    void FrameDone();
    void CartridgeLoaded(const QString& fileName);
    void RunUntilClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowProbe(bool armed, bool captured);
    void ShowProvenance(bool captured);
    void ShowObjects(bool captured);
    void ShowFrameFacts();
    void ShowRow(std::size_t row);
    void SelectProvenanceWriter(int provenanceRow);
    std::optional<std::size_t> CollisionRow(const RunCondition& condition);
    void SaveGeometry() const;

    TForm1& form_;
    InstructionTrace trace_;
    // Frame-start snapshots: of the frame running, and of the last frame that was traced.
    std::unique_ptr<MachineSnapshot> frameStart_;
    std::unique_ptr<MachineSnapshot> tracedStart_;
    // The trace and tracedStart_ hold the last frame that ran.
    bool traceValid_ = false;
    bool tracing_ = false;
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
