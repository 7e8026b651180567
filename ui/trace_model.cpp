#include "ui/trace_model.h"

#include "analysis/disassembler.h"
#include "frontend/trace_search.h"

namespace vexmor {

TraceModel::TraceModel(QObject* parent) : QAbstractTableModel(parent) {}

void TraceModel::SetTrace(const std::vector<TracedInstruction>& trace, const Labels* labels) {
    beginResetModel();
    trace_ = trace;
    labels_ = labels;
    endResetModel();
}

void TraceModel::SetLabels(const Labels* labels) {
    labels_ = labels;
    if (!trace_.empty())
        emit dataChanged(index(0, AddressColumn), index(rowCount() - 1, SourceColumn),
                         {Qt::DisplayRole});
}

int TraceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(trace_.size());
}

int TraceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

// A cell's tooltip is its text, whole however narrow the column.
QVariant TraceModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        index.row() >= rowCount())
        return {};
    const TracedInstruction& entry = trace_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case LineColumn: return entry.line;
        case CycleColumn: return entry.cycle;
        case PixelColumn:
            return entry.pixel >= 0 ? QString::number(entry.pixel) : QStringLiteral("-");
        case AddressColumn: return QString::fromStdString(TracedAddressText(entry, labels_));
        case LabelColumn: return QString::fromStdString(InstructionLabel(entry, labels_));
        case InstructionColumn:
            return QString::fromStdString(
                Disassemble(entry.pc, entry.bytes.data(), labels_, entry.bank));
        case RegistersColumn:
            return QString::asprintf("A=%02X X=%02X Y=%02X S=%02X P=%02X", entry.A, entry.X,
                                     entry.Y, entry.S, entry.P);
        case AccessColumn: return QString::fromStdString(TracedAccessText(entry, labels_));
        case SourceColumn: {
            const SourceLine* source = labels_ ? labels_->Source(entry.pc, entry.bank) : nullptr;
            return source ? QString::fromStdString(SourceText(*source)) : QString();
        }
        default: return {};
    }
}

QVariant TraceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    static const char* const kHeaders[Columns] = {"Line",      "Cycle",      "Pixel",
                                                  "Address",   "Label",      "Instruction",
                                                  "Registers", "Store/read", "Source"};
    if (section < 0 || section >= Columns) return {};
    return QString::fromLatin1(kHeaders[section]);
}

}  // namespace vexmor
