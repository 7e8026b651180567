// The Inspector's frame trace: the last frame's instructions in a table, a Find bar, and the
// machine as it stood right after the selected instruction. Up and Down step one instruction,
// Page Up and Page Down one scan line, Home and End go to the frame's first and last.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "frontend/trace_search.h"
#include "ui/trace_model.h"

namespace vexmor {

class TracePanel : public QWidget {
    Q_OBJECT
  public:
    explicit TracePanel(QWidget* parent = nullptr);

    QTableView* view;
    TraceModel* model;
    QComboBox* findKind;  // in TraceQuery::Kind's order
    QLineEdit* findText;
    QPushButton* findPrevious;
    QPushButton* findNext;
    QLabel* findStatus;
    // The machine right after the selected instruction, under a title that names its frame.
    QLabel* stateTitle;
    QLabel* stateRegisters;
    QPlainTextEdit* stateDump;
    // The table beside the machine after the selected instruction.
    QSplitter* splitter;

    // The trace of frame `frame` (the counter's number; -1 for none). No row is selected then,
    // and the machine after the selected instruction is cleared.
    void SetTrace(const std::vector<TracedInstruction>& trace, int32_t frame);
    // The program's symbols, which Find reads labels from, and its labels, which the table
    // shows; either may be null, and both must outlive their use here. The source column shows
    // only when the labels come with a listing.
    void SetLabels(const SymbolTable* symbols, const Labels* labels);
    // The selected row, if any.
    std::optional<std::size_t> Selected() const;
    void Select(std::size_t row);
    // Find's next (forward) or previous match from the selected row, selected; false if none.
    bool Find(bool forward);

  signals:
    void RowSelected(std::size_t row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ClearState();
    const SymbolTable* symbols_ = nullptr;
    const Labels* labels_ = nullptr;
    int32_t frame_ = -1;
};

}  // namespace vexmor
