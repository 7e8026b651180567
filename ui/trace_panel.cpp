#include "ui/trace_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/platform.h"

namespace vexmor {

namespace {

// A column of controls filling `widget` to its edges.
QVBoxLayout* Column(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

TracePanel::TracePanel(QWidget* parent) : QWidget(parent) {
    model = new TraceModel(this);
    view = new QTableView;
    view->setModel(model);
    view->setFont(platform::MemoFont());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    // Fixed row heights and column widths: the view never measures the rows' contents.
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 2);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(true);
    const int digit = QFontMetrics(view->font()).horizontalAdvance(QLatin1Char('0'));
    const int widths[TraceModel::Columns] = {4, 5, 5, 7, 12, 17, 29, 12, 30};
    for (int column = 0; column < TraceModel::Columns; ++column)
        view->setColumnWidth(column, widths[column] * digit + 8);
    view->installEventFilter(this);

    findKind = new QComboBox;
    findKind->addItems(
        {QStringLiteral("Writes register"), QStringLiteral("Runs at"), QStringLiteral("On line")});
    findText = new QLineEdit;
    findText->setPlaceholderText(QStringLiteral("COLUBK, an address or label, a line"));
    findPrevious = new QPushButton(QStringLiteral("Previous"));
    findNext = new QPushButton(QStringLiteral("Next"));
    findStatus = new QLabel;
    findStatus->setWordWrap(true);
    auto* findBar = new QHBoxLayout;
    findBar->addWidget(new QLabel(QStringLiteral("Find:")));
    findBar->addWidget(findKind);
    findBar->addWidget(findText, 1);
    findBar->addWidget(findPrevious);
    findBar->addWidget(findNext);

    stateTitle = new QLabel;
    stateRegisters = new QLabel;
    stateRegisters->setFont(platform::MemoFont());
    stateRegisters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stateDump = new QPlainTextEdit;
    stateDump->setFont(platform::MemoFont());
    stateDump->setReadOnly(true);
    stateDump->setLineWrapMode(QPlainTextEdit::NoWrap);
    stateDump->setMinimumWidth(
        QFontMetrics(stateDump->font()).horizontalAdvance(QStringLiteral("00 CXCLR    00h    ")) +
        32);

    auto* state = new QWidget;
    QVBoxLayout* stateLayout = Column(state);
    stateLayout->addWidget(stateTitle);
    stateLayout->addWidget(stateRegisters);
    stateLayout->addWidget(stateDump, 1);
    auto* table = new QWidget;
    QVBoxLayout* tableLayout = Column(table);
    tableLayout->addLayout(findBar);
    tableLayout->addWidget(findStatus);
    tableLayout->addWidget(view, 1);
    // The table takes what the machine's state leaves; the splitter hands over more.
    splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(table);
    splitter->addWidget(state);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    ClearState();

    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) emit RowSelected(static_cast<std::size_t>(current.row()));
            });
    connect(findNext, &QPushButton::clicked, this, [this] { Find(true); });
    connect(findPrevious, &QPushButton::clicked, this, [this] { Find(false); });
    connect(findText, &QLineEdit::returnPressed, this, [this] { Find(true); });
}

void TracePanel::SetTrace(const std::vector<TracedInstruction>& trace, int32_t frame) {
    frame_ = frame;
    model->SetTrace(trace, labels_);
    ClearState();
}

void TracePanel::SetLabels(const SymbolTable* symbols, const Labels* labels) {
    symbols_ = symbols;
    labels_ = labels;
    model->SetLabels(labels);
    // The source column only where a listing gives source lines.
    view->setColumnHidden(TraceModel::SourceColumn, !(labels && labels->HasListing()));
}

void TracePanel::ClearState() {
    stateTitle->setText(
        frame_ < 0 ? QStringLiteral("After the selected instruction:")
                   : QStringLiteral("After the selected instruction of frame %1:").arg(frame_));
    stateRegisters->clear();
    stateDump->clear();
}

std::optional<std::size_t> TracePanel::Selected() const {
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return static_cast<std::size_t>(current.row());
}

void TracePanel::Select(std::size_t row) {
    if (row >= model->Trace().size()) return;
    const QModelIndex index = model->index(static_cast<int>(row), 0);
    view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

bool TracePanel::Find(bool forward) {
    const auto kind = static_cast<TraceQuery::Kind>(findKind->currentIndex());
    const auto query = ParseTraceQuery(kind, findText->text().toStdString(), symbols_);
    if (!query) {
        findStatus->setText(
            QStringLiteral("Not a register, address, label or line: %1").arg(findText->text()));
        return false;
    }
    const std::optional<std::size_t> selected = Selected();
    const std::ptrdiff_t from =
        selected ? static_cast<std::ptrdiff_t>(*selected)
                 : (forward ? -1 : static_cast<std::ptrdiff_t>(model->Trace().size()));
    const auto found = FindInstruction(model->Trace(), from, forward, *query);
    if (!found) {
        findStatus->setText(forward ? QStringLiteral("No later instruction matches.")
                                    : QStringLiteral("No earlier instruction matches."));
        return false;
    }
    findStatus->clear();
    Select(*found);
    return true;
}

// Up and Down are the view's own; the others move by scan lines and to the frame's ends.
bool TracePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view || event->type() != QEvent::KeyPress) return false;
    const std::vector<TracedInstruction>& trace = model->Trace();
    if (trace.empty()) return false;
    const std::size_t row = Selected().value_or(0);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown: Select(NextLineRow(trace, row)); return true;
        case Qt::Key_PageUp: Select(PreviousLineRow(trace, row)); return true;
        case Qt::Key_Home: Select(0); return true;
        case Qt::Key_End: Select(trace.size() - 1); return true;
        default: return false;
    }
}

}  // namespace vexmor
