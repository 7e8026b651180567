// The frame's instruction trace as a table for a view. The model keeps its own copy of the last
// frame's instructions and formats a cell only when the view asks for it, so a frame of 20,000
// instructions and more costs one copy per frame and the view's few visible rows.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "analysis/labels.h"
#include "analysis/trace.h"

namespace vexmor {

class TraceModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        LineColumn,
        CycleColumn,
        PixelColumn,
        AddressColumn,
        LabelColumn,
        InstructionColumn,
        RegistersColumn,
        AccessColumn,
        SourceColumn,  // the source line, from a listing
        Columns
    };

    explicit TraceModel(QObject* parent = nullptr);

    // The trace of a frame, shown with the labels of `labels` (which may be null and must
    // outlive the model's use of it).
    void SetTrace(const std::vector<TracedInstruction>& trace, const Labels* labels);
    void SetLabels(const Labels* labels);
    const std::vector<TracedInstruction>& Trace() const { return trace_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<TracedInstruction> trace_;
    const Labels* labels_ = nullptr;
};

}  // namespace vexmor
